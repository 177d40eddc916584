#pragma once

#include "language/OutlineIndex.h"

#include <QObject>

class QsciScintilla;

// The section headers and routine declarations of one editor's text, kept from the editor's own
// change notices: an edit marks the lines it touched, and asking for the lists reads only those
// (and the lines after them whose comment state changed), so the lists of a 100,000-line script
// cost the size of the edits since the last time, not of the text.
class TEditorOutline final : public QObject {
    Q_OBJECT
public:
    // The editor's outline, made on first use; it lives as long as the editor.
    static TEditorOutline* Of(QsciScintilla* editor, TOutlineIndex::TMode mode);

    // Equal revisions give equal lists (see TOutlineIndex::Revision).
    quint64 Revision();
    QList<TSectionHeader> Sections();
    QList<TCodeRoutine> Routines(bool functions, bool procedures);

private:
    TEditorOutline(QsciScintilla* editor, TOutlineIndex::TMode mode);
    void Modified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int, int);
    void Update();

    QsciScintilla* FEditor;
    TOutlineIndex FIndex;
};
