#include "editors/FlagTable.h"

#include "editors/FlagCheckBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

void TFlagTable::Build(const TFlagRow* rows, int count, const QList<QWidget*>& pages)
{
    QList<int> placed(pages.size(), 0);
    for (int i = 0; i < count; ++i) {
        const TFlagRow& row = rows[i];
        QWidget* page = pages.value(row.page);
        auto* grid = qobject_cast<QGridLayout*>(page->layout());
        if (!grid)
            grid = new QGridLayout(page);
        auto* box = new TFlagCheckBox(QString::fromLatin1(row.caption), page);
        box->setObjectName(QString::fromLatin1(row.control));
        const int n = placed[row.page]++;
        grid->addWidget(box, n / 2, n % 2);
        FBoxes.append({box, QString::fromLatin1(row.flag), QString::fromLatin1(row.summary ? row.summary : row.flag)});
    }
    for (QWidget* page : pages)
        if (auto* grid = qobject_cast<QGridLayout*>(page->layout()))
            grid->setRowStretch(grid->rowCount(), 1);
}

QGroupBox* TFlagTable::BuildGroup(const TFlagRow* rows, int count, QWidget* parent)
{
    auto* group = new QGroupBox(QStringLiteral("Flags"), parent);
    auto* layout = new QVBoxLayout(group);
    auto* boxes = new QWidget(group);
    Build(rows, count, {boxes});
    boxes->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boxes);
    return group;
}

QGroupBox* TFlagTable::BuildOthers(const QStringList& offered, const QStringList& known, QWidget* parent)
{
    QStringList taken = known;
    for (const Box& box : std::as_const(FBoxes))
        taken.append(box.flag);
    QStringList words;
    for (const QString& word : offered)
        if (!taken.contains(word, Qt::CaseInsensitive) && !words.contains(word, Qt::CaseInsensitive))
            words.append(word);
    if (words.isEmpty())
        return nullptr;
    auto* group = new QGroupBox(QStringLiteral("Other flags"), parent);
    group->setObjectName(QStringLiteral("grpOtherFlags"));
    auto* grid = new QGridLayout(group);
    for (qsizetype i = 0; i < words.size(); ++i) {
        auto* box = new TFlagCheckBox(words[i], group);
        box->setObjectName(QStringLiteral("cbOther_") + words[i]);
        grid->addWidget(box, int(i / 3), int(i % 3));
        FBoxes.append({box, words[i], words[i]});
    }
    return group;
}

void TFlagTable::KeepGrayedIfGrayed() const
{
    for (const Box& box : FBoxes)
        box.box->KeepGrayedIfGrayed();
}

TFlagCheckBox* TFlagTable::Named(const QString& objectName) const
{
    for (const Box& box : FBoxes)
        if (box.box->objectName() == objectName)
            return box.box;
    return nullptr;
}

QString TFlagTable::CheckedSummary() const
{
    QStringList checked;
    for (const Box& box : FBoxes)
        if (box.box->checkState() == Qt::Checked)
            checked.append(box.summary);
    return checked.join(QStringLiteral(", "));
}
