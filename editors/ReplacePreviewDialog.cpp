#include "editors/ReplacePreviewDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum TColumn { Place, Before, After };
constexpr int kIndexRole = Qt::UserRole; // the change's index in its file

// The line with this one change made, so that each row tells exactly what it does.
QString LineAfter(const TReplacement& r)
{
    QString line = r.match.lineText;
    line.replace(r.match.column, r.match.length, r.newText);
    return line;
}

QString Shown(QString line)
{
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QStringLiteral("\u21b5"));
    line.replace(QLatin1Char('\n'), QStringLiteral("\u21b5"));
    return line.trimmed();
}

} // namespace

TReplacePreviewDialog::TReplacePreviewDialog(const QList<TFile>& files, QWidget* parent)
    : QDialog(parent)
    , Changes(new QTreeWidget(this))
    , FFiles(files)
    , FCount(new QLabel(this))
{
    setObjectName(QStringLiteral("ReplacePreviewDialog"));
    setWindowTitle(QStringLiteral("Replace in Files: Preview"));
    resize(900, 500);
    auto* layout = new QVBoxLayout(this);
    FCount->setObjectName(QStringLiteral("lblReplaceCount"));
    layout->addWidget(FCount);
    Changes->setObjectName(QStringLiteral("tvChanges"));
    Changes->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Before"), QStringLiteral("After")});
    Changes->setColumnWidth(Place, 160);
    Changes->setColumnWidth(Before, 340);
    Changes->header()->setStretchLastSection(true);
    Changes->setUniformRowHeights(true);
    for (const TFile& file : FFiles) {
        auto* item = new QTreeWidgetItem(Changes);
        item->setText(Place, file.file.isEmpty() ? QStringLiteral("untitled.iss") : QFileInfo(file.file).fileName());
        item->setToolTip(Place, file.file);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (int i = 0; i < file.replacements.size(); ++i) {
            const TReplacement& r = file.replacements[i];
            auto* change = new QTreeWidgetItem(item);
            change->setFlags(change->flags() | Qt::ItemIsUserCheckable);
            change->setCheckState(Place, Qt::Checked);
            change->setText(Place, QString::number(r.match.line + 1));
            change->setText(Before, Shown(r.match.lineText));
            change->setToolTip(Before, r.match.lineText);
            change->setText(After, Shown(LineAfter(r)));
            change->setToolTip(After, LineAfter(r));
            change->setData(Place, kIndexRole, i);
        }
        item->setCheckState(Place, Qt::Checked);
    }
    Changes->expandAll();
    layout->addWidget(Changes, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Replace"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnReplace"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(Changes, &QTreeWidget::itemChanged, this, &TReplacePreviewDialog::UpdateCount);
    UpdateCount();
}

QList<TReplacePreviewDialog::TFile> TReplacePreviewDialog::Checked() const
{
    QList<TFile> checked;
    for (int f = 0; f < Changes->topLevelItemCount() && f < FFiles.size(); ++f) {
        const QTreeWidgetItem* item = Changes->topLevelItem(f);
        TFile file{FFiles[f].file, {}};
        for (int c = 0; c < item->childCount(); ++c)
            if (item->child(c)->checkState(Place) == Qt::Checked)
                file.replacements.append(FFiles[f].replacements[item->child(c)->data(Place, kIndexRole).toInt()]);
        if (!file.replacements.isEmpty())
            checked.append(file);
    }
    return checked;
}

void TReplacePreviewDialog::UpdateCount()
{
    int changes = 0;
    int total = 0;
    const QList<TFile> checked = Checked();
    for (const TFile& file : checked)
        changes += int(file.replacements.size());
    for (const TFile& file : FFiles)
        total += int(file.replacements.size());
    FCount->setText(QStringLiteral("%1 of %2 replacements checked, in %3 of %4 files. Nothing is written before you save.")
                        .arg(changes)
                        .arg(total)
                        .arg(checked.size())
                        .arg(FFiles.size()));
}
