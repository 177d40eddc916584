// The script and [Code] pages: the editors and the document agree byte for byte, an edit goes
// back as the lines it touched, and a change of the document reaches the script editor as one
// undo step.
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "mainwindow/EditorOutline.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/ScriptEditorLink.h"
#include "mainwindow/SectionListView.h"
#include "model/CodeSectionView.h"
#include "model/InnoScript.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(TPageId)

namespace {

const QString kTwoSections = QStringLiteral(CORVANE_TEST_DATA "/two-code-sections.iss");

using fixture::EditorBytes;
using fixture::ReadFile;
using fixture::StartWindow;

// A copy of the fixture in the folder, to be saved over.
QString CopyOf(const QTemporaryDir& dir, const QString& fixture)
{
    const QString path = dir.filePath(QStringLiteral("copy.iss"));
    QFile::remove(path);
    return QFile::copy(fixture, path) && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ? path : QString();
}

void ShowPage(TfrmMain& window, TPageId page)
{
    window.SelectNavigationEntry(window.NavigationEntry(page));
    QCoreApplication::processEvents();
}

// Types text where the caret is, as the user would.
void Type(QsciScintilla* editor, int line, int column, const QString& text)
{
    editor->setFocus();
    editor->setCursorPosition(line, column);
    QTest::keyClicks(editor, text);
}

int LineOf(QsciScintilla* editor, const QString& text)
{
    for (int line = 0; line < editor->lines(); ++line)
        if (editor->text(line).trimmed() == text)
            return line;
    return -1;
}

// The text with the bytes at [position, position + removed) replaced by added.
QByteArray Replaced(QByteArray text, int position, int removed, const QByteArray& added)
{
    return text.replace(position, removed, added);
}

// A change of the document: lines [first, first + removed) become the lines of text.
struct TLineChange {
    int first;
    int removed;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(TLineChange)

class TestTextPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void editorEditsReachTheDocument_data();
    void editorEditsReachTheDocument();
    void nulByteSurvivesTypingAndSaving();
    void typedEnterUsesTheFileBreak();
    void damagedFileOpensWithAWord();
    void commandStatesFollowTheirEvents();
    void keysReachTheFocusedWidget();
    void editorHasTheKeysAfterStart();
    void loneCrBeforeAnEmptyLfLineKeepsEditorInStep();
    void typingKeepsBindingsOfOtherEntries();
    void documentChangeIsOneUndoStep_data();
    void documentChangeIsOneUndoStep();
    void batchReachesTheEditorAsOneReplacement_data();
    void batchReachesTheEditorAsOneReplacement();
    void codePageVisitChangesNothing();
    void keptBytesSurviveBothEditors();
    void typedCodeLineIsTheOnlyChange();
    void codeEditorKeepsUndoAcrossVisits();
    void codeEditUndoneIsNoChange_data();
    void codeEditUndoneIsNoChange();
    void editorsAlwaysShowTheDocument();
    void screenshots();
};

void TestTextPages::editorEditsReachTheDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QByteArray>("added");
    QTest::newRow("typed in a line") << QStringLiteral("a\r\nb\r\n") << 1 << 0 << QByteArray("x");
    QTest::newRow("LF after a CR joins the break") << QStringLiteral("a\rb\n") << 2 << 0 << QByteArray("\n");
    QTest::newRow("CR before an LF joins the break") << QStringLiteral("a\nb") << 1 << 0 << QByteArray("\r");
    QTest::newRow("text between CR and LF parts them") << QStringLiteral("a\r\nb") << 2 << 0 << QByteArray("x");
    QTest::newRow("deleted between CR and LF joins them") << QStringLiteral("a\rx\nb") << 2 << 1 << QByteArray();
    QTest::newRow("a break deleted") << QStringLiteral("a\r\nb") << 1 << 2 << QByteArray();
    QTest::newRow("deleted across lines") << QStringLiteral("one\r\ntwo\r\nthree\r\n") << 2 << 8 << QByteArray();
    QTest::newRow("selection replaced by lines") << QStringLiteral("one\ntwo\nthree") << 2 << 6 << QByteArray("X\r\nY\rZ");
    QTest::newRow("lines pasted after a last line without a break") << QStringLiteral("a") << 1 << 0
                                                                    << QByteArray("\r\nb\nc");
    QTest::newRow("typed after a final break") << QStringLiteral("a\r\n") << 3 << 0 << QByteArray("b");
    QTest::newRow("typed into an empty text") << QString() << 0 << 0 << QByteArray("x\r\n");
    QTest::newRow("everything deleted") << QStringLiteral("a\r\nb") << 0 << 4 << QByteArray();
    QTest::newRow("a NUL byte") << QStringLiteral("a\r\nb") << 1 << 0 << QByteArray("x\0y", 3);
    QTest::newRow("characters of several bytes") << QStringLiteral("\u00e4\r\n\u00f6") << 2 << 0
                                                 << QByteArray("\xc3\xbc");
}

void TestTextPages::editorEditsReachTheDocument()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QByteArray, added);
    auto window = StartWindow({});
    TInnoScript* script = window->SelectedScript();
    QsciScintilla* editor = window->SynEditInno;
    script->SetText(text);
    const QByteArray original = text.toUtf8();
    QCOMPARE(EditorBytes(editor), original);
    editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);

    editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, static_cast<unsigned long>(position), long(position + removed));
    editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, uintptr_t(added.size()), added.constData());
    const QByteArray expected = Replaced(original, position, removed, added);
    QCOMPARE(EditorBytes(editor), expected);
    QCOMPARE(script->TextUtf8(), expected);

    editor->undo();
    QCOMPARE(script->TextUtf8(), original);
    editor->redo();
    QCOMPARE(script->TextUtf8(), expected);
}

void TestTextPages::nulByteSurvivesTypingAndSaving()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nul.iss"));
    const QByteArray original("; made by a tool\0 that wrote a NUL\r\n[Setup]\r\nAppName=x\r\n", 56);
    QVERIFY(fixture::WriteFile(path, original));
    auto window = StartWindow({path});
    QCOMPARE(EditorBytes(window->SynEditInno), original);
    Type(window->SynEditInno, 0, 0, QStringLiteral("y"));
    // Through the command, which one typed character enables.
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(path), "y" + original);
}

void TestTextPages::typedEnterUsesTheFileBreak()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lf.iss"));
    QVERIFY(fixture::WriteFile(path, "[Setup]\nAppName=x\r\nAppVersion=1\n"));
    auto window = StartWindow({path});
    Type(window->SynEditInno, 0, 7, QStringLiteral("\r"));
    QCOMPARE(EditorBytes(window->SynEditInno), QByteArray("[Setup]\n\nAppName=x\r\nAppVersion=1\n"));
    QCOMPARE(window->SelectedScript()->TextUtf8(), EditorBytes(window->SynEditInno));
}

// A file whose bytes do not decode cleanly opens whole, with a word to the user; nothing is
// written and it is not taken for changed.
void TestTextPages::damagedFileOpensWithAWord()
{
    TScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.iss"));
    const QByteArray original("\xEF\xBB\xBF[Setup]\r\nAppName=Caf\xE9\r\n");
    QVERIFY(fixture::WriteFile(path, original));
    auto window = StartWindow({path});
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown.first().contains(QStringLiteral("UTF-8")));
    QVERIFY(!window->SelectedScript()->Changed());
    QVERIFY(!window->SelectedScript()->ModifiedSinceLoad());
    QCOMPARE(window->SelectedScript()->Script().at(0), QStringLiteral("[Setup]"));
    QCOMPARE(ReadFile(path), original);
}

// The states that depend on the text, the clipboard and the disk follow what changes them,
// without being computed from the whole script on each keystroke.
void TestTextPages::commandStatesFollowTheirEvents()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("states.iss"));
    QVERIFY(fixture::WriteFile(path, "[Setup]\r\nAppName=x\r\n"));
    auto window = StartWindow({path});
    TMainActions& a = *window->Actions();
    // Relative paths are on unless the script turns them off.
    QVERIFY(a.actUseRelativePaths->isChecked());
    Type(window->SynEditInno, 1, 0, QStringLiteral("UseRelativePaths=false\r"));
    QVERIFY(!a.actUseRelativePaths->isChecked());
    Type(window->SynEditInno, 1, 16, QStringLiteral("X"));
    QVERIFY(a.actUseRelativePaths->isChecked());

    QApplication::clipboard()->setText(QStringLiteral("to paste"));
    QVERIFY(a.actPaste->isEnabled());
    QApplication::clipboard()->clear();
    QVERIFY(!a.actPaste->isEnabled());
}

// Ctrl+L (locate the entry's line) and Ctrl+Up (move the entry up) are list commands: in the
// script editor the keys keep their editor meaning (cut the line, scroll), in a list they run
// the commands.
void TestTextPages::keysReachTheFocusedWidget()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.iss"));
    QVERIFY(fixture::WriteFile(path, "[Files]\r\nSource: a; DestDir: x\r\nSource: b; DestDir: y\r\n"));
    auto window = StartWindow({path});
    TMainActions& a = *window->Actions();
    a.Landed << a.actMoveUp; // as once the entry commands exist
    QSignalSpy locate(a.actFindInScript, &QAction::triggered);
    QSignalSpy moveUp(a.actMoveUp, &QAction::triggered);

    QsciScintilla* editor = window->SynEditInno;
    editor->setFocus();
    editor->setSelection(2, 0, 2, 6);
    window->UpdateCommandStates();
    QVERIFY(a.actFindInScript->isEnabled()); // the command could run; the key still goes to the editor
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(locate.count(), 0);
    QCOMPARE(window->SelectedScript()->Script().count(), 2); // the editor cut the line
    QTest::keyClick(editor, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(moveUp.count(), 0);

    ShowPage(*window, TPageId::pageFiles);
    TSectionListView* list = window->PageList(TPageId::pageFiles);
    list->setFocus();
    list->selectRow(0);
    window->UpdateCommandStates();
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(moveUp.count(), 1);
    QTest::keyClick(list, Qt::Key_L, Qt::ControlModifier); // goes to the script page
    QCOMPARE(locate.count(), 1);
}

// A script opened at start-up can be typed into at once.
void TestTextPages::editorHasTheKeysAfterStart()
{
    auto window = StartWindow({kTwoSections});
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->SynEditInno));
}

// The document can hold a line ending in a lone CR followed by an empty line ending in LF, which
// the editor reads as one CR LF break; later changes must still reach the right lines.
void TestTextPages::loneCrBeforeAnEmptyLfLineKeepsEditorInStep()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cr.iss"));
    QVERIFY(fixture::WriteFile(path, "[Setup]\nAppName=x\rAppVersion=1\n"));
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    script->ReplaceLines(2, 0, TScriptLineList{{QString(), TLineBreak::Lf}});
    QCOMPARE(EditorBytes(window->SynEditInno), script->TextUtf8());
    script->Script().replace(3, QStringLiteral("AppVersion=2"));
    QCOMPARE(EditorBytes(window->SynEditInno), script->TextUtf8());
    Type(window->SynEditInno, 0, 0, QStringLiteral("; c\r"));
    QCOMPARE(script->TextUtf8(), EditorBytes(window->SynEditInno));
}

void TestTextPages::typingKeepsBindingsOfOtherEntries()
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    ShowPage(*window, TPageId::pageFiles);
    ShowPage(*window, TPageId::pageScript);
    Type(window->SynEditInno, 4, 0, QStringLiteral("; typed\r"));
    // The entry's line moved down by the typed line and is still the entry's.
    TInnoSectionListItem* readme = script->ScriptFiles().Items(1);
    readme->SetParameter(QStringLiteral("Flags"), QStringLiteral("isreadme skipifsourcedoesntexist"));
    const QStringList lines = script->Script().toStringList();
    QCOMPARE(lines.value(4), QStringLiteral("; typed"));
    QVERIFY2(lines.value(12).contains(QLatin1String("readme.txt"))
                 && lines.value(12).contains(QLatin1String("skipifsourcedoesntexist")),
             qPrintable(lines.value(12)));
    QCOMPARE(EditorBytes(window->SynEditInno), script->TextUtf8());
}

void TestTextPages::documentChangeIsOneUndoStep_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("[Setup] value") << 0;
    QTest::newRow("entry parameter") << 1;
    QTest::newRow("[Code] line replaced") << 2;
}

void TestTextPages::documentChangeIsOneUndoStep()
{
    QFETCH(int, change);
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    QsciScintilla* editor = window->SynEditInno;
    const QByteArray original = ReadFile(path);
    Type(editor, 0, 0, QStringLiteral("x"));
    const QByteArray typed = "x" + original;
    QCOMPARE(script->TextUtf8(), typed);

    switch (change) {
    case 0:
        ShowPage(*window, TPageId::pageFiles);
        script->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppVersion"), QStringLiteral("2.0"));
        break;
    case 1:
        ShowPage(*window, TPageId::pageFiles);
        script->ScriptFiles().Items(0)->SetParameter(QStringLiteral("Flags"), QStringLiteral("promptifolder"));
        break;
    default: {
        ShowPage(*window, TPageId::pageCode);
        // One action of the user: a paste over a selected line.
        QsciScintilla* code = window->SynEditPascal;
        const int line = LineOf(code, QStringLiteral("Result := True;"));
        code->setSelection(line, 0, line + 1, 0);
        code->replaceSelectedText(QStringLiteral("  Result := False;\r\n  Log('x');\r\n"));
        break;
    }
    }
    ShowPage(*window, TPageId::pageScript);
    const QByteArray changed = script->TextUtf8();
    QVERIFY(changed != typed);
    QCOMPARE(EditorBytes(editor), changed);

    window->Actions()->actScriptUndo->trigger();
    QCOMPARE(EditorBytes(editor), typed);
    QCOMPARE(script->TextUtf8(), typed);
    window->Actions()->actScriptUndo->trigger();
    QCOMPARE(script->TextUtf8(), original);
    window->Actions()->actScriptRedo->trigger();
    window->Actions()->actScriptRedo->trigger();
    QCOMPARE(script->TextUtf8(), changed);
}

void TestTextPages::batchReachesTheEditorAsOneReplacement_data()
{
    QTest::addColumn<QList<TLineChange>>("changes");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<QString>("caretLineText"); // the caret's line after the batch
    QTest::addColumn<int>("caretColumn");
    const QString e = QStringLiteral("Source: \"e%1\"; DestDir: \"{app}\"; Flags: touch");
    QTest::newRow("entries rewritten one for one, caret below them")
        << QList<TLineChange>{{5, 1, e.arg(3)}, {6, 1, e.arg(4)}, {7, 1, e.arg(5)}} << 12 << QStringLiteral("[Dirs]") << 3;
    QTest::newRow("lines added above the caret and changed below it")
        << QList<TLineChange>{{2, 0, QStringLiteral("; one\r\n; two\r\n")}, {15, 1, QStringLiteral("Name: \"{app}\\y\"")}}
        << 12 << QStringLiteral("Source: \"f5\"; DestDir: \"{app}\"") << 6;
    QTest::newRow("the caret's own line rewritten between others")
        << QList<TLineChange>{{3, 1, e.arg(1)}, {6, 1, e.arg(4)}, {9, 1, e.arg(7)}} << 6 << e.arg(4) << 9;
    QTest::newRow("lines removed above the caret, a section added below")
        << QList<TLineChange>{{3, 2, QString()}, {11, 0, QStringLiteral("[Icons]\r\nName: \"{group}\\a\"; Filename: \"{app}\\a\"\r\n")}}
        << 9 << QStringLiteral("Source: \"f6\"; DestDir: \"{app}\"") << 2;
    QTest::newRow("entries beyond ASCII and a byte kept from the file")
        << QList<TLineChange>{{5, 1, QStringLiteral("Source: \"\u00e4\u0416\U0001F600\"; DestDir: \"{app}\"")},
                              {6, 1, QStringLiteral("Source: \"caf") + QChar(0xDCE9) + QStringLiteral("\"; DestDir: \"{app}\"")}}
        << 12 << QStringLiteral("[Dirs]") << 3;
    QTest::newRow("changes given from the bottom up")
        << QList<TLineChange>{{13, 1, QStringLiteral("Name: \"{app}\\z\"")}, {4, 1, e.arg(2)}, {2, 1, QStringLiteral("AppVersion=2")}}
        << 0 << QStringLiteral("[Setup]") << 4;
}

void TestTextPages::batchReachesTheEditorAsOneReplacement()
{
    QFETCH(QList<TLineChange>, changes);
    QFETCH(int, caretLine);
    QFETCH(QString, caretLineText);
    QFETCH(int, caretColumn);
    TInnoScript script;
    QString text = QStringLiteral("[Setup]\r\nAppName=x\r\nAppVersion=1\r\n\r\n[Files]\r\n");
    for (int i = 0; i < 7; ++i)
        text += QStringLiteral("Source: \"f%1\"; DestDir: \"{app}\"\r\n").arg(i);
    text += QStringLiteral("[Dirs]\r\nName: \"{app}\\x\"\r\n");
    script.SetText(text);
    QsciScintilla editor;
    TScriptEditorLink link(&editor);
    link.Attach(&script);
    TEditorOutline* outline = TEditorOutline::Of(&editor, TOutlineIndex::TMode::Script);
    outline->Sections();
    const QByteArray original = script.TextUtf8();
    // The caret starts on the line whose text the batch moves to caretLine, or on caretLine itself
    // when the batch rewrites that line.
    const int startLine = int(QString::fromUtf8(original).split(QStringLiteral("\r\n")).indexOf(caretLineText));
    editor.setCursorPosition(startLine < 0 ? caretLine : startLine, caretColumn);

    QSignalSpy changed(&link, &TScriptEditorLink::Changed);
    script.BeginEdit();
    for (const TLineChange& change : changes)
        script.ReplaceLines(change.first, change.removed, change.text.isEmpty() ? TScriptLineList{} : TScriptLines::splitLines(change.text));
    QCOMPARE(EditorBytes(&editor), original); // nothing reaches the editor inside the batch
    script.EndEdit();
    QCOMPARE(changed.size(), 1);
    const QByteArray edited = script.TextUtf8();
    QVERIFY(edited != original);
    QCOMPARE(EditorBytes(&editor), edited);

    int line = 0;
    int column = 0;
    editor.getCursorPosition(&line, &column);
    QCOMPARE(line, caretLine);
    QCOMPARE(column, std::min<int>(caretColumn, int(caretLineText.size())));
    QCOMPARE(editor.text(line).trimmed(), caretLineText);

    // The lists beside the editor read what the editor now holds.
    TOutlineIndex fresh(TOutlineIndex::TMode::Script);
    fresh.Reset(editor.lines());
    const QStringList lines = QString::fromUtf8(edited).split(QStringLiteral("\n"));
    QList<QByteArray> bytes;
    for (const QString& l : lines)
        bytes.append(l.toUtf8() + '\n');
    fresh.Update([&bytes](int i) { return QByteArrayView(bytes.at(i)); });
    QCOMPARE(outline->Sections(), fresh.Sections());

    // One undo step takes the batch back, one redo brings it again.
    editor.undo();
    QCOMPARE(EditorBytes(&editor), original);
    QCOMPARE(script.TextUtf8(), original);
    editor.redo();
    QCOMPARE(script.TextUtf8(), edited);
}

void TestTextPages::codePageVisitChangesNothing()
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    const QByteArray original = ReadFile(path);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    ShowPage(*window, TPageId::pageCode);
    const QString shown = window->SynEditPascal->text();
    QVERIFY(shown.startsWith(QLatin1String("function IsFullEdition: Boolean;")));
    QVERIFY(shown.contains(QLatin1String("#endif\r\n\r\nprocedure CurStepChanged(CurStep: TSetupStep);")));
    ShowPage(*window, TPageId::pageFiles);
    QVERIFY(!script->Changed());
    window->Files().Save();
    QCOMPARE(ReadFile(path), original);
}

// A byte that is not valid UTF-8 in a file marked as UTF-8 is kept through a visit of the [Code]
// page and through typing on its line in either editor.
void TestTextPages::keptBytesSurviveBothEditors()
{
    TScriptedMessageBoxes boxes; // the word about the damaged file
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.iss"));
    const QByteArray original("\xEF\xBB\xBF[Setup]\r\nAppName=x ; caf\xE9\r\n\r\n[Code]\r\n// caf\xE9\r\n"
                              "procedure A;\r\nbegin\r\nend;\r\n");
    QVERIFY(fixture::WriteFile(path, original));
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();

    ShowPage(*window, TPageId::pageCode);
    ShowPage(*window, TPageId::pageFiles);
    QVERIFY(!script->Changed());
    window->Files().Save();
    QCOMPARE(ReadFile(path), original);

    ShowPage(*window, TPageId::pageCode);
    Type(window->SynEditPascal, 0, 0, QStringLiteral("x"));
    ShowPage(*window, TPageId::pageScript);
    Type(window->SynEditInno, 1, 0, QStringLiteral("y"));
    window->Files().Save();
    QByteArray expected = original;
    expected.replace("// caf", "x// caf").replace("AppName=", "yAppName=");
    QCOMPARE(ReadFile(path), expected);
}

void TestTextPages::typedCodeLineIsTheOnlyChange()
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    const QByteArray original = ReadFile(path);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    ShowPage(*window, TPageId::pageCode);
    QsciScintilla* code = window->SynEditPascal;
    Type(code, LineOf(code, QStringLiteral("Result := True;")), 2, QStringLiteral("x"));
    ShowPage(*window, TPageId::pageScript);
    QVERIFY(script->Changed());
    QByteArray expected = original;
    expected.replace("  Result := True;", "  xResult := True;");
    QCOMPARE(script->TextUtf8(), expected);
    window->Actions()->actSave->trigger();
    QCOMPARE(ReadFile(path), expected);
}

void TestTextPages::codeEditorKeepsUndoAcrossVisits()
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    auto window = StartWindow({path});
    ShowPage(*window, TPageId::pageCode);
    QsciScintilla* code = window->SynEditPascal;
    Type(code, 0, 0, QStringLiteral("x"));
    ShowPage(*window, TPageId::pageFiles);
    ShowPage(*window, TPageId::pageCode);
    QVERIFY(code->isUndoAvailable());
    code->undo();
    QVERIFY(code->text().startsWith(QLatin1String("function IsFullEdition")));
    ShowPage(*window, TPageId::pageScript);
    QCOMPARE(window->SelectedScript()->TextUtf8(), ReadFile(path));
}

void TestTextPages::codeEditUndoneIsNoChange_data()
{
    QTest::addColumn<bool>("undoInCodeEditor");
    QTest::newRow("undone in the [Code] editor") << true;
    QTest::newRow("undone in the script editor") << false;
}

// An edit on the [Code] page reaches the document at once; undoing it, in either editor, leaves
// nothing to save.
void TestTextPages::codeEditUndoneIsNoChange()
{
    QFETCH(bool, undoInCodeEditor);
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    const QByteArray original = ReadFile(path);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    ShowPage(*window, TPageId::pageCode);
    QsciScintilla* code = window->SynEditPascal;
    Type(code, LineOf(code, QStringLiteral("Result := True;")), 2, QStringLiteral("x"));
    QVERIFY(script->TextUtf8().contains("  xResult := True;")); // at once, with no page change
    QCoreApplication::processEvents();
    QVERIFY(script->Changed());
    QCOMPARE(EditorBytes(window->SynEditInno), script->TextUtf8());
    if (!undoInCodeEditor)
        ShowPage(*window, TPageId::pageScript);
    window->Actions()->actScriptUndo->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(script->TextUtf8(), original);
    QVERIFY(!script->Changed());
    QVERIFY(!window->Actions()->actSave->isEnabled());
    QCOMPARE(EditorBytes(window->SynEditInno), original);
}

// Typing in either editor, dialog edits of entries and undo, in any order: after every step the
// script editor holds the document's bytes and the [Code] editor its [Code] lines.
void TestTextPages::editorsAlwaysShowTheDocument()
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTwoSections);
    auto window = StartWindow({path});
    TInnoScript* script = window->SelectedScript();
    QsciScintilla* code = window->SynEditPascal;
    QsciScintilla* text = window->SynEditInno;
    QRandomGenerator random(4711);
    const QStringList typed{QStringLiteral("x"), QStringLiteral("// "), QStringLiteral("\n"), QStringLiteral("\b"),
                            QStringLiteral("begin"), QStringLiteral("\n\n")};
    auto typeAnywhere = [&](QsciScintilla* editor) {
        editor->setFocus();
        const int line = int(random.bounded(editor->lines()));
        editor->setCursorPosition(line, int(random.bounded(editor->text(line).size() + 1)));
        const QString what = typed[random.bounded(typed.size())];
        if (what == QLatin1String("\b"))
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            for (const QString& part : what.split(QLatin1Char('\n')))
                part.isEmpty() ? QTest::keyClick(editor, Qt::Key_Return) : QTest::keyClicks(editor, part);
        return QStringLiteral("typed %1 at %2").arg(what).arg(line);
    };
    for (int step = 0; step < 150; ++step) {
        QString what;
        switch (random.bounded(5)) {
        case 0:
        case 1:
            ShowPage(*window, TPageId::pageCode);
            what = QStringLiteral("[Code] editor: ") + typeAnywhere(code);
            break;
        case 2:
            ShowPage(*window, TPageId::pageScript);
            what = QStringLiteral("script editor: ") + typeAnywhere(text);
            break;
        case 3: {
            ShowPage(*window, TPageId::pageFiles);
            script->ScriptFiles().Refresh();
            if (script->ScriptFiles().Count() > 0) {
                script->BeginEdit();
                script->ScriptFiles().Items(0)->SetParameter(QStringLiteral("Flags"), QStringLiteral("ignoreversion %1").arg(step));
                script->EndEdit();
            }
            script->SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppVersion"), QString::number(step));
            what = QStringLiteral("entries edited");
            break;
        }
        default:
            ShowPage(*window, random.bounded(2) ? TPageId::pageCode : TPageId::pageScript);
            window->Actions()->actScriptUndo->trigger();
            what = QStringLiteral("undo");
            break;
        }
        QCoreApplication::processEvents();
        const QByteArray context = QStringLiteral("step %1, %2").arg(step).arg(what).toUtf8();
        QVERIFY2(EditorBytes(text) == script->TextUtf8(), context);
        TCodeSectionView view;
        view.Load(*script);
        QStringList shown = TScriptLines::splitText(code->text());
        while (!shown.isEmpty() && shown.last().trimmed().isEmpty())
            shown.removeLast();
        while (!shown.isEmpty() && shown.first().trimmed().isEmpty())
            shown.removeFirst();
        QVERIFY2(shown == view.Lines(), context + "\n" + shown.join(QLatin1Char('|')).toUtf8() + "\n"
                                            + view.Lines().join(QLatin1Char('|')).toUtf8());
    }
}

void TestTextPages::screenshots()
{
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("Set CORVANE_SCREENSHOTS to a folder to take screenshots");
    auto window = StartWindow({kTwoSections});
    window->resize(1100, 760);
    for (TPageId page : {TPageId::pageScript, TPageId::pageCode}) {
        ShowPage(*window, page);
        QVERIFY(window->grab().save(folder + QLatin1Char('/') + PageInfo(page).pageName + QStringLiteral(".png")));
    }
}

QTEST_MAIN(TestTextPages)
#include "test_text_pages.moc"
