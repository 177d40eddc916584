#pragma once

#include "model/ChangedLines.h"
#include "model/CodeSectionView.h"

#include <QObject>

class QsciScintilla;
class TInnoScript;

// Keeps the [Code] editor showing the document's [Code] lines (see TCodeSectionView) by passing
// line ranges both ways, as the script editor's link does for the whole text: an edit in the
// editor changes exactly the document lines of the [Code] section it stands in, at once, and a
// change of the document replaces only the editor's lines it touched, as one undo step (the
// changes of a batch as one). The editor's lines are the shown lines; a last empty line after a
// final break is none.
class TCodeEditorLink final : public QObject {
    Q_OBJECT
public:
    explicit TCodeEditorLink(QsciScintilla* editor, QObject* parent = nullptr);

    void Attach(TInnoScript* script);
    // The editor takes the shown lines whole and forgets its undo history (a loaded file).
    void Reload();
    // The [Code] lines as the page shows them: always the document's.
    const TCodeSectionView& View() const { return FView; }

Q_SIGNALS:
    // After Reload. (The document's changes are told by the script editor's link, which takes
    // every one of them.)
    void Changed();

private:
    void EditorModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                        int);
    void EditorWillChange(int position, int deletedLength);
    void EditorChanged(int position, int insertedLength);
    void DocumentChanged(int first, int removed, int added);
    void ShowChange(const TCodeSectionView::TChange& change);
    // Makes the editor show the view's lines where they differ (after the view read the
    // sections again during an edit of the editor's own).
    void Resync();
    void BatchEnds();
    void SetEolMode();

    QsciScintilla* FEditor;
    TInnoScript* FScript = nullptr;
    TCodeSectionView FView;
    int FPendingFirst = -1; // the shown lines the editor's change will touch, from its "before" notice
    int FPendingRemoved = 0;
    bool FToEditor = false;
    bool FToDocument = false;
    bool FReloadedMeanwhile = false;
    // The document lines a batch changed, not yet passed on: [first, end) now stand where
    // [first, end - delta) stood.
    TChangedLines FBatch;
    bool FInBatch = false;
    bool FActionOpen = false; // the edit the editor's changes go into until the event loop runs
};
