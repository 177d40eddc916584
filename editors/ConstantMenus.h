#pragma once

#include <QList>
#include <QString>

class QMenu;
class QWidget;

// The Inno Setup constants offered in the right-click menu of edit fields.
struct TConstantItem {
    QString constant;
    QString description;
    // The item's caption: the constant, one space, the description.
    QString Caption() const { return constant + QLatin1Char(' ') + description; }
};

struct TConstantGroup {
    QString objectName;
    QString caption;
    int descriptionColumn; // pixels from the item's left edge
    int menuWidth;
    QList<TConstantItem> items;
};

// "Directory constants", "Shell folder constants", ".NET folder constants", "Other constants".
const QList<TConstantGroup>& ConstantGroups();

// The constant a caption inserts: the caption up to its first space, every "&" removed.
QString ConstantOfCaption(const QString& caption);

// Sub-menu for one group: each item captioned with the constant, a space and the description,
// drawn in two columns (the description at the group's offset).
QMenu* NewConstantMenu(const TConstantGroup& group, QWidget* parent);
