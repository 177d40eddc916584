// The squiggles the live checks leave in the script editor after edits (problems added, mended,
// moved by lines written or removed above them) are exactly those a marking from scratch gives:
// the checks change only the squiggles that differ from the ones the editor moved with the text.
#include "WindowFixture.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/LiveChecks.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProblemMarks.h"
#include "model/InnoScript.h"
#include "model/ScriptLines.h"
#include "tests/Prerequisite.h"
#include "widgets/Scintilla.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

namespace {

using Sci = QsciScintillaBase;

// The squiggle indicators of each byte of the editor's text, errors then warnings.
QList<int> Squiggles(QsciScintilla* editor)
{
    QList<int> values;
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    for (int indicator : {problemmarks::kErrorIndicator, problemmarks::kWarningIndicator})
        for (long at = 0; at < length; ++at)
            values.append(int(editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), at)));
    return values;
}

// A change of the document: first line, lines removed, lines written.
struct TEdit {
    int first;
    int removed;
    QStringList lines;
};

} // namespace

Q_DECLARE_METATYPE(TEdit)

class TestLiveCheckMarks : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        ClearDataFolder();
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "/ISetup.chm")))
            CORVANE_MISSING_PREREQUISITE("the Inno Setup help file of the test compiler (scripts/setup installs it)");
    }

    void editsLeaveTheSquigglesOfAFreshMarking_data()
    {
        QTest::addColumn<QList<TEdit>>("edits");
        QTest::newRow("a line written above the problems") << QList<TEdit>{{1, 0, {QStringLiteral("; a note")}}};
        QTest::newRow("lines removed above the problems") << QList<TEdit>{{1, 1, {}}};
        QTest::newRow("a problem mended") << QList<TEdit>{{2, 1, {QStringLiteral("Compression=lzma")}}};
        QTest::newRow("a problem added") << QList<TEdit>{{3, 1, {QStringLiteral("AppVersio=1")}}};
        QTest::newRow("a problem's line removed") << QList<TEdit>{{4, 1, {}}};
        QTest::newRow("a problem made longer") << QList<TEdit>{{2, 1, {QStringLiteral("Compresionnnn=lzma")}}};
        QTest::newRow("one mended, one added, lines written above")
            << QList<TEdit>{{2, 1, {QStringLiteral("Compression=lzma")}},
                            {5, 0, {QStringLiteral("Fooo=2")}},
                            {0, 0, {QStringLiteral("; one"), QStringLiteral("; two")}}};
    }

    void editsLeaveTheSquigglesOfAFreshMarking()
    {
        QFETCH(QList<TEdit>, edits);
        const QString file = FTemp.filePath(QStringLiteral("marks.iss"));
        QVERIFY(WriteFile(file, "[Setup]\r\nAppName=x\r\nCompresion=lzma\r\nAppVersion=1\r\nOutpt=here\r\n\r\n"));
        auto window = StartWindow({file});
        auto* holder = window->findChild<TCatalogueHolder*>();
        if (holder && !holder->Catalogue())
            QSignalSpy(holder, &TCatalogueHolder::Loaded).wait(10000);
        auto* checks = window->findChild<TLiveChecks*>();
        QVERIFY(checks);
        QSignalSpy checked(checks, &TLiveChecks::Checked);
        QTRY_VERIFY_WITH_TIMEOUT(checks->Problems().size() == 2, 10000);
        QsciScintilla* editor = window->SynEditInno;
        const QList<int> before = Squiggles(editor);
        QVERIFY(before.contains(1));

        TScriptLines& lines = window->SelectedScript()->Script();
        for (const TEdit& edit : edits) {
            checked.clear();
            lines.replaceLines(edit.first, edit.removed, edit.lines);
            QVERIFY(checked.wait(10000));
        }
        const QList<int> incremental = Squiggles(editor);
        QCOMPARE(incremental.contains(1), !checks->Problems().isEmpty());

        // The same problems marked in an editor without squiggles.
        const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
        for (int indicator : {problemmarks::kErrorIndicator, problemmarks::kWarningIndicator}) {
            editor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
            editor->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, length);
        }
        const TProblemList problems = checks->Problems();
        checked.clear();
        checks->CheckSoon(0);
        QVERIFY(checked.wait(10000));
        QCOMPARE(checks->Problems(), problems);
        QCOMPARE(incremental, Squiggles(editor));
    }
};

QTEST_MAIN(TestLiveCheckMarks)
#include "test_live_check_marks.moc"
