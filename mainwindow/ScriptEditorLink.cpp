#include "mainwindow/ScriptEditorLink.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/EditorLines.h"
#include "widgets/Scintilla.h"
#include "model/InnoScript.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

using Sci = QsciScintillaBase;
using namespace editorlines;

bool SameLine(const TScriptLines& lines, int index, const TScriptLine& line)
{
    return lines.lineBreakAt(index) == line.brk && lines.at(index) == line.text;
}

} // namespace

TScriptEditorLink::TScriptEditorLink(QsciScintilla* editor, QObject* parent)
    : QObject(parent)
    , FEditor(editor)
{
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &TScriptEditorLink::EditorModified);
    // The lines on screen keep their layout while only the caret or the view moves: a long line
    // is measured again only when it changes.
    Send(editor, Sci::SCI_SETLAYOUTCACHE, Sci::SC_CACHE_PAGE);
    // Said once the change or the load that brought the line has ended.
    connect(this, &TScriptEditorLink::LongLineLocked, this, [this](int line, int length) {
        if (line < 0)
            return;
        QTimer::singleShot(0, this, [this, line, length] {
            TMessageBoxes::Current().Information(
                FEditor->window(),
                QStringLiteral("Line %1 is %L2 characters long. Laying out a line this long would keep the editor "
                               "busy for seconds, so the editor shows only the first %L3 characters of such a line "
                               "and is read-only while the script holds one. The pages and dialogs still change the "
                               "script, and saving keeps the whole line as it is.")
                    .arg(line + 1)
                    .arg(length)
                    .arg(kMaxEditableLine));
        });
    });
}

void TScriptEditorLink::Attach(TInnoScript* script)
{
    if (FScript)
        return;
    FScript = script;
    connect(script, &TInnoScript::OnContentsChange, this, &TScriptEditorLink::DocumentChanged);
    connect(script, &TInnoScript::OnEditBegin, this, &TScriptEditorLink::BatchBegins);
    connect(script, &TInnoScript::OnEditEnd, this, &TScriptEditorLink::BatchEnds);
    // A loaded or new text is taken whole, without an undo step, and is the editor's save point;
    // so is a saved one.
    connect(script, &TInnoScript::OnReloadBegin, this, [this] {
        if (FPaused++ == 0)
            FReloadRevision = FScript->TextRevision();
    });
    connect(script, &TInnoScript::OnReloadEnd, this, [this] {
        if (--FPaused == 0 && FScript->TextRevision() != FReloadRevision)
            Reload();
        Send(FEditor, Sci::SCI_SETSAVEPOINT);
    });
    connect(script, &TInnoScript::OnSaved, this, [this] { Send(FEditor, Sci::SCI_SETSAVEPOINT); });
    Reload();
}

void TScriptEditorLink::Reload()
{
    if (!FScript)
        return;
    QScopedValueRollback toEditor(FToEditor, true);
    TWritable writable(FEditor, FLongLineLocked);
    const QByteArray bytes = LinesUtf8(FScript->Script(), 0, FScript->Script().count(), kMaxEditableLine);
    Send(FEditor, Sci::SCI_CLEARALL);
    FEditor->SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    Send(FEditor, Sci::SCI_EMPTYUNDOBUFFER);
    Send(FEditor, Sci::SCI_GOTOPOS, 0);
    SetEolMode();
    FPendingFirst = -1;
    FBatch = TBatchRange{};
    CheckLongLines(0, FScript->Script().count());
    Q_EMIT Changed();
}

void TScriptEditorLink::CheckLongLines(int first, int count)
{
    const TScriptLines& lines = FScript->Script();
    if (FLongLineLocked) {
        first = 0;
        count = lines.count();
    }
    int found = -1;
    for (int i = first; i < first + count && found < 0; ++i)
        if (lines.at(i).size() > kMaxEditableLine)
            found = i;
    if ((found >= 0) == FLongLineLocked)
        return;
    FLongLineLocked = found >= 0;
    Send(FEditor, Sci::SCI_SETREADONLY, FLongLineLocked ? 1 : 0);
    // The steps taken while locked hold lines shown in part: undone in an editable editor, one
    // would hand the document a cut line.
    if (!FLongLineLocked)
        Send(FEditor, Sci::SCI_EMPTYUNDOBUFFER);
    Q_EMIT LongLineLocked(found, found >= 0 ? int(lines.at(found).size()) : 0);
}

void TScriptEditorLink::SetEolMode()
{
    editorlines::SetEolMode(FEditor, FScript->Script().defaultBreak());
}

void TScriptEditorLink::EditorModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    if (!FScript || FToEditor)
        return;
    DispatchModification(type, position, length, [this](int at, int deleted) { EditorWillChange(at, deleted); },
                         [this](int at, int inserted) { EditorChanged(at, inserted); });
}

void TScriptEditorLink::EditorWillChange(int position, int deletedLength)
{
    const auto [first, last] = TouchedLines(FEditor, position, deletedLength);
    const int count = FScript->Script().count();
    FPendingFirst = int(std::min<long>(first, count));
    FPendingRemoved = std::max(0, int(std::min<long>(last + 1, count)) - FPendingFirst);
}

void TScriptEditorLink::EditorChanged(int position, int insertedLength)
{
    const TScriptLines& lines = FScript->Script();
    long last = Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position + insertedLength));
    int first = FPendingFirst;
    int removed = FPendingRemoved;
    if (first < 0) {
        // No "before" notice: take every line, the unchanged ends are left out below.
        first = 0;
        removed = lines.count();
        last = LineCount(FEditor) - 1;
    }
    FPendingFirst = -1;

    TScriptLineList added;
    TScriptLine line;
    for (long i = first; i <= last && ReadLine(FEditor, i, line); ++i)
        added.append(line);

    // Lines that came out as they were keep their binding.
    int prefix = 0;
    while (prefix < removed && prefix < added.size() && SameLine(lines, first + prefix, added[prefix]))
        ++prefix;
    int suffix = 0;
    while (suffix < removed - prefix && suffix < added.size() - prefix
           && SameLine(lines, first + removed - 1 - suffix, added[added.size() - 1 - suffix]))
        ++suffix;
    if (prefix == removed && prefix == added.size())
        return;
    {
        QScopedValueRollback toDocument(FToDocument, true);
        FScript->ReplaceLines(first + prefix, removed - prefix - suffix,
                              added.mid(prefix, added.size() - prefix - suffix));
    }
    CheckLongLines(first + prefix, int(added.size()) - prefix - suffix);
    Q_EMIT Changed();
}

void TScriptEditorLink::DocumentChanged(int first, int removed, int added)
{
    if (FToDocument || FPaused > 0)
        return;
    if (FInBatch) {
        AddToBatch(first, removed, added);
        return;
    }
    const long top = Send(FEditor, Sci::SCI_GETFIRSTVISIBLELINE);
    const long caret = Send(FEditor, Sci::SCI_GETCURRENTPOS);
    const long caretLine = Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long caretColumn = caret - LineStart(FEditor, caretLine);
    ReplaceInEditor(first, removed, added);
    // The caret stays on its line and column when its line is replaced; elsewhere the editor
    // moved it with the text. The lines in view stay in view.
    if (caretLine >= first && caretLine < first + removed)
        MoveCaret(FEditor, std::min<long>(caretLine, first + std::max(added, 1) - 1), caretColumn);
    if (first + removed <= top)
        Send(FEditor, Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top + added - removed));
    CheckLineCount();
}

void TScriptEditorLink::ReplaceInEditor(int first, int editorRemoved, int added)
{
    QScopedValueRollback toEditor(FToEditor, true);
    TWritable writable(FEditor, FLongLineLocked);
    const QByteArray bytes = LinesUtf8(FScript->Script(), first, added, kMaxEditableLine);
    const long start = LineStart(FEditor, first);
    const long end = LineStart(FEditor, first + editorRemoved);
    ReplaceRange(FEditor, start, end, bytes);
    CheckLongLines(first, added);
}

void TScriptEditorLink::CheckLineCount()
{
    // The document counts lines as the editor does (it never holds a lone CR line before an
    // empty LF line). Should the counts ever differ, take the whole text again rather than pass
    // later changes to the wrong lines.
    const TScriptLines& lines = FScript->Script();
    const int count = lines.count();
    const bool finalBreak = count > 0 && lines.lineBreakAt(count - 1) != TLineBreak::None;
    if (LineCount(FEditor) != count + (finalBreak || count == 0 ? 1 : 0)) {
        Reload();
        return;
    }
    SetEolMode();
    Q_EMIT Changed();
}

void TScriptEditorLink::AddToBatch(int first, int removed, int added)
{
    TBatchRange& batch = FBatch;
    if (batch.lines.IsEmpty()) {
        const long caret = Send(FEditor, Sci::SCI_GETCURRENTPOS);
        batch.caretLine = Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        batch.caretColumn = caret - LineStart(FEditor, batch.caretLine);
        batch.caretLineReplaced = false;
        batch.top = Send(FEditor, Sci::SCI_GETFIRSTVISIBLELINE);
    }
    batch.lines.Add(first, removed, added);
    if (batch.caretLine >= first + removed) {
        batch.caretLine += added - removed;
    } else if (batch.caretLine >= first) {
        batch.caretLine = std::min<long>(batch.caretLine, first + std::max(added, 1) - 1);
        batch.caretLineReplaced = true;
    }
    if (first + removed <= batch.top)
        batch.top += added - removed;
}

void TScriptEditorLink::BatchBegins()
{
    // The batch's changes reach the editor as one replacement, one undo step, when it ends; a
    // batch that changed nothing (a reader's) leaves the editor's undo history alone.
    if (FPaused > 0 || FInBatch)
        return;
    FInBatch = true;
}

void TScriptEditorLink::BatchEnds()
{
    if (!FInBatch)
        return;
    FInBatch = false;
    const TBatchRange batch = std::exchange(FBatch, TBatchRange{});
    if (!batch.lines.IsEmpty()) {
        ReplaceInEditor(batch.lines.first, batch.lines.Removed(), batch.lines.Added());
        // One replacement put a caret anywhere inside it at its start: back to where the changes
        // one by one would have left it.
        if (batch.caretLineReplaced || (batch.caretLine >= batch.lines.first && batch.caretLine < batch.lines.end))
            MoveCaret(FEditor, batch.caretLine, batch.caretColumn);
        Send(FEditor, Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(batch.top));
        CheckLineCount();
    }
}
