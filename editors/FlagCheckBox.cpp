#include "editors/FlagCheckBox.h"

TFlagCheckBox::TFlagCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

TInnoPropertyState TFlagCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return psSelected;
    case Qt::PartiallyChecked:
        return psBoth;
    default:
        return psUnselected;
    }
}

void TFlagCheckBox::SetState(TInnoPropertyState state)
{
    setTristate(state == psBoth);
    setCheckState(state == psSelected ? Qt::Checked : state == psBoth ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TFlagCheckBox::nextCheckState()
{
    if (FGrayedKept) {
        const Qt::CheckState next = checkState() == Qt::PartiallyChecked ? Qt::Checked
            : checkState() == Qt::Checked                                ? Qt::Unchecked
                                                                         : Qt::PartiallyChecked;
        setTristate(true);
        setCheckState(next);
        return;
    }
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setTristate(false);
}

void TFlagCheckBox::MarkRefused(const QString& why)
{
    FRefused = true;
    setEnabled(false);
    setToolTip(why);
}
