#include "mainwindow/OutlinePane.h"

#include "model/InnoScript.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPathRole = Qt::UserRole;     // the row's place in the tree of symbols: indexes from the top
constexpr int kKindRole = Qt::UserRole + 1; // the symbol's kind, for its icon

QIcon IconOf(TOutlineKind kind)
{
    QStyle* style = QApplication::style();
    switch (kind) {
    case TOutlineKind::Section: return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case TOutlineKind::Function:
    case TOutlineKind::Procedure: return style->standardIcon(QStyle::SP_CommandLink);
    case TOutlineKind::Include: return style->standardIcon(QStyle::SP_FileLinkIcon);
    case TOutlineKind::Define:
    case TOutlineKind::Constant:
    case TOutlineKind::Variable: return style->standardIcon(QStyle::SP_FileDialogInfoView);
    default: return style->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

TOutlinePane::TOutlinePane(TInnoScript& document, std::function<void(const TOutlineSymbol&)> go, QWidget* parent)
    : QWidget(parent)
    , FDocument(document)
    , FGo(std::move(go))
    , FFilter(new QLineEdit(this))
    , FTree(new QTreeWidget(this))
    , FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("OutlinePane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFilter->setObjectName(QStringLiteral("OutlineFilter"));
    FFilter->setPlaceholderText(QStringLiteral("Filter"));
    FFilter->setClearButtonEnabled(true);
    layout->addWidget(FFilter);
    FTree->setObjectName(QStringLiteral("OutlineTree"));
    FTree->setHeaderHidden(true);
    FTree->setUniformRowHeights(true);
    layout->addWidget(FTree);

    FOutline.Reset(document.Script().count());
    connect(&document, &TInnoScript::OnContentsChange, this, [this](int first, int removed, int added) {
        FOutline.LinesChanged(first, removed, added);
        FStale = true;
    });
    connect(&document, &TInnoScript::OnReloadEnd, this, [this] {
        FOutline.Reset(FDocument.Script().count());
        FStale = true;
    });
    FTimer->setInterval(500);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && FStale)
            Refresh();
    });
    FTimer->start();
    connect(FFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    const auto goToRow = [this](QTreeWidgetItem* item) {
        const QList<QVariant> path = item->data(0, kPathRole).toList();
        const QList<TOutlineSymbol>* level = &FSymbols;
        const TOutlineSymbol* symbol = nullptr;
        for (const QVariant& index : path) {
            if (index.toInt() >= level->size())
                return;
            symbol = &(*level)[index.toInt()];
            level = &symbol->children;
        }
        if (symbol)
            FGo(*symbol);
    };
    connect(FTree, &QTreeWidget::itemActivated, this, goToRow);
    connect(FTree, &QTreeWidget::itemClicked, this, goToRow);
}

void TOutlinePane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (FStale)
        Refresh();
}

void TOutlinePane::Refresh()
{
    const TScriptLines& lines = FDocument.Script();
    FOutline.Update([&lines](int line) { return lines.at(line); });
    FSymbols = FOutline.Symbols();
    Fill(nullptr, FSymbols);
    FStale = false;
    if (!FFilter->text().isEmpty())
        ApplyFilter();
}

// Rows are reused in place, so a keystroke changes one row's text and the expanded sections and
// the scroll position stay.
void TOutlinePane::Fill(QTreeWidgetItem* parent, const QList<TOutlineSymbol>& symbols)
{
    const QList<QVariant> parentPath = parent ? parent->data(0, kPathRole).toList() : QList<QVariant>{};
    const auto childCount = [&] { return parent ? parent->childCount() : FTree->topLevelItemCount(); };
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        QTreeWidgetItem* item = i < childCount() ? (parent ? parent->child(int(i)) : FTree->topLevelItem(int(i))) : nullptr;
        const TOutlineSymbol& symbol = symbols[i];
        if (!item) {
            item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
            item->setData(0, kPathRole, QList<QVariant>(parentPath) << int(i));
            item->setExpanded(symbol.kind == TOutlineKind::Section);
        }
        if (item->text(0) != symbol.name)
            item->setText(0, symbol.name);
        if (!item->data(0, kKindRole).isValid() || item->data(0, kKindRole).toInt() != int(symbol.kind)) {
            item->setData(0, kKindRole, int(symbol.kind));
            item->setIcon(0, IconOf(symbol.kind));
        }
        Fill(item, symbol.children);
    }
    while (childCount() > symbols.size())
        delete (parent ? parent->takeChild(childCount() - 1) : FTree->takeTopLevelItem(childCount() - 1));
}

void TOutlinePane::ApplyFilter()
{
    const QString filter = FFilter->text().trimmed();
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* section = FTree->topLevelItem(i);
        const bool sectionMatches = section->text(0).contains(filter, Qt::CaseInsensitive);
        bool anyChild = false;
        for (int j = 0; j < section->childCount(); ++j) {
            QTreeWidgetItem* child = section->child(j);
            const bool matches = filter.isEmpty() || sectionMatches || child->text(0).contains(filter, Qt::CaseInsensitive);
            child->setHidden(!matches);
            anyChild = anyChild || matches;
        }
        section->setHidden(!filter.isEmpty() && !sectionMatches && !anyChild);
        if (!filter.isEmpty() && anyChild)
            section->setExpanded(true);
    }
}
