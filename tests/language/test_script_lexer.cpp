// The editors' lexers on a real (offscreen) QScintilla editor: the [Code] scheme switches on and
// off at headers, styling after an edit touches only the lines whose state changed and ends with
// the styles a fresh styling gives, and changed attributes reach open editors.
#include "language/HighlightSchemes.h"
#include "language/ui/EditorHighlighting.h"
#include "language/ui/PascalLexer.h"
#include "language/ui/ScriptLexer.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

using B = QsciScintillaBase;

// Styles what is not styled yet, as painting the editor does. (Colourising from 0 would ask the
// lexer to restyle everything.)
void styleAll(QsciScintilla* editor)
{
    const long styled = editor->SendScintilla(B::SCI_GETENDSTYLED);
    editor->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(styled), -1L);
}

int styleAt(QsciScintilla* editor, int position)
{
    return int(editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

// The style of the first byte of the first occurrence of text.
int styleOf(QsciScintilla* editor, const QByteArray& text)
{
    const QByteArray all = editor->text().toUtf8();
    const int at = int(all.indexOf(text));
    return at < 0 ? -1 : styleAt(editor, at);
}

QByteArray allStyles(QsciScintilla* editor)
{
    const int length = int(editor->SendScintilla(B::SCI_GETLENGTH));
    QByteArray styles(length, '\0');
    for (int i = 0; i < length; ++i)
        styles[i] = char(styleAt(editor, i));
    return styles;
}

void insertAt(QsciScintilla* editor, int line, int column, const QByteArray& bytes)
{
    const long position = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
    editor->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(position), bytes.constData());
}

void deleteAt(QsciScintilla* editor, int line, int column, int length)
{
    const long position = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
    editor->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(position), long(length));
}

int inno(int attribute)
{
    return TScriptLexer::kFirstScriptStyle + attribute;
}

int code(int attribute)
{
    return TScriptLexer::FirstCodeStyle() + attribute;
}

// A script of a few hundred lines with a [Code] section in the middle.
QByteArray sampleScript()
{
    QByteArray text = "[Setup]\r\nAppName=My Program\r\n\r\n[Files]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "Source: \"a" + QByteArray::number(i) + ".txt\"; DestDir: {app}; Flags: ignoreversion\r\n";
    text += "[Code]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "function F" + QByteArray::number(i) + ": Boolean; begin Result := True; end;\r\n";
    text += "[Run]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "Filename: \"{app}\\t.exe\"; Flags: nowait\r\n";
    return text;
}

constexpr int kCodeHeaderLine = 104;
constexpr int kRunHeaderLine = 205;

} // namespace

class TestScriptLexer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QsciScintilla> FEditor;

    QsciScintilla* newScriptEditor(const QByteArray& text)
    {
        FEditor = std::make_unique<QsciScintilla>();
        FEditor->setUtf8(true);
        AttachScriptLexer(FEditor.get());
        FEditor->SendScintilla(B::SCI_SETTEXT, 0UL, text.constData());
        styleAll(FEditor.get());
        return FEditor.get();
    }

    // The styles a fresh editor gives the same text.
    static QByteArray freshStyles(QsciScintilla* editor)
    {
        QsciScintilla fresh;
        fresh.setUtf8(true);
        AttachScriptLexer(&fresh);
        fresh.SendScintilla(B::SCI_SETTEXT, 0UL, editor->text().toUtf8().constData());
        styleAll(&fresh);
        return allStyles(&fresh);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        TEditorHighlighting::Instance().ResetToDefaults();
    }

    void codeSchemeStartsAndEndsAtHeaders()
    {
        QsciScintilla* editor = newScriptEditor("[Setup]\r\nAppName=x\r\n[CODE]\r\nbegin { note }\r\n"
                                                "  [Files] ; tail\r\nSource: a\r\n");
        QCOMPARE(styleOf(editor, "[Setup]"), inno(InnoAttr::Section));
        QCOMPARE(styleOf(editor, "AppName"), inno(InnoAttr::ReservedWord));
        QCOMPARE(styleOf(editor, "[CODE]"), TScriptLexer::MarkerStyle());
        QCOMPARE(styleOf(editor, "begin"), code(PascalAttr::ReservedWord));
        QCOMPARE(styleOf(editor, "{ note }"), code(PascalAttr::Comment));
        QCOMPARE(styleOf(editor, "  [Files]"), TScriptLexer::MarkerStyle());
        QCOMPARE(styleOf(editor, "; tail"), inno(InnoAttr::Comment));
        QCOMPARE(styleOf(editor, "Source"), inno(InnoAttr::ReservedWord));
    }

    void aKeystrokeRestylesOneLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("restyled");
        QTest::newRow("a letter in [Files]") << 50 << QByteArray("x") << 1;
        QTest::newRow("a letter in [Code]") << 150 << QByteArray("x") << 1;
        QTest::newRow("a closed comment in [Code]") << 150 << QByteArray("{x}") << 1;
        QTest::newRow("an opened comment restyles [Code] to its end") << 150 << QByteArray("{")
                                                                        << kRunHeaderLine - 150 + 1;
        QTest::newRow("a broken [Code] header restyles [Code]") << kCodeHeaderLine << QByteArray("x")
                                                                << kRunHeaderLine - kCodeHeaderLine + 1;
        QTest::newRow("a line break in [Files]") << 50 << QByteArray("\r\n") << 2;
        QTest::newRow("three pasted lines in [Code]") << 150 << QByteArray("a\r\n{b\r\nc}\r\n") << 4;
    }

    void aKeystrokeRestylesOneLine()
    {
        QFETCH(int, line);
        QFETCH(QByteArray, typed);
        QFETCH(int, restyled);
        QsciScintilla* editor = newScriptEditor(sampleScript());
        auto* lexer = static_cast<TScriptLexer*>(editor->lexer());
        insertAt(editor, line, 0, typed);
        styleAll(editor);
        QCOMPARE(lexer->LastStyledLines(), restyled);
        QCOMPARE(allStyles(editor), freshStyles(editor));
        // Taking it back restores the first styles.
        deleteAt(editor, line, 0, int(typed.size()));
        styleAll(editor);
        QCOMPARE(allStyles(editor), freshStyles(editor));
    }

    // A deletion that merges lines leaves the merged line with the state the first of them ended
    // in: styling must not take it as unchanged and keep the comment styles of the lines after it.
    void deletingLinesRestylesWhatFollows()
    {
        QsciScintilla* editor = newScriptEditor("[Code]\r\na\r\n{\r\nb\r\n}\r\nc\r\n");
        const long from = editor->SendScintilla(B::SCI_GETLINEENDPOSITION, 1UL);
        const long to = editor->SendScintilla(B::SCI_POSITIONFROMLINE, 3UL);
        editor->SendScintilla(B::SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
        QCOMPARE(editor->text(1), QStringLiteral("ab\r\n"));
        styleAll(editor);
        QCOMPARE(allStyles(editor), freshStyles(editor));
    }

    // Scintilla asks for the visible lines only; what lies below is styled when it is asked for,
    // from the state the line above it ended in.
    void stylingInPieces()
    {
        QsciScintilla* editor = newScriptEditor({});
        FEditor->SendScintilla(B::SCI_SETTEXT, 0UL, sampleScript().constData());
        const long length = editor->SendScintilla(B::SCI_GETLENGTH);
        for (long end = 0; end <= length; end += 997) {
            const long styled = editor->SendScintilla(B::SCI_GETENDSTYLED);
            editor->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(styled), end);
        }
        styleAll(editor);
        QCOMPARE(allStyles(editor), freshStyles(editor));

        // An edit, then styling up to the edited line only, then the rest.
        insertAt(editor, 120, 0, "{");
        const long lineStart = editor->SendScintilla(B::SCI_POSITIONFROMLINE, 121UL);
        editor->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(editor->SendScintilla(B::SCI_GETENDSTYLED)),
                              lineStart);
        insertAt(editor, 130, 0, "}");
        styleAll(editor);
        QCOMPARE(allStyles(editor), freshStyles(editor));
    }

    // Recolouring asks again for lines no edit touched: they are styled again all the same.
    void recolouringRestylesEverything()
    {
        QsciScintilla* editor = newScriptEditor(sampleScript());
        const QByteArray styled = allStyles(editor);
        editor->SendScintilla(B::SCI_STARTSTYLING, 0UL);
        editor->SendScintilla(B::SCI_SETSTYLING, static_cast<unsigned long>(styled.size()), 0L);
        editor->recolor();
        QCOMPARE(allStyles(editor), styled);
    }

    void changedAttributesReachOpenEditors()
    {
        QsciScintilla* editor = newScriptEditor("[Setup]\r\n");
        QsciLexer* lexer = editor->lexer();
        TEditorHighlighting& highlighting = TEditorHighlighting::Instance();
        THighlightAttributes script = highlighting.ScriptAttributes();
        script[InnoAttr::Section].Foreground = ColorCode(1, 2, 3);
        script[InnoAttr::Section].Style = fsItalic;
        highlighting.SetAttributes(script, highlighting.CodeAttributes(), highlighting.PascalAttributes());
        const int style = inno(InnoAttr::Section);
        QCOMPARE(editor->SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(style)), long(ColorCode(1, 2, 3)));
        QCOMPARE(editor->SendScintilla(B::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)), 1L);
        QVERIFY(!lexer->font(style).bold());
        highlighting.ResetToDefaults();
        QCOMPARE(editor->SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(style)), 0L);
        QCOMPARE(editor->SendScintilla(B::SCI_STYLEGETITALIC, static_cast<unsigned long>(style)), 0L);
        QVERIFY(lexer->font(style).bold());
    }

    void pascalEditorCarriesCommentsOverLines()
    {
        QsciScintilla editor;
        editor.setUtf8(true);
        AttachPascalLexer(&editor);
        editor.SendScintilla(B::SCI_SETTEXT, 0UL, "begin (* one\r\ntwo\r\n*) x := #13; InitializeSetup; end;");
        styleAll(&editor);
        const int comment = TPascalLexer::kFirstStyle + PascalAttr::Comment;
        QCOMPARE(styleOf(&editor, "begin"), TPascalLexer::kFirstStyle + PascalAttr::ReservedWord);
        QCOMPARE(styleOf(&editor, "two"), comment);
        QCOMPARE(styleOf(&editor, "*)"), comment);
        QCOMPARE(styleOf(&editor, "x :="), TPascalLexer::kFirstStyle + PascalAttr::Identifier);
        QCOMPARE(styleOf(&editor, "#13"), TPascalLexer::kFirstStyle + PascalAttr::String);
        QCOMPARE(styleOf(&editor, "InitializeSetup"), TPascalLexer::kFirstStyle + PascalAttr::Identifier);
    }

    // A key typed into a line on screen has its line styled before the caret is placed, which lays
    // the line out: laid out unstyled, the line would be measured again when painting styles it.
    void aTypedLineIsStyledBeforeTheCaretIsPlaced_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("key");
        QTest::newRow("a letter in [Files]") << 50 << QStringLiteral("x");
        QTest::newRow("a letter in [Code]") << 150 << QStringLiteral("x");
        QTest::newRow("a comment opened in [Code]") << 150 << QStringLiteral("{");
    }

    void aTypedLineIsStyledBeforeTheCaretIsPlaced()
    {
        QFETCH(int, line);
        QFETCH(QString, key);
        QsciScintilla* editor = newScriptEditor(sampleScript());
        editor->resize(600, 400);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        editor->setFirstVisibleLine(line - 5);
        editor->setCursorPosition(line, 3);
        QCoreApplication::processEvents();
        QTest::keyClick(editor, key.at(0).toLatin1());
        const long lineEnd = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        QVERIFY(editor->SendScintilla(B::SCI_GETENDSTYLED) >= lineEnd);
        const long lineStart = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        QCOMPARE(allStyles(editor).mid(lineStart, lineEnd - lineStart),
                 freshStyles(editor).mid(lineStart, lineEnd - lineStart));
        // Painting then styles what the key changed below the line, as a fresh styling does.
        styleAll(editor);
        QCOMPARE(allStyles(editor), freshStyles(editor));
    }

    void badBytesInTheEditor()
    {
        QByteArray text("[Code]\r\n{ never closed \xff\xfe\r\n", 25);
        text += QByteArray("a\0b", 3) + "\r\n\"unterminated\r\n";
        text += QByteArray(8 * 1024 * 1024, '{') + "\r\n[Files]\r\nSource: x";
        QsciScintilla* editor = newScriptEditor({});
        editor->SendScintilla(B::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
        styleAll(editor);
        const long length = editor->SendScintilla(B::SCI_GETLENGTH);
        QCOMPARE(length, long(text.size()));
        QCOMPARE(styleAt(editor, int(length) - 1), inno(InnoAttr::Identifier));
        QCOMPARE(styleAt(editor, int(length) - 9), inno(InnoAttr::ReservedWord));
        QCOMPARE(styleAt(editor, 30), code(PascalAttr::Comment)); // the NUL line is inside the comment
    }
};

QTEST_MAIN(TestScriptLexer)
#include "test_script_lexer.moc"
