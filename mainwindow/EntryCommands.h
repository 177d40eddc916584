#pragma once

#include "editors/EntryDialog.h"
#include "mainwindow/PageTable.h"

#include <QObject>

class ICommandWindow;
class TSectionListView;
struct TPageSection;

// The entry commands of the list pages: New and Edit through the section's dialog, Delete,
// Cut, Copy and Paste through the clipboard as script lines, Move Up and Move Down. Each works
// on the document and then re-reads the page (the moves excepted, which keep the rows).
class TEntryCommands final : public QObject {
    Q_OBJECT
public:
    explicit TEntryCommands(ICommandWindow& window);

    // The entries of the rows shown as selected, in row order.
    TEntryList SelectedEntries(TSectionListView* list);
    void NewEntry(TPageId page, const TPageSection& section);
    void EditEntries(TPageId page);
    void DeleteSelected(bool confirm);
    void CopySelected();
    void CutSelected();
    void Paste();
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(+1); }

private:
    void Move(int step);
    // The page section that shows rows of the given list row.
    const TPageSection* SectionOfRow(TPageId page, TSectionListView* list, int row) const;

    ICommandWindow& FWindow;
};

// Clipboard text with every entry continued over several lines (" \" at the end) joined into one
// line, as the preprocessor reads it.
QString JoinSpanningLines(const QString& text);
