#pragma once

#include "model/CodeSectionView.h"

#include <QObject>

class QsciScintilla;
class TScriptSession;

// Keeps the [Code] editor showing the session's [Code] view by passing line ranges both ways, as
// the script editor's link does for the whole text: an edit in the editor changes exactly the
// document lines of the [Code] section it stands in, at once, and a change of the view replaces
// only the editor's lines it touched, as one undo step. The editor's lines are the shown lines; a
// last empty line after a final break is none. A line too long to lay out is shown in part (see
// editorlines::kLongestShownLine), and the editor is read-only while it shows one: only then do
// editor and view differ.
class TCodeEditorLink final : public QObject {
    Q_OBJECT
public:
    explicit TCodeEditorLink(QsciScintilla* editor, QObject* parent = nullptr);

    void Attach(TScriptSession* session);
    // The editor takes the shown lines whole and forgets its undo history (a loaded file).
    void Reload();

Q_SIGNALS:
    // After Reload. (The document's changes are told by the script editor's link, which takes
    // every one of them.)
    void Changed();

private:
    void EditorModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                        int);
    void EditorWillChange(int position, int deletedLength);
    void EditorChanged(int position, int insertedLength);
    void ShowChange(const TCodeSectionView::TChange& change);
    // Makes the editor show the view's lines where they differ (after the view read the
    // sections again during an edit of the editor's own).
    void Resync();
    // Locks the editor when one of the lines (the changed ones, or all while it is locked) is shown
    // in part, unlocks it when none is.
    void CheckLongLines(const QStringList& lines);
    void SetEolMode();
    const TCodeSectionView& View() const;

    QsciScintilla* FEditor;
    TScriptSession* FSession = nullptr;
    int FPendingFirst = -1; // the shown lines the editor's change will touch, from its "before" notice
    int FPendingRemoved = 0;
    bool FToEditor = false;
    bool FToDocument = false;
    bool FLongLineLocked = false;
    bool FActionOpen = false; // the edit the editor's changes go into until the event loop runs
};
