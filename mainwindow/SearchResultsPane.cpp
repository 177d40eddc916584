#include "mainwindow/SearchResultsPane.h"

#include "model/MatchTracker.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum TColumn { Place, Text };
// A match row's file index and match index; a file row's file index and -1.
constexpr int kRowRole = Qt::UserRole;
// The matched characters of the shown text: [start, start + length).
constexpr int kMarkRole = Qt::UserRole + 1;

// Paints a row's text with the matched characters on a highlight.
class TMarkedTextDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariantList mark = index.data(kMarkRole).toList();
        if (mark.size() != 2) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(3, 0, -3, 0);
        const int start = std::clamp(mark.at(0).toInt(), 0, int(text.size()));
        const int length = std::clamp(mark.at(1).toInt(), 0, int(text.size()) - start);
        const QFontMetrics metrics(item.font);
        const QString before = text.left(start);
        const QString matched = text.mid(start, length);
        const int x = area.left() + metrics.horizontalAdvance(before);
        const QRect marked(x, area.top() + 1, metrics.horizontalAdvance(matched), area.height() - 2);
        painter->save();
        painter->setFont(item.font);
        painter->fillRect(marked.intersected(area), QColor(255, 226, 130));
        const bool selected = item.state & QStyle::State_Selected;
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        painter->restore();
    }
};

// The line as a row shows it: without its leading blanks, and the mark moved with it.
std::pair<QString, int> ShownLine(const QString& line)
{
    qsizetype lead = 0;
    while (lead < line.size() && (line[lead] == QLatin1Char(' ') || line[lead] == QLatin1Char('\t')))
        ++lead;
    return {line.mid(lead), int(lead)};
}

} // namespace

TSearchResultsPane::TSearchResultsPane(TScriptSession& session,
                                       std::function<void(const QString&, int, int, int)> open, QWidget* parent)
    : QWidget(parent)
    , FTracker(new TMatchTracker(session, this))
    , FOpen(std::move(open))
    , FTitle(new QLabel(this))
    , FRows(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("SearchResultsPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTitle->setObjectName(QStringLiteral("SearchResultsTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(FTitle);
    FRows->setObjectName(QStringLiteral("SearchResultRows"));
    FRows->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Text")});
    FRows->setUniformRowHeights(true);
    FRows->setColumnWidth(Place, 140);
    FRows->header()->setStretchLastSection(true);
    FRows->setItemDelegateForColumn(Text, new TMarkedTextDelegate(FRows));
    layout->addWidget(FRows);
    connect(FRows, &QTreeWidget::itemActivated, this, &TSearchResultsPane::OpenRow);
    connect(FRows, &QTreeWidget::itemClicked, this, &TSearchResultsPane::OpenRow);
    connect(FTracker, &TMatchTracker::Reset, this, &TSearchResultsPane::Rebuild);
    connect(FTracker, &TMatchTracker::FileChanged, this, &TSearchResultsPane::UpdateFile);
}

TSearchResultsPane::~TSearchResultsPane() = default;

void TSearchResultsPane::ShowResults(const QString& title, const QList<TFileMatches>& results)
{
    FTitle->setText(title);
    FTracker->SetResults(results);
}

QString TSearchResultsPane::Title() const
{
    return FTitle->text();
}

int TSearchResultsPane::MatchCount() const
{
    return FTracker->MatchCount();
}

void TSearchResultsPane::Rebuild()
{
    FRows->clear();
    const QList<TMatchTracker::TFile>& files = FTracker->Files();
    QList<QTreeWidgetItem*> items;
    for (int f = 0; f < files.size(); ++f) {
        const TMatchTracker::TFile& file = files[f];
        auto* item = new QTreeWidgetItem;
        const QString name = file.file.isEmpty() ? QStringLiteral("untitled.iss") : QFileInfo(file.file).fileName();
        item->setText(Place, file.problem.isEmpty() ? QStringLiteral("%1 (%2)").arg(name).arg(file.rows.size()) : name);
        item->setToolTip(Place, file.file);
        item->setData(Place, kRowRole, QVariantList{f, -1});
        if (!file.problem.isEmpty()) {
            item->setIcon(Place, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setText(Text, file.problem);
            item->setToolTip(Text, file.problem);
        }
        for (int m = 0; m < file.rows.size(); ++m) {
            auto* row = new QTreeWidgetItem(item);
            row->setData(Place, kRowRole, QVariantList{f, m});
        }
        items.append(item);
    }
    FRows->addTopLevelItems(items);
    for (int f = 0; f < files.size(); ++f)
        UpdateFile(f, 0);
    FRows->expandAll();
}

void TSearchResultsPane::UpdateFile(int fileIndex, int firstRow)
{
    QTreeWidgetItem* item = FRows->topLevelItem(fileIndex);
    if (!item)
        return;
    const QList<TMatchTracker::TRow>& rows = FTracker->Files()[fileIndex].rows;
    for (int m = std::max(0, firstRow); m < rows.size() && m < item->childCount(); ++m) {
        const TMatchTracker::TRow& row = rows[m];
        QTreeWidgetItem* child = item->child(m);
        const auto [shown, lead] = ShownLine(row.match.lineText);
        child->setText(Place, QString::number(row.match.line + 1));
        child->setText(Text, shown);
        QFont font = child->font(Text);
        font.setItalic(row.edited);
        child->setFont(Text, font);
        child->setForeground(Text, row.edited ? palette().brush(QPalette::Disabled, QPalette::Text) : palette().text());
        if (row.edited) {
            child->setData(Text, kMarkRole, QVariant());
            child->setToolTip(Text, QStringLiteral("The text found here was changed after the search."));
        } else {
            child->setData(Text, kMarkRole, QVariantList{row.match.column - lead, row.match.length});
            child->setToolTip(Text, row.match.lineText);
        }
    }
}

void TSearchResultsPane::OpenRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QVariantList place = item->data(Place, kRowRole).toList();
    if (place.size() != 2)
        return;
    const int f = place.at(0).toInt();
    const int m = place.at(1).toInt();
    const QList<TMatchTracker::TFile>& files = FTracker->Files();
    // A file's row only groups its matches.
    if (f < 0 || f >= files.size() || m < 0 || m >= files[f].rows.size())
        return;
    const TMatchTracker::TRow& row = files[f].rows[m];
    // An edited row opens its line without selecting what is no longer there.
    FOpen(files[f].file, row.match.line, row.edited ? 0 : row.match.column, row.edited ? 0 : row.match.length);
}
