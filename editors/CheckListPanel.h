#pragma once

#include "model/SectionList.h"

#include <QList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class TFlagCheckBox;

// A group of check boxes, one per name (the script's languages, components or tasks), in a
// scroll box; optionally with a text field below that the boxes fill: a click puts the checked
// names into it, joined by spaces, so the user may also type an expression there. A box is made
// when its row first scrolls into view: a script with thousands of components or types costs a
// dialog only the boxes the user sees, and nothing while the panel stays hidden.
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
    // Every box, all made now.
    const QList<TFlagCheckBox*>& Boxes();
    // The text field; nullptr without one.
    QLineEdit* Edit() const { return FEdit; }
    // The text field holds a boolean expression ("a or (b and not c)"), not a list of names: the
    // boxes, which can only make a list, are disabled so that a click never replaces it, and a
    // note says to edit it as text.
    bool HoldsExpression() const { return FExpression; }
    static bool IsExpression(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The boxes of the rows in view (every row: all), and the height of the whole list.
    void MakeBoxes(bool all);
    TFlagCheckBox* MakeBox(int i);
    int RowTop(int i) const { return 6 + i * (FRowHeight + 4); }
    void BoxClicked(int i);
    void ShowState(TFlagCheckBox* box, TInnoPropertyState state) const;
    void TextChanged();
    // The boxes tick the names of a list the user typed into the text field.
    void FollowTypedList();

    QScrollArea* FScroll;
    QWidget* FScrollContents;
    QLineEdit* FEdit = nullptr;
    QLabel* FExpressionNote = nullptr;
    bool FExpression = false;
    QStringList FNames;
    std::vector<TInnoPropertyState> FStates;
    std::vector<TFlagCheckBox*> FBoxAt; // per row; nullptr until made
    QList<TFlagCheckBox*> FBoxes;       // the made boxes
    int FRowHeight = 0;
};
