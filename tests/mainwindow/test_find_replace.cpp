// Find, Find Next, Find Previous and Replace in the script editor through the window's commands:
// the options, regular expressions, no wrapping past the end, replacing as one undo step that the
// document follows, the histories kept between dialogs, and a broken regular expression.
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "editors/TextReplaceDialog.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/InnoScript.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using fixture::StartWindow;
using Fill = std::function<void(TTextSearchDialog&)>;

struct TSearchOptions {
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool inSelection = false;
    bool backwards = false;
    bool fromCaret = true;
};

// Runs a search command whose dialog is answered by fill and OK (or Cancel). Returns whether a
// dialog of the expected kind was shown.
bool RunDialog(QAction* command, const Fill& fill, bool ok = true)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TTextSearchDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        fill(*dialog);
        (ok ? dialog->btnOK : dialog->btnCancel)->click();
    });
    command->trigger();
    return shown;
}

Fill Search(const QString& text, const TSearchOptions& options = {})
{
    return [=](TTextSearchDialog& dialog) {
        dialog.SetSearchText(text);
        dialog.SetSearchCaseSensitive(options.caseSensitive);
        dialog.SetSearchWholeWords(options.wholeWords);
        dialog.SetSearchRegularExpression(options.regularExpression);
        dialog.SetSearchInSelectionOnly(options.inSelection);
        dialog.SetSearchBackwards(options.backwards);
        dialog.SetSearchFromCursor(options.fromCaret);
    };
}

Fill Replace(const QString& text, const QString& replacement, const TSearchOptions& options = {})
{
    return [=](TTextSearchDialog& dialog) {
        Search(text, options)(dialog);
        if (auto* replace = qobject_cast<TTextReplaceDialog*>(&dialog))
            replace->SetReplaceText(replacement);
    };
}

using TRange = std::pair<long, long>;

TRange Selection(QsciScintilla* editor)
{
    return {editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART),
            editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND)};
}

void Select(QsciScintilla* editor, TRange range)
{
    editor->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(range.first), range.second);
}

} // namespace

Q_DECLARE_METATYPE(TSearchOptions)

class TestFindReplace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void findOptions_data();
    void findOptions();
    void findNextAndPreviousStopAtTheEnds();
    void replaceAll_data();
    void replaceAll();
    void replaceIsOneUndoStepTheDocumentFollows();
    void replaceLeavesTheLinesBetween();
    void brokenRegularExpressionSaysSo();
    void dialogsKeepSettingsAndHistories();
    void proposedSearchText();
};

void TestFindReplace::findOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TRange>("before"); // the selection the search starts from
    QTest::addColumn<QString>("search");
    QTest::addColumn<TSearchOptions>("options");
    QTest::addColumn<TRange>("after");
    auto row = [](const char* name, const char* text, TRange before, const char* search, TSearchOptions options,
                  TRange after) {
        QTest::newRow(name) << QString::fromUtf8(text) << before << QString::fromUtf8(search) << options << after;
    };
    row("letter case aside", "Alpha alpha", {0, 0}, "alpha", {}, {0, 5});
    row("letter case counts", "Alpha alpha", {0, 0}, "alpha", {.caseSensitive = true}, {6, 11});
    row("whole words", "alphabet alpha", {0, 0}, "alpha", {.wholeWords = true}, {9, 14});
    row("from the caret", "ab ab ab", {3, 3}, "ab", {}, {3, 5});
    row("after the selected match", "ab ab ab", {3, 5}, "ab", {}, {6, 8});
    row("whole text when not from the caret", "ab ab ab", {6, 6}, "ab", {.fromCaret = false}, {0, 2});
    row("backwards from the caret", "ab ab ab", {8, 8}, "ab", {.backwards = true}, {6, 8});
    row("backwards before the selected match", "ab ab ab", {6, 8}, "ab", {.backwards = true}, {3, 5});
    row("backwards over the whole text", "ab ab ab", {0, 0}, "ab", {.backwards = true, .fromCaret = false}, {6, 8});
    row("in the selection only", "one two one two", {4, 15}, "one", {.inSelection = true}, {8, 11});
    row("nothing in the selection", "one two one two", {4, 7}, "one", {.inSelection = true}, {7, 7});
    row("regular expression", "x1 y22 z333", {0, 0}, "[yz]\\d{2}", {.regularExpression = true}, {3, 6});
    row("alternation", "cat dog", {0, 0}, "dog|cat", {.regularExpression = true}, {0, 3});
    row("regular expression, letter case aside", "ABC abc", {1, 1}, "a.c", {.regularExpression = true}, {4, 7});
    row("characters of several bytes", "gr\u00fc\u00dfe Gr\u00fc\u00dfe", {1, 1}, "gr\u00fc\u00dfe", {},
        {8, 15});
    row("not found collapses to the end", "abc abc", {0, 3}, "zzz", {}, {3, 3});
    row("not found backwards collapses to the start", "abc abc", {4, 7}, "zzz", {.backwards = true}, {4, 4});
}

void TestFindReplace::findOptions()
{
    QFETCH(QString, text);
    QFETCH(TRange, before);
    QFETCH(QString, search);
    QFETCH(TSearchOptions, options);
    QFETCH(TRange, after);
    auto window = StartWindow({});
    window->SelectedScript()->SetText(text);
    QsciScintilla* editor = window->SynEditInno;
    Select(editor, before);
    QVERIFY(RunDialog(window->Actions()->actScriptFind, Search(search, options)));
    QCOMPARE(Selection(editor), after);
    QCOMPARE(editor->text(), text);
}

void TestFindReplace::findNextAndPreviousStopAtTheEnds()
{
    auto window = StartWindow({});
    window->SelectedScript()->SetText(QStringLiteral("alpha beta\r\nalpha gamma alpha\r\n"));
    QsciScintilla* editor = window->SynEditInno;
    TMainActions& a = *window->Actions();
    Select(editor, {0, 0});
    QVERIFY(RunDialog(a.actScriptFind, Search(QStringLiteral("alpha"))));
    QCOMPARE(Selection(editor), TRange(0, 5));
    // F3 as the user presses it in the editor.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(Selection(editor), TRange(12, 17));
    a.actScriptFindNext->trigger();
    QCOMPARE(Selection(editor), TRange(24, 29));
    // No wrapping: past the last match the selection collapses at its end.
    a.actScriptFindNext->trigger();
    QCOMPARE(Selection(editor), TRange(29, 29));
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Selection(editor), TRange(24, 29));
    a.actScriptFindPrevious->trigger();
    QCOMPARE(Selection(editor), TRange(12, 17));
    a.actScriptFindPrevious->trigger();
    a.actScriptFindPrevious->trigger();
    QCOMPARE(Selection(editor), TRange(0, 0));
    // Find Next goes forwards even after a backwards search from the dialog.
    Select(editor, {12, 17});
    QVERIFY(RunDialog(a.actScriptFind, Search(QStringLiteral("alpha"), {.backwards = true})));
    QCOMPARE(Selection(editor), TRange(0, 5));
    a.actScriptFindNext->trigger();
    QCOMPARE(Selection(editor), TRange(12, 17));
    // Starting over from the top is the dialog's "from caret" switched off, for one search.
    Select(editor, {29, 29});
    QVERIFY(RunDialog(a.actScriptFind, Search(QStringLiteral("alpha"), {.fromCaret = false})));
    QCOMPARE(Selection(editor), TRange(0, 5));
    a.actScriptFindNext->trigger();
    QCOMPARE(Selection(editor), TRange(12, 17));
}

void TestFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TRange>("before");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<TSearchOptions>("options");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* text, TRange before, const char* search, const char* replacement,
                  TSearchOptions options, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << before << QString::fromUtf8(search)
                            << QString::fromUtf8(replacement) << options << QString::fromUtf8(expected);
    };
    row("every one after the caret", "a-a-a", {2, 2}, "a", "b", {}, "a-b-b");
    row("every one in the whole text", "a-a-a", {2, 2}, "a", "bb", {.fromCaret = false}, "bb-bb-bb");
    row("every one before the caret, backwards", "a-a-a", {3, 3}, "a", "b", {.backwards = true}, "b-b-a");
    row("in the selection only", "a-a-a-a", {2, 5}, "a", "xyz", {.inSelection = true}, "a-xyz-xyz-a");
    row("longer replacements move the end of the selection", "aa aa|aa", {0, 5}, "a", "bcd",
        {.inSelection = true}, "bcdbcd bcdbcd|aa");
    row("groups of a regular expression", "function Check1: Boolean;\r\nfunction Check2: Boolean;\r\n", {0, 0},
        "function (\\w+)", "function Is\\1", {.regularExpression = true},
        "function IsCheck1: Boolean;\r\nfunction IsCheck2: Boolean;\r\n");
    row("the whole match and escapes", "ab ab", {0, 0}, "a(b)", "<\\0|\\1\\t\\\\\\q>", {.regularExpression = true},
        "<ab|b\t\\\\q> <ab|b\t\\\\q>");
    row("backslashes of a plain replacement stay", "dir", {0, 0}, "dir", "C:\\x\\1", {}, "C:\\x\\1");
    row("matches on many lines apart", QByteArray("a\r\n\r\n").repeated(40).constData(), {0, 0}, "a", "bc", {},
        QByteArray("bc\r\n\r\n").repeated(40).constData());
    row("matches on a few lines apart", "a\r\nx\r\na\r\nx\r\nxa", {0, 0}, "a", "bc", {}, "bc\r\nx\r\nbc\r\nx\r\nxbc");
    row("empty matches at line starts", "one\r\ntwo\r\nthree", {0, 0}, "^", "; ", {.regularExpression = true},
        "; one\r\n; two\r\n; three");
    row("empty matches everywhere", "abc", {0, 0}, "x*", "-", {.regularExpression = true}, "-a-b-c-");
    row("a match that grows into the next", "aaaa", {0, 0}, "aa", "a", {}, "aa");
    row("nothing to replace", "abc", {0, 0}, "zzz", "y", {}, "abc");
}

void TestFindReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(TRange, before);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(TSearchOptions, options);
    QFETCH(QString, expected);
    auto window = StartWindow({});
    window->SelectedScript()->SetText(text);
    QsciScintilla* editor = window->SynEditInno;
    Select(editor, before);
    QVERIFY(RunDialog(window->Actions()->actScriptReplace, Replace(search, replacement, options)));
    QCOMPARE(editor->text(), expected);
    QCOMPARE(window->SelectedScript()->Text(), expected);
}

void TestFindReplace::replaceIsOneUndoStepTheDocumentFollows()
{
    auto window = StartWindow({});
    const QString text = QStringLiteral("[Setup]\r\nAppName=Old\r\n[Files]\r\nSource: \"old.dll\"; DestDir: \"{app}\"\r\n");
    window->SelectedScript()->SetText(text);
    QsciScintilla* editor = window->SynEditInno;
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    QVERIFY(RunDialog(window->Actions()->actScriptReplace,
                      Replace(QStringLiteral("old"), QStringLiteral("New"), {.fromCaret = false})));
    const QString replaced = QStringLiteral("[Setup]\r\nAppName=New\r\n[Files]\r\nSource: \"New.dll\"; DestDir: \"{app}\"\r\n");
    QCOMPARE(window->SelectedScript()->Text(), replaced);
    QVERIFY(window->SelectedScript()->Changed());
    // The Files page reads the replaced entry.
    window->SelectedScript()->ScriptFiles().Refresh();
    QCOMPARE(window->SelectedScript()->ScriptFiles().Items(0)->Source(), QStringLiteral("New.dll"));
    window->Actions()->actScriptUndo->trigger();
    QCOMPARE(window->SelectedScript()->Text(), text);
    QVERIFY(!editor->isUndoAvailable());
}

// The lines between replaced ones are left alone: their entries stay bound to them.
void TestFindReplace::replaceLeavesTheLinesBetween()
{
    auto window = StartWindow({});
    TInnoScript* script = window->SelectedScript();
    script->SetText(QStringLiteral("[Files]\r\nSource: \"old1.dll\"; DestDir: \"{app}\"\r\n"
                                   "Source: \"keep.dll\"; DestDir: \"{app}\"\r\nSource: \"old2.dll\"; DestDir: \"{app}\"\r\n"));
    script->ScriptFiles().Refresh();
    const TInnoSectionListItem* kept = script->ScriptFiles().Items(1);
    QCOMPARE(script->LineFromScriptObj(kept), 2);
    QVERIFY(RunDialog(window->Actions()->actScriptReplace,
                      Replace(QStringLiteral("old"), QStringLiteral("new"), {.fromCaret = false})));
    QVERIFY(script->Text().contains(QLatin1String("new1.dll")) && script->Text().contains(QLatin1String("new2.dll")));
    QCOMPARE(script->LineFromScriptObj(kept), 2);
}

void TestFindReplace::brokenRegularExpressionSaysSo()
{
    TScriptedMessageBoxes boxes;
    auto window = StartWindow({});
    const QString text = QStringLiteral("a(b\r\n");
    window->SelectedScript()->SetText(text);
    QsciScintilla* editor = window->SynEditInno;
    Select(editor, {1, 2});
    for (QAction* command : {window->Actions()->actScriptFind, window->Actions()->actScriptReplace}) {
        boxes.shown.clear();
        QVERIFY(RunDialog(command, Replace(QStringLiteral("a(b"), QStringLiteral("x"), {.regularExpression = true})));
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.first().contains(QLatin1String("The regular expression \"a(b\" is not valid")),
                 qPrintable(boxes.shown.first()));
        QCOMPARE(editor->text(), text);
        QCOMPARE(Selection(editor), TRange(1, 2));
    }
    // Find Next with the same expression says so again, and still nothing moves.
    boxes.shown.clear();
    window->Actions()->actScriptFindNext->trigger();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(Selection(editor), TRange(1, 2));
}

void TestFindReplace::dialogsKeepSettingsAndHistories()
{
    auto window = StartWindow({});
    window->SelectedScript()->SetText(QStringLiteral("one two three one two three\r\n"));
    TMainActions& a = *window->Actions();
    QVERIFY(RunDialog(a.actScriptFind, Search(QStringLiteral("one"), {.caseSensitive = true})));
    QVERIFY(RunDialog(a.actScriptFind, Search(QStringLiteral("t.o"), {.caseSensitive = true, .regularExpression = true})));
    QVERIFY(RunDialog(a.actScriptReplace, Replace(QStringLiteral("three"), QStringLiteral("3"))));
    // Cancel keeps what was there.
    QVERIFY(RunDialog(a.actScriptReplace, Replace(QStringLiteral("zzz"), QStringLiteral("y"), {.wholeWords = true}),
                      false));
    QVERIFY(RunDialog(a.actScriptReplace, [](TTextSearchDialog& dialog) {
        auto& replace = static_cast<TTextReplaceDialog&>(dialog);
        QCOMPARE(replace.SearchTextHistory(), QStringLiteral("three\r\nt.o\r\none"));
        QCOMPARE(replace.ReplaceTextHistory(), QStringLiteral("3"));
        QCOMPARE(replace.ReplaceText(), QStringLiteral("3"));
        QVERIFY(!replace.SearchCaseSensitive()); // the last confirmed dialog cleared it
        QVERIFY(!replace.SearchWholeWords());
        QVERIFY(!replace.SearchRegularExpression()); // always starts cleared
        QVERIFY(replace.SearchFromCursor());
    }, false));
    QVERIFY(RunDialog(a.actScriptFind, [](TTextSearchDialog& dialog) {
        QCOMPARE(dialog.SearchTextHistory(), QStringLiteral("three\r\nt.o\r\none"));
    }, false));
    QCOMPARE(window->SynEditInno->text(), QStringLiteral("one two 3 one two 3\r\n"));
}

void TestFindReplace::proposedSearchText()
{
    auto window = StartWindow({});
    window->SelectedScript()->SetText(QStringLiteral("first line\r\nsecond line\r\n"));
    QsciScintilla* editor = window->SynEditInno;
    QString proposed;
    const Fill read = [&](TTextSearchDialog& dialog) { proposed = dialog.SearchText(); };
    // The selection within one line.
    Select(editor, {1, 8});
    QVERIFY(RunDialog(window->Actions()->actScriptFind, read, false));
    QCOMPARE(proposed, QStringLiteral("irst li"));
    // A selection over two lines: the word at the caret.
    editor->setSelection(0, 2, 1, 3);
    QVERIFY(RunDialog(window->Actions()->actScriptFind, read, false));
    QCOMPARE(proposed, QStringLiteral("second"));
    // Typed into the dialog as the user would.
    editor->setCursorPosition(0, 0);
    QVERIFY(RunDialog(window->Actions()->actScriptFind, [](TTextSearchDialog& dialog) {
        dialog.cbSearchText->lineEdit()->selectAll();
        QTest::keyClicks(dialog.cbSearchText->lineEdit(), QStringLiteral("line"));
    }));
    QCOMPARE(Selection(editor), TRange(6, 10));
}

QTEST_MAIN(TestFindReplace)
#include "test_find_replace.moc"
