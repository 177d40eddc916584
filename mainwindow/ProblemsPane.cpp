#include "mainwindow/ProblemsPane.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum TColumn { Severity, File, Line, Message };
constexpr int kPlaceRole = Qt::UserRole; // the file, line and column of a row

} // namespace

TProblemsPane::TProblemsPane(std::function<void(const QString&, int, int)> open, QWidget* parent)
    : QWidget(parent)
    , FOpen(std::move(open))
    , FNote(new QLabel(this))
    , FRows(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ProblemsPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FNote->setWordWrap(true);
    FNote->hide();
    layout->addWidget(FNote);
    FRows->setObjectName(QStringLiteral("ProblemRows"));
    FRows->setRootIsDecorated(false);
    FRows->setUniformRowHeights(true);
    FRows->setHeaderLabels({QStringLiteral("Severity"), QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Message")});
    FRows->header()->setStretchLastSection(true);
    FRows->setColumnWidth(Severity, 120);
    FRows->setColumnWidth(File, 160);
    FRows->setColumnWidth(Line, 60);
    layout->addWidget(FRows);
    const auto openRow = [this](QTreeWidgetItem* item) {
        const QVariantList place = item->data(0, kPlaceRole).toList();
        if (place.size() == 3)
            FOpen(place.at(0).toString(), place.at(1).toInt(), place.at(2).toInt());
    };
    connect(FRows, &QTreeWidget::itemActivated, this, [openRow](QTreeWidgetItem* item) { openRow(item); });
    connect(FRows, &QTreeWidget::itemClicked, this, [openRow](QTreeWidgetItem* item) { openRow(item); });
}

namespace {

struct TIcons {
    QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QIcon hint = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
};

// Writes the problem into a row.
void Show(QTreeWidgetItem* item, const TProblem& problem, const TIcons& icons)
{
    const bool isHint = problem.severity == TProblem::TSeverity::Hint;
    item->setIcon(Severity, problem.IsError() ? icons.error : isHint ? icons.hint : icons.warning);
    // The compiler's own verdict is told apart from what the local checks found.
    const QString severity = problem.IsError() ? QStringLiteral("Error")
                             : isHint          ? QStringLiteral("Hint")
                                               : QStringLiteral("Warning");
    item->setText(Severity, problem.fromCompiler ? severity + QStringLiteral(" (compiler)") : severity);
    item->setText(File, QFileInfo(problem.file).fileName());
    item->setToolTip(File, problem.file);
    item->setText(Line, problem.line > 0 ? QString::number(problem.line) : QString());
    item->setText(Message, problem.message);
    item->setToolTip(Message, problem.message);
    item->setData(0, kPlaceRole, QVariantList{problem.file, problem.line, std::max(1, problem.column)});
}

} // namespace

void TProblemsPane::SetProblems(const TProblemList& problems, const QString& note)
{
    FNote->setText(note);
    FNote->setVisible(!note.isEmpty());
    TProblemList sorted = problems;
    // Errors, then warnings, then hints.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TProblem& a, const TProblem& b) {
        if (a.severity != b.severity)
            return a.severity < b.severity;
        if (a.file != b.file)
            return a.file < b.file;
        return a.line < b.line;
    });
    // The rows before and after the first and the last problem that differ stay as they are.
    const qsizetype shorter = std::min(sorted.size(), FShown.size());
    qsizetype head = 0;
    while (head < shorter && sorted[head] == FShown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && sorted[sorted.size() - 1 - tail] == FShown[FShown.size() - 1 - tail])
        ++tail;
    const qsizetype oldEnd = FShown.size() - tail;
    const qsizetype newEnd = sorted.size() - tail;
    // Rows in the middle are written again in place; what is left over goes or comes.
    const TIcons icons;
    qsizetype row = head;
    for (; row < oldEnd && row < newEnd; ++row)
        if (sorted[row] != FShown[row])
            Show(FRows->topLevelItem(int(row)), sorted[row], icons);
    if (row < oldEnd)
        FRows->model()->removeRows(int(row), int(oldEnd - row));
    if (row < newEnd) {
        QList<QTreeWidgetItem*> items;
        items.reserve(newEnd - row);
        for (qsizetype i = row; i < newEnd; ++i) {
            auto* item = new QTreeWidgetItem;
            Show(item, sorted[i], icons);
            items.append(item);
        }
        FRows->insertTopLevelItems(int(row), items);
    }
    FShown = std::move(sorted);
}

int TProblemsPane::Count() const
{
    return FRows->topLevelItemCount();
}
