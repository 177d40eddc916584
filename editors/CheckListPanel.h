#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class TFlagCheckBox;

// A group of check boxes, one per name (the script's languages, components or tasks), in a
// scroll box; optionally with a text field below that the boxes fill: a click puts the checked
// names into it, joined by spaces, so the user may also type an expression there.
class TCheckListPanel final : public QWidget {
    Q_OBJECT
public:
    TCheckListPanel(const QString& groupCaption, const QString& scrollName, bool withEdit, QWidget* parent);

    // Replaces the boxes by one per name, in order.
    void SetNames(const QStringList& names);
    const QList<TFlagCheckBox*>& Boxes() const { return FBoxes; }
    // The text field; nullptr without one.
    QLineEdit* Edit() const { return FEdit; }

private:
    void BoxClicked();

    QWidget* FScrollContents;
    QVBoxLayout* FBoxLayout;
    QLineEdit* FEdit = nullptr;
    QList<TFlagCheckBox*> FBoxes;
};
