#pragma once

#include "model/SectionList.h"

#include <QList>
#include <QWidget>
#include <vector>

class QLineEdit;
class QVBoxLayout;
class TFlagCheckBox;

// A group of check boxes, one per name (the script's languages, components or tasks), in a
// scroll box; optionally with a text field below that the boxes fill: a click puts the checked
// names into it, joined by spaces, so the user may also type an expression there. The boxes are
// made when the panel is first shown: a script with thousands of components costs nothing to a
// dialog whose component page stays closed.
class TCheckListPanel final : public QWidget {
    Q_OBJECT
public:
    TCheckListPanel(const QString& groupCaption, const QString& scrollName, bool withEdit, QWidget* parent);

    // Replaces the boxes by one per name, in order, all unchecked.
    void SetNames(const QStringList& names);
    int Count() const { return int(FNames.size()); }
    QString Name(int i) const { return FNames[i]; }
    TInnoPropertyState State(int i) const { return FStates[size_t(i)]; }
    // Sets a box without running its click handler.
    void SetState(int i, TInnoPropertyState state);
    // The boxes, made now if the panel was not shown yet.
    const QList<TFlagCheckBox*>& Boxes();
    // The text field; nullptr without one.
    QLineEdit* Edit() const { return FEdit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void BoxClicked(int i);

    QWidget* FScrollContents;
    QVBoxLayout* FBoxLayout;
    QLineEdit* FEdit = nullptr;
    QStringList FNames;
    std::vector<TInnoPropertyState> FStates;
    QList<TFlagCheckBox*> FBoxes;
    bool FBuilt = false;
};
