#include "mainwindow/CodeEditorLink.h"

#include "mainwindow/EditorLines.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "platform/TextFileCodec.h"
#include "widgets/Scintilla.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

using Sci = QsciScintillaBase;
using namespace editorlines;

// The editor's lines [first, end) without their breaks.
QStringList ReadLines(QsciScintilla* editor, long first, long end)
{
    QStringList lines;
    TScriptLine line;
    for (long i = first; i < end && ReadLine(editor, i, line); ++i)
        lines.append(line.text);
    return lines;
}

// Lines that end the editor's text: joined by breaks, and ended by one only when the last is empty
// (an empty last line without one would be no line).
QString LastLines(const QStringList& lines, const QString& eol)
{
    QString text = lines.join(eol);
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += eol;
    return text;
}

QStringList Shown(const QStringList& lines)
{
    QStringList shown = lines;
    for (QString& line : shown)
        if (line.size() > kLongestShownLine)
            line = ShownLine(line);
    return shown;
}

} // namespace

TCodeEditorLink::TCodeEditorLink(QsciScintilla* editor, QObject* parent)
    : QObject(parent)
    , FEditor(editor)
{
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &TCodeEditorLink::EditorModified);
}

void TCodeEditorLink::Attach(TScriptSession* session)
{
    if (FSession)
        return;
    FSession = session;
    connect(session, &TScriptSession::CodeViewChanged, this, [this](const TCodeSectionView::TChange& change) {
        // The editor's own edit shows the lines already.
        if (!FToDocument)
            ShowChange(change);
    });
    connect(session, &TScriptSession::CodeViewReloaded, this, &TCodeEditorLink::Reload);
    connect(&session->Document(), &TInnoScript::OnSaved, this, [this] { Send(FEditor, Sci::SCI_SETSAVEPOINT); });
    Reload();
}

const TCodeSectionView& TCodeEditorLink::View() const
{
    return FSession->CodeView();
}

void TCodeEditorLink::Reload()
{
    if (!FSession)
        return;
    QScopedValueRollback toEditor(FToEditor, true);
    TWritable writable(FEditor, FLongLineLocked);
    const QString text = LastLines(Shown(View().Lines()), LineBreakText(FSession->Document().Script().defaultBreak()));
    const QByteArray bytes = platform::EncodeEditorUtf8(text);
    Send(FEditor, Sci::SCI_CLEARALL);
    FEditor->SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    Send(FEditor, Sci::SCI_EMPTYUNDOBUFFER);
    Send(FEditor, Sci::SCI_SETSAVEPOINT);
    Send(FEditor, Sci::SCI_GOTOPOS, 0);
    CheckLongLines(View().Lines());
    SetEolMode();
    FPendingFirst = -1;
    Q_EMIT Changed();
}

void TCodeEditorLink::SetEolMode()
{
    editorlines::SetEolMode(FEditor, FSession->Document().Script().defaultBreak());
}

void TCodeEditorLink::EditorModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    if (!FSession || FToEditor)
        return;
    DispatchModification(type, position, length, [this](int at, int deleted) { EditorWillChange(at, deleted); },
                         [this](int at, int inserted) { EditorChanged(at, inserted); });
}

void TCodeEditorLink::EditorWillChange(int position, int deletedLength)
{
    const auto [first, last] = TouchedLines(FEditor, position, deletedLength);
    const long shown = TextLineCount(FEditor);
    FPendingFirst = int(std::min(first, shown));
    FPendingRemoved = int(std::max(0L, std::min(last + 1, shown) - FPendingFirst));
}

void TCodeEditorLink::EditorChanged(int position, int insertedLength)
{
    int first = FPendingFirst;
    int removed = FPendingRemoved;
    long end = 0;
    if (first < 0) {
        // No "before" notice: take every line, the unchanged ends are left out by the view.
        first = 0;
        removed = View().Count();
        end = TextLineCount(FEditor);
    } else {
        const long last = Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + insertedLength));
        end = std::min(last + 1, TextLineCount(FEditor));
    }
    FPendingFirst = -1;
    first = std::min(first, View().Count());
    removed = std::min(removed, View().Count() - first);
    const QStringList lines = ReadLines(FEditor, first, end);
    TInnoScript& document = FSession->Document();
    // One action of the user (a paste over a selection is a deletion and an insertion) is one
    // edit of the document, and so one undo step of the script editor.
    if (!FActionOpen) {
        FActionOpen = true;
        document.BeginEdit();
        QMetaObject::invokeMethod(this, [this] {
            FActionOpen = false;
            FSession->Document().EndEdit();
        }, Qt::QueuedConnection);
    }
    bool reloaded = false;
    {
        QScopedValueRollback toDocument(FToDocument, true);
        reloaded = FSession->WriteCode(first, removed, lines);
    }
    // The view read the sections again (a header typed, a section made for the first lines):
    // the editor shows what [Code] holds now.
    // (Scintilla takes no change while it tells of one.)
    if (reloaded)
        QMetaObject::invokeMethod(this, [this] { Resync(); }, Qt::QueuedConnection);
    // No Changed here either: the script editor's link tells of the document's change when the
    // edit ends.
}

void TCodeEditorLink::ShowChange(const TCodeSectionView::TChange& change)
{
    if (change.IsEmpty())
        return;
    QScopedValueRollback toEditor(FToEditor, true);
    TWritable writable(FEditor, FLongLineLocked);
    const QStringList lines = Shown(change.lines);
    const QString eol = LineBreakText(FSession->Document().Script().defaultBreak());
    const long lineCount = LineCount(FEditor);
    const long shown = TextLineCount(FEditor);
    const bool toTheEnd = change.first + change.removed >= shown;
    QString text;
    if (toTheEnd) {
        // After a last line without a break, new lines begin with one.
        if (change.first == shown && shown == lineCount && !lines.isEmpty())
            text += eol;
        text += LastLines(lines, eol);
    } else {
        for (const QString& line : lines)
            text += line + eol;
    }
    const long start = LineStart(FEditor, change.first);
    const long end = toTheEnd ? Send(FEditor, Sci::SCI_GETLENGTH) : LineStart(FEditor, change.first + change.removed);
    const long caret = Send(FEditor, Sci::SCI_GETCURRENTPOS);
    const long caretLine = Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long caretColumn = caret - LineStart(FEditor, caretLine);
    const long top = Send(FEditor, Sci::SCI_GETFIRSTVISIBLELINE);
    ReplaceRange(FEditor, start, end, platform::EncodeEditorUtf8(text));
    CheckLongLines(FLongLineLocked ? View().Lines() : change.lines);
    // The caret stays on its line and column when its line is replaced; the lines in view stay.
    const int added = int(change.lines.size());
    if (caretLine >= change.first && caretLine < change.first + change.removed)
        MoveCaret(FEditor, std::min<long>(caretLine, change.first + std::max(added, 1) - 1), caretColumn);
    if (change.first + change.removed <= top)
        Send(FEditor, Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top + added - change.removed));
    SetEolMode();
    // No Changed: whoever changed the document tells of it (the script editor's link once per
    // keystroke; a second word would double the window's work per character).
}

void TCodeEditorLink::CheckLongLines(const QStringList& lines)
{
    const bool locked = std::any_of(lines.begin(), lines.end(),
                                    [](const QString& line) { return line.size() > kLongestShownLine; });
    if (locked == FLongLineLocked)
        return;
    FLongLineLocked = locked;
    Send(FEditor, Sci::SCI_SETREADONLY, locked ? 1 : 0);
    // The steps taken while locked hold lines shown in part: undone in an editable editor, one
    // would hand the document a cut line.
    if (!locked)
        Send(FEditor, Sci::SCI_EMPTYUNDOBUFFER);
}

void TCodeEditorLink::Resync()
{
    ShowChange(TCodeSectionView::Difference(ReadLines(FEditor, 0, TextLineCount(FEditor)), View().Lines()));
}
