#pragma once

#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class TLanguageCatalogue;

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

// The constants of the catalogue that take no argument and that no fixed group offers ({autopf},
// {commonpf}, {sysnative}, ...), old names kept for compatibility left out; no items without a
// help file.
TConstantGroup CatalogueConstantGroup(const TLanguageCatalogue& catalogue);

// The constant a caption inserts: the caption up to its first space, every "&" removed.
QString ConstantOfCaption(const QString& caption);

// Sub-menu for one group: each item captioned with the constant, a space and the description,
// drawn in two columns (the description at the group's offset).
QMenu* NewConstantMenu(const TConstantGroup& group, QWidget* parent);

// The constant menus of an edit menu: the fixed groups, then "More constants" from the catalogue
// of the compiler folder compilerDir names, read when the menu first opens (so a window does not
// wait for the help file). insert gets the constant of a chosen item.
void AddConstantMenus(QMenu* menu, std::function<QString()> compilerDir, std::function<void(const QString&)> insert);
