// Find in Files and Replace in Files through the window: the results pane over the script and its
// include files, rows that follow later edits and open their match, a regular expression the
// dialog refuses, and Replace in Files with its preview, one undo step per file, and a save
// that writes exactly the replacements that were checked.
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "editors/FindInFilesDialog.h"
#include "editors/ReplacePreviewDialog.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SearchResultsPane.h"
#include "model/IncludeDocument.h"
#include "model/MatchTracker.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

using fixture::EditorBytes;
using fixture::ReadFile;
using fixture::StartWindow;
using fixture::WriteFile;

QString CorpusFile(const QString& name)
{
    const QString env = qEnvironmentVariable("CORVANE_CORPUS");
    return QDir(env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env).filePath(name);
}

// Answers the modal dialogs as they come, one handler each, in order; returns how many were
// answered once the command has returned.
int RunWithDialogs(QAction* command, QList<std::function<void(QWidget*)>> handlers)
{
    int answered = 0;
    QWidget* last = nullptr;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == last || handlers.isEmpty())
            return;
        last = dialog;
        ++answered;
        handlers.takeFirst()(dialog);
    });
    timer.start();
    command->trigger();
    timer.stop();
    return answered;
}

std::function<void(QWidget*)> Search(const QString& text, bool regex = false, const QString& replacement = QString())
{
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<TFindInFilesDialog*>(widget);
        QVERIFY(dialog);
        dialog->cbFindText->setCurrentText(text);
        dialog->cbMatchCase->setChecked(true);
        dialog->cbWholeWords->setChecked(true);
        dialog->cbRegularExpression->setChecked(regex);
        if (dialog->cbReplaceText)
            dialog->cbReplaceText->setCurrentText(replacement);
        dialog->rbScript->setChecked(true);
        dialog->btnOK->click();
    };
}

// The byte positions of the editor's selection as a line and the selected text.
std::pair<int, QString> Selected(QsciScintilla* editor)
{
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    return {lineFrom, editor->selectedText()};
}

// Whole-word "Arch" replaced by "Platform" in the bytes, but for the occurrences numbered in kept.
QByteArray Replaced(const QByteArray& bytes, const QList<int>& kept = {})
{
    QString text = QString::fromLatin1(bytes);
    const QRegularExpression word(QStringLiteral("\\bArch\\b"));
    QList<qsizetype> starts;
    for (auto it = word.globalMatch(text); it.hasNext();)
        starts.append(it.next().capturedStart());
    for (qsizetype i = starts.size() - 1; i >= 0; --i)
        if (!kept.contains(int(i)))
            text.replace(starts[i], 4, QStringLiteral("Platform"));
    return text.toLatin1();
}

} // namespace

class TestFindInFilesWindow : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;
    QString FMain;
    QString FCommon;
    QByteArray FMainBytes;
    QByteArray FCommonBytes;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A real script and the include it names ("../common.iss"), copied afresh for each test.
    void init()
    {
        fixture::ClearDataFolder();
        FMain = FTemp.filePath(QStringLiteral("installer/installer-x64.iss"));
        FCommon = FTemp.filePath(QStringLiteral("common.iss"));
        FMainBytes = ReadFile(CorpusFile(QStringLiteral("SyncTrayzor__installer-x64.iss")));
        FCommonBytes = ReadFile(CorpusFile(QStringLiteral("SyncTrayzor__common.iss")));
        QVERIFY(!FMainBytes.isEmpty() && !FCommonBytes.isEmpty());
        QVERIFY(WriteFile(FMain, FMainBytes));
        QVERIFY(WriteFile(FCommon, FCommonBytes));
    }

    void findAcrossIncludesFollowingEdits()
    {
        auto window = StartWindow({FMain});
        auto* pane = window->findChild<TSearchResultsPane*>();
        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("SearchResultsDock"));
        QVERIFY(pane && dock && !dock->isVisible());
        QCOMPARE(RunWithDialogs(window->Actions()->actFindInFiles, {Search(QStringLiteral("Arch"))}), 1);
        QVERIFY(dock->isVisible());
        const int inCommon = int(QString::fromLatin1(FCommonBytes).count(QRegularExpression(QStringLiteral("\\bArch\\b"))));
        QCOMPARE(pane->MatchCount(), 1 + inCommon);
        QCOMPARE(pane->Title(), QStringLiteral("%1 matches of \"Arch\" in 2 files").arg(1 + inCommon));
        auto* rows = pane->findChild<QTreeWidget*>();
        QCOMPARE(rows->topLevelItemCount(), 2);
        QCOMPARE(rows->topLevelItem(0)->text(0), QStringLiteral("installer-x64.iss (1)"));
        QCOMPARE(rows->topLevelItem(1)->text(0), QStringLiteral("common.iss (%1)").arg(inCommon));
        // The include was read from its file: no tab opened for the search.
        QCOMPARE(window->tabsMain->count(), 1);

        // Lines inserted above the match and text typed before it on its line.
        QsciScintilla* editor = window->SynEditInno;
        editor->insertAt(QStringLiteral("; one\r\n; two\r\n"), 0, 0);
        editor->insertAt(QStringLiteral("  "), 2, 0);
        QTreeWidgetItem* scriptRow = rows->topLevelItem(0)->child(0);
        QCOMPARE(scriptRow->text(0), QStringLiteral("3"));
        pane->OpenRow(scriptRow);
        QTRY_COMPARE(Selected(editor), std::make_pair(2, QStringLiteral("Arch")));

        // A row of the include opens its tab at the match; the rows then follow its editor.
        QTreeWidgetItem* includeRow = rows->topLevelItem(1)->child(1);
        const int line = includeRow->text(0).toInt() - 1;
        pane->OpenRow(includeRow);
        QTRY_VERIFY(window->Tabs().SelectedInclude());
        QCOMPARE(QFileInfo(window->Tabs().SelectedInclude()->Filename()), QFileInfo(FCommon));
        QsciScintilla* includeEditor = window->Tabs().EditorOf(window->Tabs().SelectedInclude());
        QTRY_COMPARE(Selected(includeEditor), std::make_pair(line, QStringLiteral("Arch")));
        includeEditor->insertAt(QStringLiteral("; added\r\n"), 0, 0);
        QCOMPARE(includeRow->text(0), QString::number(line + 2));
        pane->OpenRow(includeRow);
        QTRY_COMPARE(Selected(includeEditor), std::make_pair(line + 1, QStringLiteral("Arch")));
        // The match typed over: the row says so, and opens its line without selecting.
        includeEditor->replaceSelectedText(QStringLiteral("Arc"));
        const TMatchTracker::TRow& edited = pane->Tracker().Files()[1].rows[1];
        QVERIFY(edited.edited);
        QVERIFY(includeRow->toolTip(1).contains(QStringLiteral("changed")));
        QVERIFY(includeRow->font(1).italic());
        // Nothing was written.
        QCOMPARE(ReadFile(FMain), FMainBytes);
        QCOMPARE(ReadFile(FCommon), FCommonBytes);
    }

    // An include whose file is gone is not passed over in silence.
    void missingIncludeIsARow()
    {
        const QString script = FTemp.filePath(QStringLiteral("missing/main.iss"));
        QVERIFY(WriteFile(script, "#include \"gone.iss\"\r\n[Setup]\r\nAppName=Arch\r\n"));
        auto window = StartWindow({script});
        QCOMPARE(RunWithDialogs(window->Actions()->actFindInFiles, {Search(QStringLiteral("Arch"))}), 1);
        auto* pane = window->findChild<TSearchResultsPane*>();
        QCOMPARE(pane->Title(), QStringLiteral("1 match of \"Arch\" in 1 file; 1 file not searched (see below)"));
        const QTreeWidgetItem* missing = pane->findChild<QTreeWidget*>()->topLevelItem(1);
        QVERIFY(missing);
        QCOMPARE(missing->text(0), QStringLiteral("gone.iss"));
        QCOMPARE(missing->text(1), QStringLiteral("The #include file is missing: \"gone.iss\""));
    }

    void refusedExpressionSaysSoInTheDialog()
    {
        auto window = StartWindow({FMain});
        QString said;
        bool stayed = false;
        QCOMPARE(RunWithDialogs(window->Actions()->actFindInFiles, {[&](QWidget* widget) {
                     auto* dialog = qobject_cast<TFindInFilesDialog*>(widget);
                     QVERIFY(dialog);
                     dialog->cbFindText->setCurrentText(QStringLiteral("Ar(ch"));
                     dialog->cbRegularExpression->setChecked(true);
                     dialog->btnOK->click();
                     stayed = dialog->isVisible();
                     said = dialog->lblRefusal->isVisible() ? dialog->lblRefusal->text() : QString();
                     dialog->reject();
                 }}),
                 1);
        QVERIFY(stayed);
        QVERIFY2(said.contains(QStringLiteral("not valid")), qPrintable(said));
        QVERIFY(!window->findChild<QDockWidget*>(QStringLiteral("SearchResultsDock"))->isVisible());
    }

    // The preview lists every change; the unchecked one stays. Each file's replacements are one
    // undo step in its editor; nothing reaches the disk before Save, which then writes exactly
    // the checked replacements.
    void replaceInFilesWithPreviewAndUndo()
    {
        auto window = StartWindow({FMain});
        int previewed = 0;
        const auto preview = [&](QWidget* widget) {
            auto* dialog = qobject_cast<TReplacePreviewDialog*>(widget);
            QVERIFY(dialog);
            QTreeWidget* changes = dialog->Changes;
            QCOMPARE(changes->topLevelItemCount(), 2);
            previewed = changes->topLevelItem(0)->childCount() + changes->topLevelItem(1)->childCount();
            QTreeWidgetItem* second = changes->topLevelItem(1)->child(1);
            QVERIFY(second->text(1).contains(QStringLiteral("Arch")));
            QVERIFY(second->text(2).contains(QStringLiteral("Platform")));
            second->setCheckState(0, Qt::Unchecked);
            QCOMPARE(dialog->Checked()[1].replacements.size(), changes->topLevelItem(1)->childCount() - 1);
            dialog->accept();
        };
        QCOMPARE(RunWithDialogs(window->Actions()->actReplaceInFiles,
                                {Search(QStringLiteral("Arch"), false, QStringLiteral("Platform")), preview}),
                 2);
        const int inCommon = int(QString::fromLatin1(FCommonBytes).count(QRegularExpression(QStringLiteral("\\bArch\\b"))));
        QCOMPARE(previewed, 1 + inCommon);
        QCOMPARE(ReadFile(FMain), FMainBytes);
        QCOMPARE(ReadFile(FCommon), FCommonBytes);

        QsciScintilla* editor = window->SynEditInno;
        QCOMPARE(EditorBytes(editor), Replaced(FMainBytes));
        TIncludeDocument* include = window->Tabs().SelectedInclude();
        QVERIFY(include && include->Changed());
        QsciScintilla* includeEditor = window->Tabs().EditorOf(include);
        QCOMPARE(EditorBytes(includeEditor), Replaced(FCommonBytes, {1}));
        auto* pane = window->findChild<TSearchResultsPane*>();
        QVERIFY2(pane->Title().startsWith(QStringLiteral("Replaced %1 matches").arg(inCommon)), qPrintable(pane->Title()));

        // One undo step a file, and back.
        editor->undo();
        QCOMPARE(EditorBytes(editor), FMainBytes);
        includeEditor->undo();
        QCOMPARE(EditorBytes(includeEditor), FCommonBytes);
        editor->redo();
        includeEditor->redo();
        window->Actions()->actSave->trigger();
        QCOMPARE(ReadFile(FMain), Replaced(FMainBytes));
        QCOMPARE(ReadFile(FCommon), Replaced(FCommonBytes, {1}));
    }
};

QTEST_MAIN(TestFindInFilesWindow)
#include "test_find_in_files_window.moc"
