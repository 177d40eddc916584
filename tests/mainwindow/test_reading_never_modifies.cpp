// Reading a script is no edit: on every script of the corpus, showing every page, opening an
// entry's dialog and cancelling it, opening and cancelling the settings, and making a compile's
// copy of the script leave it unmodified, its text as it was and both editors without an undo step.
#include "WindowFixture.h"
#include "tests/Corpus.h"

#include "compile/CompileThread.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Triggers the command and cancels whatever modal window it opens (a dialog or a message).
// Returns whether one opened.
bool CancelWhatOpens(QAction* command)
{
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    command->trigger();
    QCoreApplication::processEvents();
    return opened;
}

} // namespace

class TestReadingNeverModifies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        fixture::ClearDataFolder();
    }
    void corpusScript_data();
    void corpusScript();
};

void TestReadingNeverModifies::corpusScript_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(CorpusFolder());
    const QStringList names = corpus.entryList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        QSKIP("no corpus scripts found");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestReadingNeverModifies::corpusScript()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    QVERIFY(QFile::copy(path, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = fixture::ReadFile(copy);

    auto window = fixture::StartWindow({copy});
    TInnoScript* script = window->SelectedScript();
    const QString text = script->Text();
    auto unmodified = [&](const char* step) {
        const QByteArray what = QByteArray(step);
        QVERIFY2(!script->Changed(), what + ": the script counts as modified");
        QVERIFY2(script->Text() == text, what + ": the text changed");
        QVERIFY2(!window->SynEditInno->isUndoAvailable(), what + ": the script editor has an undo step");
        QVERIFY2(!window->SynEditPascal->isUndoAvailable(), what + ": the [Code] editor has an undo step");
        QVERIFY2(!window->Actions()->actSave->isEnabled(), what + ": Save is enabled");
    };
    unmodified("opening");

    TMainActions& actions = *window->Actions();
    for (const TPageDescription& page : PageDescriptions()) {
        window->SelectNavigationEntry(window->NavigationEntry(page.id));
        QCoreApplication::processEvents();
        unmodified(qPrintable(QStringLiteral("showing page %1").arg(int(page.id))));
        TSectionListView* list = window->PageList(page.id);
        if (!page.IsListPage() || !list || list->model()->rowCount() == 0 || !page.editCommand)
            continue;
        // The first and the last row: pages of two sections show both kinds of entry.
        const int rows = list->model()->rowCount();
        for (const int row : {0, rows - 1}) {
            list->SetSelectedRows({row}, row);
            window->UpdateCommandStates();
            CancelWhatOpens(actions.*page.editCommand);
            unmodified(qPrintable(QStringLiteral("cancelling the dialog of row %1 of page %2").arg(row).arg(int(page.id))));
        }
    }

    fixture::RunPagedDialog<TfrmSettings>(actions.actSettings, {}, false);
    unmodified("cancelling the settings");

    { TCompileThread copyForCompile(*script, {}); }
    unmodified("making a compile's copy");

    // An edit that ends without a change (a reader's batch) leaves no undo step behind.
    script->BeginEdit();
    script->Messages().Refresh();
    script->EndEdit();
    unmodified("an edit that changed nothing");

    QCOMPARE(fixture::ReadFile(copy), bytes);
}

QTEST_MAIN(TestReadingNeverModifies)
#include "test_reading_never_modifies.moc"
