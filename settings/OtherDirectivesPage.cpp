/*
 * Lists the [Setup] directive lines that no directive control handles in a two-column name/value
 * table, and writes the user's edits back into the settings lines. Load fills the rows and stores,
 * as item data, each row's line start and its loaded name and value. AddRow and RemoveSelectedRows
 * edit the table, and the latter records the removed loaded lines in FRemovedLines. Check
 * validates the rows the user added or renamed, and WriteInto applies removals, in-place
 * replacements and appends. The stored line starts refer to the lines given to Load, so WriteInto
 * must receive those same lines or a copy of them.
 */
#include "settings/OtherDirectivesPage.h"

#include "model/ScriptText.h"
#include "model/SectionListItem.h"
#include "settings/SettingsLines.h"
#include "catalogue/SetupDirectives.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kLineRole = Qt::UserRole;      // on the name cell: the row's line, -1 for a new row
constexpr int kOriginalRole = Qt::UserRole + 1; // on both cells: the text the row was loaded with

// A name counts as a control's when it is in the directive table and belongs to the Setup group.
// Load leaves such directives out, and Check rejects them, because another page shows them.
bool IsSetupControlName(const QString& name)
{
    const int index = DirectiveIndex(name);
    return index >= 0 && SetupDirectives()[index].group == TDirectiveGroup::Setup;
}

// Every row gets both cell items in Load or AddRow, so item(row, 0) is never null here.
int LineOfRow(const QTableWidget* grid, int row)
{
    return grid->item(row, 0)->data(kLineRole).toInt();
}

} // namespace

TOtherDirectivesPage::TOtherDirectivesPage(QWidget* parent)
    : QWidget(parent)
    , gridOtherDirectives(new QTableWidget(0, 2, this))
    , btnAddDirective(new QPushButton(QStringLiteral("&Add"), this))
    , btnRemoveDirective(new QPushButton(QStringLiteral("&Remove"), this))
{
    setObjectName(QStringLiteral("pageOtherDirectives"));
    gridOtherDirectives->setObjectName(QStringLiteral("gridOtherDirectives"));
    btnAddDirective->setObjectName(QStringLiteral("btnAddDirective"));
    btnRemoveDirective->setObjectName(QStringLiteral("btnRemoveDirective"));
    gridOtherDirectives->setHorizontalHeaderLabels({QStringLiteral("Directive"), QStringLiteral("Value")});
    gridOtherDirectives->horizontalHeader()->setStretchLastSection(true);
    gridOtherDirectives->verticalHeader()->hide();
    // Whole-row selection lets selectedRows() in RemoveSelectedRows report the rows the user
    // picked.
    gridOtherDirectives->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridOtherDirectives->setColumnWidth(0, 260);
    gridOtherDirectives->setWordWrap(false);

    auto* hint = new QLabel(QStringLiteral("[Setup] directives that the other pages do not show. "
                                           "Directives set more than once are shown disabled and left as they are."),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddDirective);
    buttons->addWidget(btnRemoveDirective);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint);
    layout->addWidget(gridOtherDirectives, 1);
    layout->addLayout(buttons);

    connect(btnAddDirective, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(btnRemoveDirective, &QPushButton::clicked, this, [this] { RemoveSelectedRows(); });
}

// FRemovedLines is cleared because line starts from an earlier load would not match these lines.
void TOtherDirectivesPage::Load(const TSettingsLines& lines)
{
    FRemovedLines.clear();
    QList<int> shown;
    // A first pass collects the qualifying line starts, so the row count is set only once;
    // painting stays off while the cells are filled.
    for (int start : lines.Starts()) {
        const QString name = DirectiveNameOf(lines.Text(start));
        // Lines for which DirectiveNameOf finds no name get no row.
        if (!name.isEmpty() && !IsSetupControlName(name))
            shown.append(start);
    }
    gridOtherDirectives->setUpdatesEnabled(false);
    gridOtherDirectives->setRowCount(int(shown.size()));
    for (int row = 0; row < shown.size(); ++row) {
        const QString line = lines.Text(shown[row]);
        const QString name = DirectiveNameOf(line);
        const QString value = DirectiveValueOf(line);
        auto* nameItem = new QTableWidgetItem(name);
        auto* valueItem = new QTableWidgetItem(value);
        nameItem->setData(kLineRole, shown[row]);
        nameItem->setData(kOriginalRole, name);
        valueItem->setData(kOriginalRole, value);
        // A directive the section sets more than once gets both cells with no flags, which makes
        // them not enabled, not selectable and not editable. RemoveSelectedRows and WriteInto test
        // ItemIsEnabled to skip such rows.
        if (lines.Count(name) > 1) {
            for (QTableWidgetItem* item : {nameItem, valueItem})
                item->setFlags(Qt::NoItemFlags);
        }
        gridOtherDirectives->setItem(row, 0, nameItem);
        gridOtherDirectives->setItem(row, 1, valueItem);
    }
    gridOtherDirectives->setUpdatesEnabled(true);
}

void TOtherDirectivesPage::AddRow()
{
    const int row = gridOtherDirectives->rowCount();
    gridOtherDirectives->insertRow(row);
    auto* nameItem = new QTableWidgetItem;
    // A line of -1 marks a new row; its items carry no original text, so Check always validates
    // it.
    nameItem->setData(kLineRole, -1);
    gridOtherDirectives->setItem(row, 0, nameItem);
    gridOtherDirectives->setItem(row, 1, new QTableWidgetItem);
    gridOtherDirectives->setCurrentCell(row, 0);
    gridOtherDirectives->editItem(nameItem);
}

void TOtherDirectivesPage::RemoveSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex& index : gridOtherDirectives->selectionModel()->selectedRows())
        rows.append(index.row());
    // Rows are removed from the bottom up, so earlier indices stay valid. For example, with rows 1
    // and 3 selected in ascending order, removing 1 would shift the old row 3 to index 2, and
    // removeRow(3) would then take the old row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        if (!(gridOtherDirectives->item(row, 0)->flags() & Qt::ItemIsEnabled))
            continue;
        const int line = LineOfRow(gridOtherDirectives, row);
        // Only loaded rows have a line to delete; a new row just leaves the table.
        if (line >= 0)
            FRemovedLines.insert(line);
        gridOtherDirectives->removeRow(row);
    }
}

// Returns the first problem found, scanning rows top to bottom, or an empty text when there is
// none.
QString TOtherDirectivesPage::Check() const
{
    const int rows = gridOtherDirectives->rowCount();
    const auto nameAt = [this](int row) { return TrimText(gridOtherDirectives->item(row, 0)->text()); };
    for (int row = 0; row < rows; ++row) {
        const QTableWidgetItem* nameItem = gridOtherDirectives->item(row, 0);
        const QString name = nameAt(row);
        const QString value = gridOtherDirectives->item(row, 1)->text();
        // Both cells of every row, loaded ones included, are checked for line breaks; the message
        // names the directive, or "new directive's" when the name cell is empty.
        for (const QString& text : {name, value})
            if (QString problem = LineBreakProblem(name.isEmpty() ? QStringLiteral("new directive's") : ShownWithBreaks(name), text);
                !problem.isEmpty())
                return problem;
        // The comparison is exact, so changing only the case of a loaded name counts as a rename
        // and is validated again.
        if (nameItem->data(kLineRole).toInt() >= 0 && name == nameItem->data(kOriginalRole).toString())
            continue; // loaded and not renamed
        if (name.isEmpty()) {
            if (value.isEmpty())
                continue; // an empty new row writes nothing
            return QStringLiteral("Enter the name of the directive whose value is \"%1\".").arg(value);
        }
        // A name is accepted only if DirectiveNameOf reads it as a directive name once "=" is
        // appended to it.
        if (name.contains(QLatin1Char('=')) || DirectiveNameOf(name + QLatin1Char('=')).isEmpty())
            return QStringLiteral("\"%1\" is not a directive name.").arg(name);
        if (IsSetupControlName(name)) {
            const TSetupDirective& directive = SetupDirectives()[DirectiveIndex(name)];
            return QStringLiteral("%1 is set on the page \"%2\".").arg(directive.name, directive.page);
        }
        // Every other directive line of the section is a row of this grid.
        for (int other = 0; other < rows; ++other)
            if (other != row && nameAt(other).compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("The [Setup] section already has %1.").arg(name);
    }
    return {};
}

// Removed lines are deleted before any row is written.
void TOtherDirectivesPage::WriteInto(TSettingsLines& lines) const
{
    for (int line : FRemovedLines)
        lines.RemoveLine(line);
    for (int row = 0; row < gridOtherDirectives->rowCount(); ++row) {
        const QTableWidgetItem* nameItem = gridOtherDirectives->item(row, 0);
        const QTableWidgetItem* valueItem = gridOtherDirectives->item(row, 1);
        if (!(nameItem->flags() & Qt::ItemIsEnabled))
            continue; // repeated: never touched
        const int line = nameItem->data(kLineRole).toInt();
        const QString name = TrimText(nameItem->text());
        const QString value = valueItem->text();
        // A new row is appended only when both cells hold text. A name-only row passes Check but
        // writes nothing.
        if (line < 0) {
            if (!name.isEmpty() && !value.isEmpty())
                lines.AppendLine(name + QLatin1Char('=') + value);
            continue;
        }
        const bool renamed = name != nameItem->data(kOriginalRole).toString();
        // An unchanged row leaves its line exactly as the script had it.
        if (!renamed && value == valueItem->data(kOriginalRole).toString())
            continue;
        // Emptying either cell of a loaded row deletes its line.
        if (value.isEmpty() || name.isEmpty()) {
            lines.RemoveLine(line);
            continue;
        }
        const QString old = lines.Text(line);
        const qsizetype eq = old.indexOf(QLatin1Char('='));
        // The name as it was written (with its spacing) unless the user renamed it.
        QString head = old.left(eq);
        if (renamed) {
            qsizetype indent = 0;
            while (indent < old.size() && (old[indent] == QLatin1Char(' ') || old[indent] == QLatin1Char('\t')))
                ++indent;
            head = old.left(indent) + name;
        }
        lines.ReplaceLine(line, head + QLatin1Char('=') + value);
    }
}
