#pragma once

#include "language/OutlineIndex.h"

#include <QHash>
#include <QList>
#include <QObject>

class ICommandWindow;
class QListWidget;
class QsciScintilla;

// The lists beside the editors: the section headers and the routines of the script page's
// editor, and the routines of the [Code] editor. Clicking an item (or Enter on it) moves the
// caret to its line; Ctrl and a click on a routine's name in the [Code] editor go to its
// declaration. The lists are rebuilt by an idle timer, only after the text changed.
class TSideLists final : public QObject {
    Q_OBJECT
public:
    struct TLists {
        QListWidget* sections;       // beside the script page's editor
        QListWidget* routines;       // beside the script page's editor
        QListWidget* codeRoutines;   // beside the [Code] editor
    };
    TSideLists(ICommandWindow& window, QsciScintilla* codeEditor, const TLists& lists);

    // The text changed: the lists are rebuilt at the next tick.
    void Invalidate() { FRebuildSections = FRebuildFunctions = true; }
    void InvalidateRoutines() { FRebuildFunctions = true; }
    // The idle timer's work: the lists of the active editor.
    void Tick();
    void RebuildSectionList();
    void RebuildRoutineList(QsciScintilla* editor, QListWidget* list);

private:
    // Whether the list shows the editor's outline of that revision.
    bool Filled(QListWidget* list, QsciScintilla* editor, quint64 revision) const;

    // What each list was last filled from.
    struct TFilledFrom {
        QsciScintilla* editor = nullptr;
        quint64 revision = 0;
        int count = 0;
    };

    ICommandWindow& FWindow;
    QsciScintilla* FCodeEditor;
    TLists FLists;
    bool FRebuildFunctions = true;
    bool FRebuildSections = true;
    int FSectionsCaretLine = -1; // the caret line the section list last selected for
    QsciScintilla* FSectionsEditor = nullptr;
    QList<TSectionHeader> FSections; // the headers the section list shows
    QHash<QListWidget*, TFilledFrom> FFilled;
};
