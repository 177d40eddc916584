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


// Sub-menu for one group, items captioned constant<TAB>description so that descriptions line up.
QMenu* NewConstantMenu(const TConstantGroup& group, QWidget* parent);
