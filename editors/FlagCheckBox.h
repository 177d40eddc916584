#pragma once

#include "model/SectionList.h"

#include <QCheckBox>

// A check box for one word of a space-separated parameter over several entries: checked when
// every entry has the word, unchecked when none has it, grayed when some have it. A click takes
// a grayed box to checked; the user can never click it back to grayed, unless the dialog lets a
// box loaded grayed go round through grayed again (KeepGrayedIfGrayed).
class TFlagCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    explicit TFlagCheckBox(const QString& text, QWidget* parent = nullptr);

    TInnoPropertyState State() const;
    void SetState(TInnoPropertyState state);
    // Called after loading: a grayed box ("leave each entry as it is") can be clicked back to
    // grayed; its clicks go checked, unchecked, grayed and round again.
    void KeepGrayedIfGrayed() { FGrayedKept = checkState() == Qt::PartiallyChecked; }
    // The compiler in use does not take the box's word: the box is offered only to take the word
    // out of entries that have it (the dialog enables it after loading when it is not unchecked).
    void MarkRefused(const QString& why);
    bool Refused() const { return FRefused; }

protected:
    void nextCheckState() override;

private:
    bool FGrayedKept = false;
    bool FRefused = false;
};
