#include "mainwindow/ListPages.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/SectionList.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

TListPages::TListPages(ICommandWindow& window, QMenu* rowMenu, std::function<void()> showScriptTab)
    : QObject(window.Widget())
    , FWindow(window)
    , FRowMenu(rowMenu)
    , FShowScriptTab(std::move(showScriptTab))
{
}

TSectionListView* TListPages::MakeList(TPageId page)
{
    while (FLists.size() <= int(page))
        FLists.append(nullptr);
    const TPageDescription& description = PageDescription(page);
    if (!description.IsListPage())
        return nullptr;
    const QList<TListColumn>& columns = description.columns;
    auto* rows = new TSectionRowsModel(columns, [this](TRowKind kind, const TInnoSectionListItem& entry) {
        return RowIcon(int(kind), entry);
    }, this);
    auto* list = new TSectionListView(PageInfo(page).listName, description.multiSelect, rows, nullptr);
    list->SetColumnWidths(columns);
    if (page != TPageId::pageCustomMessages) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            FWindow.UpdateCommandStates();
            FRowMenu->popup(list->viewport()->mapToGlobal(pos));
        });
    } else {
        list->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(list, &TSectionListView::Clicked, this, [this, list] { RunGuarded(FWindow.Widget(), [&] { Clicked(list); }); });
    // A double click runs the page's Edit command.
    connect(list, &QAbstractItemView::doubleClicked, this, [this, page] {
        (FWindow.Actions()->*PageDescription(page).editCommand)->trigger();
    });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FWindow.UpdateCommandStates(); });
    // Whatever changes the selection (mouse, keys, Select All, a refresh, a move), the commands
    // and their states read the selection the view shows.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list](const QItemSelection& selected, const QItemSelection& deselected) {
                SyncSelectedFlags(list, selected, deselected);
                FWindow.UpdateCommandStates();
            });
    FLists[int(page)] = list;
    return list;
}

void TListPages::Fill(TPageId page)
{
    TSectionListView* list = List(page);
    TSectionRowsModel* rows = list->Rows();
    const QList<TRowSource> sources = RowSources(page, FWindow.Session().Document());
    const bool reading = std::any_of(sources.begin(), sources.end(), [](const TRowSource& source) { return source.list->IsTouched(); });
    // An edit that changed entries in their lines (an entry dialog's OK over thousands of rows)
    // leaves the rows as they are: the view keeps its selection and scroll without a reset.
    if (!reading && rows->ShowsRowsOf(sources)) {
        rows->EntriesChanged();
        FWindow.UpdateCommandStates();
        return;
    }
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
    FWindow.UpdateCommandStates();
}

void TListPages::PlaceCaretAtList(TPageId page)
{
    TSectionListView* list = List(page);
    if (!list || list->Rows()->rowCount() == 0)
        return;
    int row = 0;
    if (page == TPageId::pageFiles && list->Rows()->FirstRowOfKind(TRowKind::File) >= 0)
        row = list->Rows()->FirstRowOfKind(TRowKind::File);
    // The 0-based index taken as a 1-based number: the line above the entry, usually its header.
    const int line = std::max(0, FWindow.Session().Document().LineFromScriptObj(list->Rows()->EntryAt(row)) - 1);
    PlaceScriptCaret(line, line - 3);
}

QIcon TListPages::RowIcon(int kind, const TInnoSectionListItem& entry)
{
    const auto rowKind = TRowKind(kind);
    if (rowKind == TRowKind::Dir)
        return FIconIndexes.Picture(0);
    if (rowKind == TRowKind::File)
        return FIconIndexes.Picture(
            FIconIndexes.IconIndexFor(static_cast<const TInnoScriptFile&>(entry), FWindow.Session().Document()));
    return QApplication::style()->standardIcon(RowPicture(rowKind));
}

void TListPages::ApplyFontSize(int preferred)
{
    const int size = preferred > 0 ? preferred : 8;
    for (TSectionListView* list : FLists)
        if (list)
            list->SetFontSize(size);
}

void TListPages::ClearRows()
{
    for (TSectionListView* list : FLists)
        if (list)
            list->Rows()->ClearRows();
}

void TListPages::SyncSelectedFlags(TSectionListView* list, const QItemSelection& selected,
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

void TListPages::Clicked(TSectionListView* list)
{
    const QList<int> selected = list->SelectedRows();
    if (!selected.isEmpty()) {
        const int line = list->Rows()->EntryAt(selected.first())->Line();
        PlaceScriptCaret(line, line - 11);
    }
    FWindow.UpdateCommandStates();
}

void TListPages::PlaceScriptCaret(int line, int topLine)
{
    // The script's editor, also while an include's tab is selected: a list page leaves the tab.
    FScriptEditor->setCursorPosition(line, 0);
    FScriptEditor->setFirstVisibleLine(std::max(0, topLine));
}

void TListPages::FindInScript(TPageId page)
{
    TSectionListView* list = List(page);
    if (!list)
        return;
    // The focused row when it is selected, else the first selected one.
    const QList<int> selected = list->SelectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.contains(list->FocusedRow()) ? list->FocusedRow() : selected.first();
    const int line = list->Rows()->EntryAt(row)->Line();
    FWindow.SelectPage(TPageId::pageScript);
    FShowScriptTab();
    PlaceScriptCaret(line, line - 11);
}
