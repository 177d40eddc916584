#pragma once

#include "mainwindow/EditorLines.h"
#include "model/ChangedLines.h"
#include "model/ScriptLines.h"

#include <QObject>

class QsciScintilla;
class TInnoScript;

// Keeps a script editor and the script document equal byte for byte (line breaks included) by
// passing line ranges both ways. An edit in the editor replaces only the document lines it
// touched, so every other line keeps its entry binding; a change of the document replaces only
// the editor's bytes of the changed lines, as one undo step, so the user's undo history survives
// it. The changes of a batch (an edit over many entries) reach the editor as one replacement of
// the lines between the first and the last line they touched, when the batch ends: the editor
// and the views that follow it then do their work once, not once per entry. Scintilla holds UTF-8: every exchange goes by byte positions
// and explicit lengths, so a NUL byte in the text is kept like any other.
//
// Showing a line makes the editor lay out (measure) the whole of it, which for a line of megabytes
// takes seconds, at the first paint and again at each change. A line longer than kMaxEditableLine
// characters is therefore shown in part (its first kMaxEditableLine characters and a note), and
// while the text holds one the editor is read-only (the document still changes it); only then do
// editor and document differ, so nothing of a cut line can reach the document.
class TScriptEditorLink final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEditableLine = editorlines::kLongestShownLine;

    explicit TScriptEditorLink(QsciScintilla* editor, QObject* parent = nullptr);

    // Starts following the document; the editor takes its whole text.
    void Attach(TInnoScript* script);
    bool IsAttached() const { return FScript != nullptr; }

    // The editor takes the whole text, forgets its undo history and types the document's
    // default line break (a loaded file, a new script).
    void Reload();


Q_SIGNALS:
    // After each change passed on, either way, and after Reload: editor and document agree again.
    void Changed();
    // The editor became read-only because of the line (0-based) of that many characters; a line
    // of -1: it is editable again.
    void LongLineLocked(int line, int length);

private:
    void EditorModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                        int);
    void EditorWillChange(int position, int deletedLength);
    void EditorChanged(int position, int insertedLength);
    void DocumentChanged(int first, int removed, int added);
    // Replaces the editor's lines [first, first + editorRemoved) by the document's lines
    // [first, first + added).
    void ReplaceInEditor(int first, int editorRemoved, int added);
    void AddToBatch(int first, int removed, int added);
    // Emits Changed when editor and document agree in lines, takes the whole text when not.
    void CheckLineCount();
    void BatchBegins();
    void BatchEnds();
    void SetEolMode();
    // Locks the editor when one of the lines [first, first + count) is too long to edit; while it
    // is locked, looks at every line and unlocks it when none is.
    void CheckLongLines(int first, int count);

    QsciScintilla* FEditor;
    TInnoScript* FScript = nullptr;
    // The editor's lines a change will touch, as document lines, from its "before" notice.
    int FPendingFirst = -1;
    int FPendingRemoved = 0;
    bool FToEditor = false;   // the editor is taking a document change
    bool FToDocument = false; // the document is taking an editor change
    int FPaused = 0; // a reload of the document is under way
    quint64 FReloadRevision = 0;
    bool FInBatch = false; // the document's changes wait for the batch's end
    bool FLongLineLocked = false;

    // What the document changed in the batch open now, not yet passed to the editor.
    struct TBatchRange {
        TChangedLines lines; // the document lines changed; [first, end - delta) are the editor's
        // Where the caret and the first line in view go, followed through each change as the
        // editor would have moved them had it taken the changes one by one.
        long caretLine = 0;
        long caretColumn = 0;
        bool caretLineReplaced = false;
        long top = 0;
    };
    TBatchRange FBatch;
};
