#include "mainwindow/EditorCommands.h"

#include "widgets/Scintilla.h"

#include <QPoint>

#include <algorithm>

namespace EditorCommands {

namespace {

using Sci = QsciScintillaBase;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

long LineStart(QsciScintilla* editor, int line)
{
    return Send(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long LineEnd(QsciScintilla* editor, int line)
{
    return Send(editor, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

int LineOf(QsciScintilla* editor, long position)
{
    return int(Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

int LineCount(QsciScintilla* editor)
{
    return int(Send(editor, Sci::SCI_GETLINECOUNT));
}

QByteArray Bytes(QsciScintilla* editor, long start, long end)
{
    if (end <= start)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(
        Send(editor, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return QByteArray(bytes, end - start);
}

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsBlankLine(const QByteArray& line)
{
    return std::all_of(line.begin(), line.end(), IsBlank);
}

// The run of spaces and tabs the line starts with.
QByteArray LeadingSpacesAndTabs(const QByteArray& line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    return line.left(n);
}

QByteArray LineBreakBytes(QsciScintilla* editor)
{
    switch (Send(editor, Sci::SCI_GETEOLMODE)) {
    case Sci::SC_EOL_LF: return "\n";
    case Sci::SC_EOL_CR: return "\r";
    default: return "\r\n";
    }
}

// The selection as it was: its anchor and caret, and its first and last position.
struct TSelection {
    TEditorPlace anchor;
    TEditorPlace caret;
    long start = 0;
    long end = 0;
    bool empty() const { return start == end; }
};

TSelection CurrentSelection(QsciScintilla* editor)
{
    TSelection s;
    const long anchor = Send(editor, Sci::SCI_GETANCHOR);
    const long caret = Send(editor, Sci::SCI_GETCURRENTPOS);
    s.anchor = PlaceOf(editor, anchor);
    s.caret = PlaceOf(editor, caret);
    s.start = std::min(anchor, caret);
    s.end = std::max(anchor, caret);
    return s;
}

void Select(QsciScintilla* editor, TEditorPlace anchor, TEditorPlace caret)
{
    Send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(PositionOf(editor, anchor)), PositionOf(editor, caret));
    Send(editor, Sci::SCI_CHOOSECARETX);
}

// Rewrites lines [first, last] (each without its break) in one replacement, as one undo step.
// Lines that come out the same keep their place in the document.
void RewriteLines(QsciScintilla* editor, int first, int last, const std::function<QByteArray(int, const QByteArray&)>& rewrite)
{
    const long start = LineStart(editor, first);
    const long end = LineEnd(editor, last);
    QByteArray text;
    for (int line = first; line <= last; ++line) {
        text += rewrite(line, LineBytes(editor, line));
        if (line < last)
            text += Bytes(editor, LineEnd(editor, line), LineStart(editor, line + 1)); // its own break
    }
    if (text == Bytes(editor, start, end))
        return;
    Send(editor, Sci::SCI_BEGINUNDOACTION);
    Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    editor->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(text.size()), text.constData());
    Send(editor, Sci::SCI_ENDUNDOACTION);
}

} // namespace

TEditorPlace PlaceOf(QsciScintilla* editor, long position)
{
    const int line = LineOf(editor, position);
    return {line, int(Send(editor, Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(LineStart(editor, line)), position))};
}

long PositionOf(QsciScintilla* editor, TEditorPlace place)
{
    const int line = std::clamp(place.line, 0, LineCount(editor) - 1);
    const long start = LineStart(editor, line);
    const long end = LineEnd(editor, line);
    const long characters = Send(editor, Sci::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end);
    const long column = std::clamp<long>(place.column, 0, characters);
    return column == characters ? end : Send(editor, Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), column);
}

TEditorPlace CaretPlace(QsciScintilla* editor)
{
    return PlaceOf(editor, Send(editor, Sci::SCI_GETCURRENTPOS));
}

QByteArray LineBytes(QsciScintilla* editor, int line)
{
    return Bytes(editor, LineStart(editor, line), LineEnd(editor, line));
}

void CommentUncomment(QsciScintilla* editor, const TCommentMarkers& markersOf)
{
    const TSelection selection = CurrentSelection(editor);
    const int first = LineOf(editor, selection.start);
    int last = LineOf(editor, selection.end);
    // A selection that ends at column 1 does not take in that line.
    if (!selection.empty() && last > first && selection.end == LineStart(editor, last))
        --last;
    const QList<QByteArray> markers = markersOf(first, last);

    bool uncomment = true;
    for (int line = first; line <= last && uncomment; ++line) {
        const QByteArray text = LineBytes(editor, line);
        uncomment = text.startsWith(markers[line - first]) || IsBlankLine(text);
    }
    RewriteLines(editor, first, last, [&](int line, const QByteArray& text) {
        const QByteArray& marker = markers[line - first];
        if (!uncomment)
            return IsBlankLine(text) ? text : marker + text;
        const qsizetype at = text.indexOf(marker);
        return at < 0 ? text : QByteArray(text).remove(at, marker.size());
    });

    if (selection.empty())
        Select(editor, {selection.caret.line + 1, selection.caret.column}, {selection.caret.line + 1, selection.caret.column});
    else
        Select(editor, selection.anchor, selection.caret);
}

void BlockIndent(QsciScintilla* editor)
{
    const TSelection selection = CurrentSelection(editor);
    const QByteArray indent(std::max(0, int(Send(editor, Sci::SCI_GETTABWIDTH))), ' ');
    RewriteLines(editor, LineOf(editor, selection.start), LineOf(editor, selection.end),
                 [&](int, const QByteArray& text) { return indent + text; });
    Select(editor, selection.anchor, selection.caret);
}

void BlockUnindent(QsciScintilla* editor)
{
    const TSelection selection = CurrentSelection(editor);
    const QByteArray indent(std::max(0, int(Send(editor, Sci::SCI_GETTABWIDTH))), ' ');
    RewriteLines(editor, LineOf(editor, selection.start), LineOf(editor, selection.end),
                 [&](int, const QByteArray& text) {
                     if (!indent.isEmpty() && text.startsWith(indent))
                         return text.mid(indent.size());
                     qsizetype n = 0;
                     while (n < text.size() && IsBlank(text[n]))
                         ++n;
                     return text.mid(n);
                 });
    Select(editor, selection.anchor, selection.caret);
}

void GotoLine(QsciScintilla* editor, int line)
{
    const TEditorPlace target{std::clamp(line - 1, 0, LineCount(editor) - 1), CaretPlace(editor).column};
    Send(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(target.line));
    Send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(PositionOf(editor, target)));
}

void InsertGeneratedCode(QsciScintilla* editor, QString text)
{
    text.remove(QLatin1Char('\n'));
    const QList<QByteArray> lines = text.toUtf8().split('\r');
    const long start = Send(editor, Sci::SCI_GETSELECTIONSTART);
    const long lineStart = LineStart(editor, LineOf(editor, start));
    // Every new line takes the indentation of the line the text starts on (its own leading
    // blanks come on top), so the generated block keeps its shape wherever it goes.
    const QByteArray indent = LeadingSpacesAndTabs(Bytes(editor, lineStart, start) + QByteArray(lines.first()).replace('\b', ""));
    const QByteArray lineBreak = LineBreakBytes(editor);
    QByteArray typed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i > 0) {
            QByteArray lineIndent = indent;
            if (line.startsWith('\b'))
                lineIndent.chop(1);
            typed += lineBreak + lineIndent;
        }
        typed += line.replace('\b', "");
    }
    Send(editor, Sci::SCI_BEGINUNDOACTION);
    Send(editor, Sci::SCI_TARGETFROMSELECTION);
    editor->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(typed.size()), typed.constData());
    Send(editor, Sci::SCI_ENDUNDOACTION);

    // A "<...>" placeholder is selected for the user to fill in.
    const qsizetype open = typed.indexOf('<');
    if (open >= 0) {
        const qsizetype close = typed.indexOf('>', open);
        Send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(start + open), start + (close < 0 ? open : close + 1));
    } else {
        Send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(start + typed.size()));
    }
    Send(editor, Sci::SCI_CHOOSECARETX);
}

void NewLineIndented(QsciScintilla* editor)
{
    Send(editor, Sci::SCI_BEGINUNDOACTION);
    Send(editor, Sci::SCI_NEWLINE);
    const int line = LineOf(editor, Send(editor, Sci::SCI_GETCURRENTPOS));
    const QByteArray indent = line > 0 ? LeadingSpacesAndTabs(LineBytes(editor, line - 1)) : QByteArray();
    if (!indent.isEmpty()) {
        const long start = LineStart(editor, line);
        editor->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(start), indent.constData());
        Send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(start + indent.size()));
    }
    Send(editor, Sci::SCI_ENDUNDOACTION);
}

void EndKey(QsciScintilla* editor, bool extendSelection)
{
    const long caret = Send(editor, Sci::SCI_GETCURRENTPOS);
    const int line = LineOf(editor, caret);
    const long start = LineStart(editor, line);
    const long end = LineEnd(editor, line);
    const QByteArray text = LineBytes(editor, line);
    qsizetype content = text.size();
    while (content > 0 && (text[content - 1] == ' ' || text[content - 1] == '\t'))
        --content;
    const long lastNonBlank = content > 0 ? start + content : end;
    const long target = caret == lastNonBlank ? end : lastNonBlank;
    if (extendSelection)
        Send(editor, Sci::SCI_SETCURRENTPOS, static_cast<unsigned long>(target));
    else
        Send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(target));
    Send(editor, Sci::SCI_SCROLLCARET);
    Send(editor, Sci::SCI_CHOOSECARETX);
}

void MoveCaretToPoint(QsciScintilla* editor, const QPoint& point)
{
    const long position = Send(editor, Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
    const long start = Send(editor, Sci::SCI_GETSELECTIONSTART);
    const long end = Send(editor, Sci::SCI_GETSELECTIONEND);
    if (start != end && position >= start && position <= end)
        return;
    Send(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(position));
}

} // namespace EditorCommands
