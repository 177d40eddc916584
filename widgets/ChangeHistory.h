#pragma once

#include <QObject>

#include <functional>

class QsciScintilla;

// Marks in a narrow margin the lines changed since the text was loaded: an orange bar for a
// change not yet saved, a green one for a change saved since. Kept from the editor's own notices
// of each change (one line's mark per keystroke), so it costs nothing while nothing changes.
// Scintilla moves the marks with their lines. A save turns the unsaved marks into saved ones; an
// undo back to the save point takes the unsaved ones away.
class TChangeHistory final : public QObject {
    Q_OBJECT
public:
    static constexpr int kUnsavedMarker = 21;
    static constexpr int kSavedMarker = 22;
    static constexpr int kMargin = 3;

    // Owned by the editor.
    explicit TChangeHistory(QsciScintilla* editor);
    // The editor's history, made when first asked for.
    static TChangeHistory* Of(QsciScintilla* editor);

    // Off: no marks, no margin, nothing followed.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return FEnabled; }

    // The text was loaded (or taken whole again): nothing is changed.
    void Reset();
    // The text was saved: what was unsaved is saved now.
    void Saved();
    // Takes the marks of another editor that shows the same lines in another order: lines maps
    // each line of the other editor to this editor's line (-1: not shown here).
    void CopyFrom(QsciScintilla* other, const std::function<int(int)>& lines);

    bool IsUnsaved(int line) const;
    bool IsSaved(int line) const;

private:
    void Modified(int position, int type, const char* text, int length, int linesAdded);
    void SavePointReached();
    // Before a deletion that removes whole lines.
    void DropMarksOfRemovedLines(int position, int length);
    // After that deletion: the joined line holds its own marks again, not those of the lines
    // joined to it.
    void RestoreJoinedLine(long line);
    void Mark(int first, int last);

    QsciScintilla* FEditor;
    bool FEnabled = true;
    bool FSavedMeanwhile = false; // a save came after the save point was reached
    long FJoinedLine = -1;        // the line a deletion under way joins lines to, marked only here
    long FJoinedMarks = 0;        // and its marks before
};
