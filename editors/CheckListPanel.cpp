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
    FNames = names;
    FStates.assign(size_t(names.size()), psUnselected);
    FBuilt = false;
    if (isVisible())
        Build();
}

void TCheckListPanel::SetState(int i, TInnoPropertyState state)
{
    FStates[size_t(i)] = state;
    if (FBuilt) {
        const QSignalBlocker quiet(FBoxes[i]);
        FBoxes[i]->SetState(state);
    }
}

const QList<TFlagCheckBox*>& TCheckListPanel::Boxes()
{
    Build();
    return FBoxes;
}

void TCheckListPanel::showEvent(QShowEvent* event)
{
    Build();
    QWidget::showEvent(event);
}

void TCheckListPanel::Build()
{
    if (FBuilt)
        return;
    FBuilt = true;
    for (int i = 0; i < FNames.size(); ++i) {
        auto* box = new TFlagCheckBox(FNames[i], FScrollContents);
        box->SetState(FStates[size_t(i)]);
        FBoxLayout->insertWidget(FBoxLayout->count() - 1, box);
        connect(box, &QCheckBox::clicked, this, [this, i] { BoxClicked(i); });
        FBoxes.append(box);
    }
}

void TCheckListPanel::BoxClicked(int i)
{
    FStates[size_t(i)] = FBoxes[i]->State();
    if (!FEdit)
        return;
    QStringList checked;
    for (int n = 0; n < FNames.size(); ++n)
        if (FStates[size_t(n)] == psSelected)
            checked.append(FNames[n]);
    FEdit->setText(checked.join(QLatin1Char(' ')));
}
