#pragma once

#include <QObject>

class QsciScintilla;

// Marks the other occurrences of the selected word in the lines on screen (an indicator under the
// text), as the selection changes and the view scrolls. Only the lines in view are searched, so a
// long script costs no more than a short one; a selection that is not one whole word marks nothing.
class TOccurrenceMarks final : public QObject {
    Q_OBJECT
public:
    static constexpr int kIndicator = 10;

    // Owned by the editor.
    explicit TOccurrenceMarks(QsciScintilla* editor);

    // The marks of the editor, made when first asked for.
    static TOccurrenceMarks* Of(QsciScintilla* editor);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return FEnabled; }
    // The number of occurrences marked now (the selection itself left out).
    int MarkedCount() const { return FMarked; }

private:
    void Update();
    void Clear();

    QsciScintilla* FEditor;
    bool FEnabled = true;
    int FMarked = 0;
};
