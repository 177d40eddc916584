#include "mainwindow/SectionListView.h"

#include "model/SectionList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <functional>

TSectionRowsModel::TSectionRowsModel(QList<TListColumn> columns, IconOf iconOf, QObject* parent)
    : QAbstractTableModel(parent)
    , FColumns(std::move(columns))
    , FIconOf(std::move(iconOf))
{
}

void TSectionRowsModel::SetSources(const QList<TRowSource>& sources)
{
    beginResetModel();
    FSources = sources;
    FStarts.clear();
    FRowCount = 0;
    for (const TRowSource& source : FSources) {
        FStarts.append(FRowCount);
        FRowCount += source.list->Count();
    }
    endResetModel();
}

bool TSectionRowsModel::ShowsRowsOf(const QList<TRowSource>& sources) const
{
    if (sources.size() != FSources.size())
        return false;
    int start = 0;
    for (qsizetype s = 0; s < sources.size(); ++s) {
        if (sources[s].list != FSources[s].list || sources[s].kind != FSources[s].kind || FStarts[s] != start)
            return false;
        start += sources[s].list->Count();
    }
    return start == FRowCount;
}

void TSectionRowsModel::EntriesChanged()
{
    if (FRowCount > 0)
        Q_EMIT dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
}

void TSectionRowsModel::ClearRows()
{
    SetSources({});
}

std::pair<int, int> TSectionRowsModel::Locate(int row) const
{
    for (int s = int(FSources.size()) - 1; s >= 0; --s) {
        if (row >= FStarts[s])
            return {s, row - FStarts[s]};
    }
    return {-1, -1};
}

TInnoSectionListItem* TSectionRowsModel::EntryAt(int row) const
{
    if (row < 0 || row >= FRowCount)
        return nullptr;
    const auto [source, index] = Locate(row);
    return FSources[source].list->Items(index);
}

TRowKind TSectionRowsModel::KindAt(int row) const
{
    return FSources[Locate(row).first].kind;
}

int TSectionRowsModel::RowOfLine(int line) const
{
    for (int row = 0; row < FRowCount; ++row)
        if (EntryAt(row)->Line() == line)
            return row;
    return -1;
}

int TSectionRowsModel::FirstRowOfKind(TRowKind kind) const
{
    for (int s = 0; s < FSources.size(); ++s) {
        if (FSources[s].kind == kind && FSources[s].list->Count() > 0)
            return FStarts[s];
    }
    return -1;
}

std::pair<TInnoSectionList*, int> TSectionRowsModel::SourceOf(int row) const
{
    if (row < 0 || row >= FRowCount)
        return {nullptr, -1};
    const auto [source, index] = Locate(row);
    return {FSources[source].list, index};
}

int TSectionRowsModel::RowOf(const TInnoSectionList* list, int index) const
{
    for (int s = 0; s < FSources.size(); ++s)
        if (FSources[s].list == list)
            return index >= 0 && index < list->Count() ? FStarts[s] + index : -1;
    return -1;
}

int TSectionRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TSectionRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size()) + 1;
}

QVariant TSectionRowsModel::data(const QModelIndex& index, int role) const
{
    TInnoSectionListItem* entry = EntryAt(index.row());
    if (!entry)
        return {};
    if (index.column() == 0) {
        if (role == Qt::DecorationRole && FIconOf)
            return FIconOf(KindAt(index.row()), *entry);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return RowValues(KindAt(index.row()), *entry).value(index.column() - 1);
}

QVariant TSectionRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section == 0)
        return {};
    return FColumns.value(section - 1).caption;
}

TSectionListView::TSectionListView(const QString& name, bool multiSelect, TSectionRowsModel* model, QWidget* parent)
    : QTableView(parent)
    , FRows(model)
{
    setObjectName(name);
    setModel(model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(multiSelect ? ExtendedSelection : SingleSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(true);
    setSortingEnabled(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setIconSize(QSize(20, 20));
    verticalHeader()->hide();
    // Fixed row heights keep long virtual lists fast.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(0, 24);
    horizontalHeader()->setStretchLastSection(false);
    // Selection stays visible when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

void TSectionListView::SetColumnWidths(const QList<TListColumn>& columns)
{
    for (int i = 0; i < columns.size(); ++i)
        horizontalHeader()->resizeSection(i + 1, columns[i].width);
}

int TSectionListView::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TSectionListView::SetFocusedRow(int row)
{
    if (row < 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, 1), QItemSelectionModel::NoUpdate);
}

QList<int> TSectionListView::SelectedRows() const
{
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    // The ranges mostly come in order and apart: thousands of rows need no sort then.
    if (std::adjacent_find(rows.begin(), rows.end(), std::greater_equal<int>()) != rows.end()) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

void TSectionListView::SetSelectedRows(const QList<int>& rows, int current)
{
    QList<int> sorted;
    for (int row : rows)
        if (row >= 0 && row < model()->rowCount())
            sorted.append(row);
    if (!std::is_sorted(sorted.begin(), sorted.end()))
        std::sort(sorted.begin(), sorted.end());
    // One range per run of neighbouring rows: the views ask the selection about every row they
    // paint, at a cost that grows with the number of its ranges.
    const int last = model()->columnCount() - 1;
    QItemSelection selection;
    for (qsizetype at = 0; at < sorted.size();) {
        qsizetype end = at + 1;
        while (end < sorted.size() && sorted[end] <= sorted[end - 1] + 1)
            ++end;
        selection.select(model()->index(sorted[at], 0), model()->index(sorted[end - 1], last));
        at = end;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    SetFocusedRow(current < model()->rowCount() ? current : -1);
    if (current >= 0 && current < model()->rowCount())
        scrollTo(model()->index(current, 1));
}

void TSectionListView::RestoreScroll(int value, int rows)
{
    executeDelayedItemsLayout(); // the scroll range of the rows now shown
    const int step = verticalScrollMode() == ScrollPerItem ? 1 : verticalHeader()->defaultSectionSize();
    verticalScrollBar()->setValue(value + rows * step);
}

void TSectionListView::SetFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    verticalHeader()->setDefaultSectionSize(std::max(22, QFontMetrics(f).height() + 6));
}

QModelIndex TSectionListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and last row (a table goes to the first and last column);
    // the column is the leftmost one in view, so the list scrolls only up or down.
    if ((cursorAction != MoveHome && cursorAction != MoveEnd) || model()->rowCount() == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    const int row = cursorAction == MoveHome ? 0 : model()->rowCount() - 1;
    const int leftmost = horizontalHeader()->logicalIndexAt(isRightToLeft() ? viewport()->width() - 1 : 0);
    const int column = std::clamp(leftmost, 1, model()->columnCount() - 1);
    return model()->index(row, column);
}

void TSectionListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT Clicked();
}
