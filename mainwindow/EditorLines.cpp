#include "mainwindow/EditorLines.h"

#include "widgets/Scintilla.h"
#include "platform/TextFileCodec.h"

#include <QStringEncoder>

#include <algorithm>

namespace editorlines {

using Sci = QsciScintillaBase;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam, long lParam)
{
    return editor->SendScintilla(message, wParam, lParam);
}

QStringView ShownPart(const QString& line, qsizetype longest)
{
    if (longest < 0 || line.size() <= longest)
        return line;
    if (longest > 0 && line.at(longest - 1).isHighSurrogate())
        --longest;
    return QStringView(line).left(longest);
}

QString CutLineNote(qsizetype hidden)
{
    return QStringLiteral(" ... [%L1 more characters of this line are in the file but not shown here]").arg(hidden);
}

QString ShownLine(const QString& line)
{
    const QStringView shown = ShownPart(line, kLongestShownLine);
    return shown.size() == line.size() ? line : shown.toString() + CutLineNote(line.size() - shown.size());
}

QByteArray LinesUtf8(const TScriptLines& lines, int first, int count, qsizetype longest)
{
    // The note after a line shown in part; a null string (nothing) after a whole one.
    const auto noteOf = [](const QString& line, QStringView shown) {
        return shown.size() < line.size() ? CutLineNote(line.size() - shown.size()) : QString();
    };
    qsizetype units = 0;
    bool ascii = true;
    for (int i = first; i < first + count; ++i) {
        const QString& line = lines.at(i);
        const QStringView shown = ShownPart(line, longest);
        const QString note = noteOf(line, shown); // its number is written the user's way
        units += shown.size() + note.size() + 2;
        ascii = ascii && QtPrivate::isAscii(shown) && QtPrivate::isAscii(note);
    }
    // An edit of many entries hands the editor megabytes: plain ASCII goes straight into one
    // buffer. Other text may hold lone surrogates, which only the editor codec keeps as they are.
    if (!ascii) {
        QString text;
        text.reserve(units);
        for (int i = first; i < first + count; ++i) {
            const QStringView shown = ShownPart(lines.at(i), longest);
            text += shown;
            text += noteOf(lines.at(i), shown);
            text += LineBreakText(lines.lineBreakAt(i));
        }
        return platform::EncodeEditorUtf8(text);
    }
    // ASCII takes one byte a character: the buffer is exactly as large as the text.
    QByteArray bytes(units, Qt::Uninitialized);
    char* at = bytes.data();
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto put = [&at, &utf8](QStringView text) { at = utf8.appendToBuffer(at, text); };
    for (int i = first; i < first + count; ++i) {
        const QStringView shown = ShownPart(lines.at(i), longest);
        put(shown);
        put(noteOf(lines.at(i), shown));
        const QLatin1String brk = LineBreakText(lines.lineBreakAt(i));
        at = std::copy(brk.begin(), brk.end(), at);
    }
    bytes.truncate(at - bytes.data());
    return bytes;
}

long LineCount(QsciScintilla* editor)
{
    return Send(editor, Sci::SCI_GETLINECOUNT);
}

long LineStart(QsciScintilla* editor, long line)
{
    if (line >= LineCount(editor))
        return Send(editor, Sci::SCI_GETLENGTH);
    return Send(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

bool ReadLine(QsciScintilla* editor, long line, TScriptLine& result)
{
    const long length = Send(editor, Sci::SCI_LINELENGTH, static_cast<unsigned long>(line));
    if (length == 0)
        return false;
    QByteArray bytes(length, Qt::Uninitialized);
    editor->SendScintilla(Sci::SCI_GETLINE, static_cast<unsigned long>(line), static_cast<void*>(bytes.data()));
    TLineBreak brk = TLineBreak::None;
    if (bytes.endsWith("\r\n")) {
        brk = TLineBreak::CrLf;
        bytes.chop(2);
    } else if (bytes.endsWith('\n')) {
        brk = TLineBreak::Lf;
        bytes.chop(1);
    } else if (bytes.endsWith('\r')) {
        brk = TLineBreak::Cr;
        bytes.chop(1);
    }
    result = TScriptLine{platform::DecodeEditorUtf8(bytes), brk};
    return true;
}

long TextLineCount(QsciScintilla* editor)
{
    const long count = LineCount(editor);
    return Send(editor, Sci::SCI_LINELENGTH, static_cast<unsigned long>(count - 1)) == 0 ? count - 1 : count;
}

void MoveCaret(QsciScintilla* editor, long line, long column)
{
    const long lineStart = LineStart(editor, line);
    const long lineEnd = Send(editor, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    Send(editor, Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(std::min(lineStart + column, lineEnd)));
}

std::pair<long, long> TouchedLines(QsciScintilla* editor, int position, int length)
{
    long first = Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    if (first > 0 && LineStart(editor, first) == position)
        --first;
    return {first, Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + length))};
}

void DispatchModification(int type, int position, int length, const std::function<void(int, int)>& willChange,
                          const std::function<void(int, int)>& changed)
{
    if (type & Sci::SC_MOD_BEFOREINSERT)
        willChange(position, 0);
    else if (type & Sci::SC_MOD_BEFOREDELETE)
        willChange(position, length);
    else if (type & Sci::SC_MOD_INSERTTEXT)
        changed(position, length);
    else if (type & Sci::SC_MOD_DELETETEXT)
        changed(position, 0);
}

void SetEolMode(QsciScintilla* editor, TLineBreak brk)
{
    int mode = Sci::SC_EOL_CRLF;
    if (brk == TLineBreak::Lf)
        mode = Sci::SC_EOL_LF;
    else if (brk == TLineBreak::Cr)
        mode = Sci::SC_EOL_CR;
    Send(editor, Sci::SCI_SETEOLMODE, static_cast<unsigned long>(mode));
}

namespace {

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void ReplaceRange(QsciScintilla* editor, long start, long end, const QByteArray& bytes)
{
    // Only the bytes that differ are replaced, cut at whole characters and never between a CR
    // and its LF: a line whose text stays keeps its marks (bookmarks, change marks, folds) and
    // Scintilla lays out and styles no more than the change.
    const long oldLength = end - start;
    const auto* old = reinterpret_cast<const char*>(
        Send(editor, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), oldLength));
    const char* fresh = bytes.constData();
    const long newLength = bytes.size();
    long prefix = 0;
    long suffix = 0;
    if (old) {
        const long shorter = std::min(oldLength, newLength);
        while (prefix < shorter && old[prefix] == fresh[prefix])
            ++prefix;
        while (prefix > 0
               && ((prefix < oldLength && isContinuationByte(old[prefix]))
                   || (prefix < newLength && isContinuationByte(fresh[prefix])) || old[prefix - 1] == '\r'))
            --prefix;
        while (suffix < shorter - prefix && old[oldLength - 1 - suffix] == fresh[newLength - 1 - suffix])
            ++suffix;
        while (suffix > 0
               && (isContinuationByte(old[oldLength - suffix])
                   || (old[oldLength - suffix] == '\n'
                       && ((oldLength - suffix > 0 && old[oldLength - suffix - 1] == '\r')
                           || (newLength - suffix > 0 && fresh[newLength - suffix - 1] == '\r')))))
            --suffix;
        if (prefix == oldLength && prefix == newLength)
            return;
    }
    Send(editor, Sci::SCI_BEGINUNDOACTION);
    Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start + prefix), end - suffix);
    editor->SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(newLength - prefix - suffix), fresh + prefix);
    Send(editor, Sci::SCI_ENDUNDOACTION);
}

TWritable::TWritable(QsciScintilla* editor, const bool& locked)
    : FEditor(editor)
    , FLocked(locked)
{
    Send(FEditor, Sci::SCI_SETREADONLY, 0);
}

TWritable::~TWritable()
{
    Send(FEditor, Sci::SCI_SETREADONLY, FLocked ? 1 : 0);
}

} // namespace editorlines
