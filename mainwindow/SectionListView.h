#pragma once

#include "mainwindow/ListColumns.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QTableView>
#include <functional>

class TInnoSectionList;
class TInnoSectionListItem;

// The rows of a section list page: one per entry of the page's sections, in row order. Row texts
// and icons are produced when the view asks for them, so a list of any length fills at once.
class TSectionRowsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using IconOf = std::function<QIcon(TRowKind, const TInnoSectionListItem&)>;

    TSectionRowsModel(QList<TListColumn> columns, IconOf iconOf, QObject* parent);

    // Takes the sections as they are now; the caller has refreshed them.
    void SetSources(const QList<TRowSource>& sources);
    // Whether the sections, none read again, give the rows shown now: their entries may have
    // changed (EntriesChanged), not which rows there are.
    bool ShowsRowsOf(const QList<TRowSource>& sources) const;
    // The rows' entries changed in place: the view asks for their texts again and keeps its
    // selection, focus and scroll.
    void EntriesChanged();
    void ClearRows();
    TInnoSectionListItem* EntryAt(int row) const;
    TRowKind KindAt(int row) const;
    // The row whose entry was read from that line (0-based), or -1.
    int RowOfLine(int line) const;
    // The first row showing an entry of the given kind, or -1.
    int FirstRowOfKind(TRowKind kind) const;
    // The section list a row shows and the row's index in it ({nullptr, -1} for no row).
    std::pair<TInnoSectionList*, int> SourceOf(int row) const;
    // The row showing the list's entry at index, or -1.
    int RowOf(const TInnoSectionList* list, int index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The source holding a row and the row's index inside it.
    std::pair<int, int> Locate(int row) const;

    QList<TListColumn> FColumns;
    IconOf FIconOf;
    QList<TRowSource> FSources;
    QList<int> FStarts; // first row of each source
    int FRowCount = 0;
};

// A report-style list: full-row selection, grid lines, no editing, no sorting; the first column
// holds the row's icon.
class TSectionListView final : public QTableView {
    Q_OBJECT
public:
    TSectionListView(const QString& name, bool multiSelect, TSectionRowsModel* model, QWidget* parent);

    TSectionRowsModel* Rows() const { return FRows; }
    // The focused row, or -1.
    int FocusedRow() const;
    void SetFocusedRow(int row);
    // The rows shown as selected, in row order: what every command of the page acts on.
    QList<int> SelectedRows() const;
    // Selects exactly these rows and makes `current` (one of them, or -1) the focused row, in view.
    void SetSelectedRows(const QList<int>& rows, int current);
    // Scrolls to where the list stood at scroll value `value`, moved down by `rows` rows: a
    // change above the rows in view keeps them where the user saw them.
    void RestoreScroll(int value, int rows);
    void SetFontSize(int points);
    void SetColumnWidths(const QList<TListColumn>& columns);

Q_SIGNALS:
    // A click anywhere in the list, after the view has updated its selection.
    void Clicked();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TSectionRowsModel* FRows;
};
