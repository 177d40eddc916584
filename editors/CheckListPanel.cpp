#include "editors/CheckListPanel.h"

#include "editors/FlagCheckBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

TCheckListPanel::TCheckListPanel(const QString& groupCaption, const QString& scrollName, bool withEdit, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(groupCaption, this);
    layout->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    auto* scroll = new QScrollArea(group);
    scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    FScrollContents = new QWidget(scroll);
    FBoxLayout = new QVBoxLayout(FScrollContents);
    FBoxLayout->setContentsMargins(6, 6, 6, 6);
    FBoxLayout->setSpacing(4);
    FBoxLayout->addStretch(1);
    scroll->setWidget(FScrollContents);
    groupLayout->addWidget(scroll, 1);
    if (withEdit) {
        FEdit = new QLineEdit(group);
        groupLayout->addWidget(FEdit);
    }
}

void TCheckListPanel::SetNames(const QStringList& names)
{
    qDeleteAll(FBoxes);
    FBoxes.clear();
    for (const QString& name : names) {
        auto* box = new TFlagCheckBox(name, FScrollContents);
        FBoxLayout->insertWidget(FBoxLayout->count() - 1, box);
        if (FEdit)
            connect(box, &QCheckBox::clicked, this, &TCheckListPanel::BoxClicked);
        FBoxes.append(box);
    }
}

void TCheckListPanel::BoxClicked()
{
    QStringList checked;
    for (TFlagCheckBox* box : std::as_const(FBoxes))
        if (box->checkState() == Qt::Checked)
            checked.append(box->text());
    FEdit->setText(checked.join(QLatin1Char(' ')));
}
