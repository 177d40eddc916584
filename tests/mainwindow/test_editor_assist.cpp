// Completion lists and call tips in the real editors of the window: they open on the keys that
// start them, with the catalogue of the test compiler, and what they insert reaches the document.
#include "WindowFixture.h"
#include "checks/ScriptChecker.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/LiveChecks.h"
#include "mainwindow/PageTable.h"
#include "mainwindow/ProblemsPane.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "tests/Prerequisite.h"
#include "widgets/Scintilla.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace fixture;

namespace {

using Sci = QsciScintillaBase;

// The window on a script, once its catalogue is read.
std::unique_ptr<TfrmMain> WindowWithCatalogue(const QString& script)
{
    auto window = StartWindow({script});
    auto* holder = window->findChild<TCatalogueHolder*>();
    if (holder && !holder->Catalogue())
        QSignalSpy(holder, &TCatalogueHolder::Loaded).wait(10000);
    return window;
}

// Types the text at the place in the editor, as a user with the caret there; true when the
// completion list is open after it.
bool TypeAndList(QsciScintilla* editor, int line, int column, const QString& typed)
{
    editor->setFocus();
    editor->setCursorPosition(line, column);
    QTest::keyClicks(editor, typed);
    return editor->SendScintilla(Sci::SCI_AUTOCACTIVE) != 0;
}

QString Selected(QsciScintilla* editor)
{
    QByteArray text(256, '\0');
    const long length = editor->SendScintilla(Sci::SCI_AUTOCGETCURRENTTEXT, 0UL, text.data());
    return QString::fromUtf8(text.left(int(length)));
}

} // namespace

class TestEditorAssist : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;

    // The window on a script of the text, once the catalogue is there; nullptr when it is not.
    std::unique_ptr<TfrmMain> OpenWithCatalogue(const QByteArray& text)
    {
        const QString file = FTemp.filePath(QStringLiteral("assist.iss"));
        if (!WriteFile(file, text))
            return nullptr;
        auto window = WindowWithCatalogue(file);
        if (!window->findChild<TCatalogueHolder*>()->Catalogue())
            return nullptr;
        return window;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        ClearDataFolder();
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "/ISetup.chm")))
            CORVANE_MISSING_PREREQUISITE("the Inno Setup help file of the test compiler (scripts/setup installs it)");
    }

    void completionInsertsIntoTheDocument_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("line");
        QTest::newRow("section") << "[Fil" << "Files" << "[Files";
        QTest::newRow("parameter") << "Source: a.txt; DestD" << "DestDir" << "Source: a.txt; DestDir";
        QTest::newRow("constant") << "Source: a.txt; DestDir: {autop" << "autopf" << "Source: a.txt; DestDir: {autopf";
    }

    void completionInsertsIntoTheDocument()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, line);
        auto window = OpenWithCatalogue("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\n\r\n");
        QVERIFY(window);
        QsciScintilla* editor = window->SynEditInno;
        QVERIFY(TypeAndList(editor, 4, 0, typed));
        QCOMPARE(Selected(editor), selected);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(window->SelectedScript()->Script().at(4), line);
        QCOMPARE(EditorBytes(editor), window->SelectedScript()->TextUtf8());
    }

    // Return takes the chosen item into an indented [Code] line as it is: the line keeps its
    // indentation, gets no new line and the caret stands after the item.
    void completionInAnIndentedCodeLine_data()
    {
        QTest::addColumn<bool>("codePage");
        QTest::newRow("script editor") << false;
        QTest::newRow("[Code] page") << true;
    }
    void completionInAnIndentedCodeLine()
    {
        QFETCH(bool, codePage);
        auto window = OpenWithCatalogue("[Setup]\r\nAppName=x\r\n[Code]\r\nprocedure A;\r\nbegin\r\n  Log('a');\r\n  \r\nend;\r\n");
        QVERIFY(window);
        if (codePage)
            window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
        QsciScintilla* editor = codePage ? window->SynEditPascal : window->SynEditInno;
        const int line = codePage ? 3 : 6;
        QCOMPARE(editor->text(line), QStringLiteral("  \r\n"));
        QVERIFY(TypeAndList(editor, line, 2, QStringLiteral("Lo")));
        QTest::keyClicks(editor, QStringLiteral("g"));
        QCOMPARE(Selected(editor), QStringLiteral("Log"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(window->SelectedScript()->Script().at(6), QStringLiteral("  Log"));
        QCOMPARE(window->SelectedScript()->Script().count(), 8);
        int caretLine = 0;
        int caretColumn = 0;
        editor->getCursorPosition(&caretLine, &caretColumn);
        QCOMPARE(caretLine, line);
        QCOMPARE(caretColumn, 5);
    }

    // Two letters of a word open a list of only the items that start with them.
    void listOffersWhatTheWordStarts_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered"); // one item the list must hold
        QTest::newRow("parameter") << 4 << "De" << "DestDir";
        QTest::newRow("directive") << 2 << "Co" << "Compression";
    }
    void listOffersWhatTheWordStarts()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        auto window = OpenWithCatalogue("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: a.txt; \r\n");
        QVERIFY(window);
        QsciScintilla* editor = window->SynEditInno;
        QVERIFY(TypeAndList(editor, line, editor->text(line).trimmed().isEmpty() ? 0 : int(editor->text(line).size()) - 2, typed));
        QStringList items;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<QListWidget*>(widget); list && list->isVisible())
                for (int i = 0; i < list->count(); ++i)
                    items.append(list->item(i)->text());
        QVERIFY2(items.contains(offered), qPrintable(items.join(QLatin1Char(' '))));
        for (const QString& item : std::as_const(items))
            QVERIFY2(item.startsWith(typed, Qt::CaseInsensitive), qPrintable(item));
    }

    void callTipInTheCodeEditor()
    {
        const QString file = FTemp.filePath(QStringLiteral("code.iss"));
        QVERIFY(WriteFile(file, "[Code]\r\nprocedure A;\r\nbegin\r\n  \r\nend;\r\n"));
        auto window = WindowWithCatalogue(file);
        window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
        QsciScintilla* editor = window->SynEditPascal;
        editor->setFocus();
        editor->setCursorPosition(2, 2);
        QTest::keyClicks(editor, QStringLiteral("MsgBox("));
        QVERIFY(editor->SendScintilla(Sci::SCI_CALLTIPACTIVE) != 0);
        QTest::keyClicks(editor, QStringLiteral("'Hi')"));
        QVERIFY(editor->SendScintilla(Sci::SCI_CALLTIPACTIVE) == 0);
        QVERIFY(window->SelectedScript()->Text().contains(QStringLiteral("  MsgBox('Hi')\r\n")));
    }

    // A misspelt directive typed into the script is a problem in the pane and a squiggle under
    // it; mended, it is gone from both.
    void problemsFollowTheText()
    {
        const QString file = FTemp.filePath(QStringLiteral("problems.iss"));
        QVERIFY(WriteFile(file, "[Setup]\r\nAppName=x\r\n\r\n"));
        auto window = WindowWithCatalogue(file);
        auto* checks = window->findChild<TLiveChecks*>();
        auto* pane = window->findChild<TProblemsPane*>();
        QVERIFY(checks && pane);
        QSignalSpy checked(checks, &TLiveChecks::Checked);
        if (checked.isEmpty())
            QVERIFY(checked.wait(10000));
        const auto firstMessage = [pane] {
            const QTreeWidgetItem* row = pane->findChild<QTreeWidget*>()->topLevelItem(0);
            return row ? row->text(3) : QString();
        };
        QVERIFY2(pane->Count() == 0, qPrintable(firstMessage()));

        QsciScintilla* editor = window->SynEditInno;
        editor->setFocus();
        editor->setCursorPosition(2, 0);
        QTest::keyClicks(editor, QStringLiteral("Compresion=lzma"));
        QTest::keyClick(editor, Qt::Key_Escape); // the completion list
        checked.clear();
        QVERIFY(checked.wait(10000));
        QCOMPARE(pane->Count(), 1);
        const auto* row = pane->findChild<QTreeWidget*>()->topLevelItem(0);
        QVERIFY2(row->text(3).contains(QStringLiteral("Compresion")), qPrintable(row->text(3)));
        QCOMPARE(row->text(2), QStringLiteral("3"));
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2UL) + 2;
        QVERIFY(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(position)) != 0);
        QCOMPARE(window->findChild<QToolButton*>(QStringLiteral("ProblemCount"))->text(), QStringLiteral("1 error, 0 warnings"));

        editor->setCursorPosition(2, 7);
        QTest::keyClicks(editor, QStringLiteral("s"));
        QTest::keyClick(editor, Qt::Key_Escape);
        checked.clear();
        QVERIFY(checked.wait(10000));
        QCOMPARE(pane->Count(), 0);
        QCOMPARE(editor->SendScintilla(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(position)), 0L);
        QCOMPARE(window->SelectedScript()->Script().at(2), QStringLiteral("Compression=lzma"));
    }

    // A save reads the whole script again in the background; what is typed meanwhile is caught up
    // with line by line, so the problems shown are those of the text as it ends up.
    void typingDuringAWholeCheckIsCaughtUp()
    {
        const QString file = FTemp.filePath(QStringLiteral("caught-up.iss"));
        QByteArray text = "[Setup]\r\nAppName=x\r\n[Components]\r\n\r\n[Files]\r\n";
        for (int i = 0; i < 20000; ++i)
            text += "Source: \"*.txt\"; DestDir: \"{app}\\" + QByteArray::number(i) + "\"; Components: main\r\n";
        QVERIFY(WriteFile(file, text));
        auto window = WindowWithCatalogue(file);
        auto* checks = window->findChild<TLiveChecks*>();
        auto* holder = window->findChild<TCatalogueHolder*>();
        QVERIFY(checks && holder && holder->Catalogue());
        QSignalSpy checked(checks, &TLiveChecks::Checked);
        const auto localCount = [checks] {
            return std::count_if(checks->Problems().cbegin(), checks->Problems().cend(),
                                 [](const TProblem& p) { return !p.fromCompiler; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(localCount(), 20000, 20000);

        QVERIFY(window->Session().Save());
        QCoreApplication::processEvents(); // the whole check starts
        QsciScintilla* editor = window->SynEditInno;
        editor->setFocus();
        editor->setCursorPosition(3, 0);
        QTest::keyClicks(editor, QStringLiteral("Name: main; Description: M"));
        QTest::keyClick(editor, Qt::Key_Escape); // the completion list
        editor->setCursorPosition(1, 0);
        QTest::keyClicks(editor, QStringLiteral("Fooo=1 "));
        QTest::keyClick(editor, Qt::Key_Escape);

        const QStringList lines = window->SelectedScript()->Script().toStringList();
        QCOMPARE(lines.at(3), QStringLiteral("Name: main; Description: M"));
        TProblemList whole = TScriptChecker(*holder->Catalogue())
                                 .Check(lines, window->SelectedScript()->Filename());
        QCOMPARE(whole.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(localCount(), 1, 20000);
        TProblemList shown = checks->Problems();
        shown.removeIf([](const TProblem& p) { return p.fromCompiler; });
        QCOMPARE(shown, whole);

        // An edit of all lines at once is read whole in the background too.
        editor->selectAll();
        editor->replaceSelectedText(editor->text().replace(QStringLiteral("Components: main"), QStringLiteral("Components: none")));
        QTRY_COMPARE_WITH_TIMEOUT(localCount(), 20001, 20000);
        QVERIFY(window->SelectedScript()->Script().at(6000).endsWith(QLatin1String("Components: none")));
    }
};

QTEST_MAIN(TestEditorAssist)
#include "test_editor_assist.moc"
