#include "mainwindow/MainWindow.h"

#include "preferences/InnoPreferences.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "model/SectionList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include "widgets/Scintilla.h"

TNavEntry* TfrmMain::NavigationEntry(TPageId page) const
{
    return FBevelButtons.value(int(page));
}

TSectionListView* TfrmMain::PageList(TPageId page) const
{
    return FLists.value(int(page));
}

TSectionListView* TfrmMain::ActivePageList() const
{
    return PageList(FActivePage);
}

void TfrmMain::SelectNavigationEntry(TNavEntry* entry)
{
    if (!entry)
        return;
    pnlNavBar->Select(entry);
    TPageId page;
    if (!PageOfTag(entry->Tag(), page))
        return;
    ShowPage(page);
}

void TfrmMain::ShowPage(TPageId page)
{
    FActivePage = page;
    PageControl->setCurrentIndex(int(page));
    if (page == TPageId::pageScript)
        PostFocusEditor(ActiveSynEdit());
    if (page == TPageId::pageCode) {
        PostFocusEditor(SynEditPascal);
        FRebuildFunctions = true;
    }
    RefreshPage(page);
    UpdateUndoRedoStates();
}

void TfrmMain::RefreshPage(TPageId page)
{
    UpdateCaption();
    if (page == TPageId::pageScript || page == TPageId::pageCode)
        UpdateUndoRedoStates(); // the editors follow the document by themselves
    else
        FillListPage(page);
    PostCommandStates();
    QMetaObject::invokeMethod(this, [this] { RebuildPageMenus(); }, Qt::QueuedConnection);

    // Leave the script editor's caret where the list starts, for when the user switches to it.
    TSectionListView* list = PageList(FActivePage);
    if (!list || list->Rows()->rowCount() == 0)
        return;
    int row = 0;
    if (FActivePage == TPageId::pageFiles && list->Rows()->FirstRowOfKind(TRowKind::File) >= 0)
        row = list->Rows()->FirstRowOfKind(TRowKind::File);
    // The 0-based index taken as a 1-based number: the line above the entry, usually its header.
    const int line = std::max(0, FScript->LineFromScriptObj(list->Rows()->EntryAt(row)) - 1);
    PlaceScriptCaret(line, line - 3);
}

void TfrmMain::FillListPage(TPageId page)
{
    TSectionListView* list = PageList(page);
    TSectionRowsModel* rows = list->Rows();
    // Where a row stood: its section list, that list's reading, and its index there. A row of a
    // list that was not read again shows the same entry afterwards.
    struct Place {
        TInnoSectionList* list = nullptr;
        int reading = 0;
        int index = -1;
        int row = -1;
    };
    const auto placeOf = [rows](int row) {
        const auto [source, index] = rows->SourceOf(row);
        return Place{source, source ? source->ReadCount() : 0, index, source ? row : -1};
    };
    const int countBefore = rows->rowCount();
    const Place focused = placeOf(list->FocusedRow());
    QList<Place> selected;
    for (int row : list->SelectedRows())
        selected.append(placeOf(row));
    const Place top = placeOf(list->rowAt(0));
    const int scroll = list->verticalScrollBar()->value();

    // Only the sections a change touched are read again.
    const QList<TRowSource> sources = RowSources(page, *FScript);
    bool reading = false;
    for (const TRowSource& source : sources)
        reading = reading || source.list->IsTouched();
    if (reading) {
        rows->ClearRows(); // the view asks nothing of entries being replaced
        for (const TRowSource& source : sources)
            source.list->RefreshIfTouched();
        if (page == TPageId::pageFiles)
            FIconIndexes.Clear();
    }
    rows->SetSources(sources);

    // The rows shown as selected stay what the commands act on: the same entries where their
    // list was not read again; in a list read again, the same rows when the page kept its
    // length (an edit, coming back to the page), else the focused row's place.
    const int count = rows->rowCount();
    const bool sameLength = count == countBefore;
    const auto rowAfter = [rows, sameLength](const Place& place) {
        if (place.row < 0)
            return -1;
        if (place.list->ReadCount() == place.reading)
            return rows->RowOf(place.list, place.index);
        return sameLength ? place.row : -1;
    };
    int current = rowAfter(focused);
    if (current < 0 && focused.row >= 0 && count > 0)
        current = std::min(focused.row, count - 1);
    QList<int> keep;
    for (const Place& place : selected)
        if (const int row = rowAfter(place); row >= 0)
            keep.append(row);
    if (!sameLength && current >= 0 && rowAfter(focused) < 0)
        keep.append(current);
    list->SetSelectedRows(keep, current);
    // The rows in view stay in view where they were.
    if (const int topAfter = rowAfter(top); topAfter >= 0)
        list->RestoreScroll(scroll, topAfter - top.row);
    UpdateCommandStates();
}

QIcon TfrmMain::RowIcon(int kind, const TInnoSectionListItem& entry)
{
    const auto rowKind = TRowKind(kind);
    if (rowKind == TRowKind::Dir)
        return FIconIndexes.Picture(0);
    if (rowKind == TRowKind::File)
        return FIconIndexes.Picture(FIconIndexes.IconIndexFor(static_cast<const TInnoScriptFile&>(entry), *FScript));
    return QApplication::style()->standardIcon(RowPicture(rowKind));
}

void TfrmMain::ApplyListFontSize()
{
    const int size = FPreferences->ListViewFontSize() > 0 ? FPreferences->ListViewFontSize() : 8;
    for (TSectionListView* list : FLists) {
        if (list)
            list->SetFontSize(size);
    }
}

void TfrmMain::SyncSelectedFlags(TSectionListView* list, const QItemSelection& selected,
                                 const QItemSelection& deselected)
{
    TSectionRowsModel* rows = list->Rows();
    const auto mark = [rows](const QItemSelection& ranges, bool state) {
        for (const QItemSelectionRange& range : ranges)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (TInnoSectionListItem* entry = rows->EntryAt(row))
                    entry->SetSelected(state);
    };
    mark(deselected, false);
    mark(selected, true);
}

void TfrmMain::ListClicked(TSectionListView* list)
{
    const QList<int> selected = list->SelectedRows();
    if (!selected.isEmpty()) {
        const int first = selected.first();
        const int line = list->Rows()->EntryAt(first)->Line();
        PlaceScriptCaret(line, line - 11);
    }
    UpdateCommandStates();
}

void TfrmMain::PlaceScriptCaret(int line, int topLine)
{
    // The script's editor, also while an include's tab is selected: a list page leaves the tab.
    SynEditInno->setCursorPosition(line, 0);
    SynEditInno->setFirstVisibleLine(std::max(0, topLine));
}

void TfrmMain::FindInScript()
{
    TSectionListView* list = ActivePageList();
    if (!list)
        return;
    // The focused row when it is selected, else the first selected one.
    const QList<int> selected = list->SelectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.contains(list->FocusedRow()) ? list->FocusedRow() : selected.first();
    const int line = list->Rows()->EntryAt(row)->Line();
    SelectNavigationEntry(FBevelButtons.first());
    ShowDocumentTab();
    PlaceScriptCaret(line, line - 11);
}
