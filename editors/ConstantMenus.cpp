/*
 * Builds the constant sub-menus of an edit menu. Four fixed groups come from a static table; a
 * further "More constants" group is derived from a language catalogue and leaves out any constant
 * the fixed groups already offer. Each item is captioned "constant description"; the unescaped
 * caption is stored as the action's data, and ConstantOfCaption takes the constant back out of it
 * when the item is triggered. AddConstantMenus adds the fixed sub-menus at once and a hidden "More
 * constants" menu that is filled when the parent menu is about to show, and filled again only
 * after the compiler folder changes.
 */
#include "editors/ConstantMenus.h"

#include "catalogue/LanguageCatalogue.h"
#include "editors/ConstantMenuStyle.h"
#include "editors/DialogCatalogue.h"

#include <QMenu>
#include <QSet>
#include <memory>
#include <optional>

namespace {

// Adds one item; the caption's "&" is doubled in the shown text so that Qt makes no keyboard
// mnemonic of it.
void AddItem(QMenu* menu, const TConstantItem& item)
{
    QString shown = item.Caption();
    // replace changes shown in place, so the data below calls Caption() again to store the text
    // without the doubling.
    auto* action = menu->addAction(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    // The caption as written, from which the inserted constant is taken.
    action->setData(item.Caption());
}

// Each group gives its object name, its menu caption, the description column and the minimum menu
// width in pixels, and then its items.
QList<TConstantGroup> makeGroups()
{
    QList<TConstantGroup> groups;
    groups.append({QStringLiteral("DirectoryConstants"), QStringLiteral("Directory constants"), 100, 360, {
        {"{app}", "The application directory"},
        {"{win}", "The system's Windows directory"},
        {"{sys}", "The system's Windows System directory"},
        {"{syswow64}", "The actual directory in which 32-bit system files reside"},
        {"{src}", "The directory in which the setup files are located"},
        {"{sd}", "System Drive"},
        {"{pf}", "Program Files"},
        {"{pf32}", "Program Files directory (32bit)"},
        {"{pf64}", "Program Files directory (64bit)"},
        {"{cf}", " The path of the system's Common Files directory"},
        {"{cf32}", "Common Files directory (32bit)"},
        {"{cf64}", "Common Files directory (64bit)"},
        {"{tmp}", "Temporary directory"},
        {"{fonts}", "Fonts directory"},
        {"{dao}", "DAO directyory"},
    }});
    groups.append({QStringLiteral("Shellfolderconstants1"), QStringLiteral("Shell folder constants"), 150, 400, {
        {"{group}", "The path to the program group"},
        {"{localappdata}", "The path to the Application data folder"},
        {"{sendto}", "The path to the current user's Send To folder"},
        {"{userappdata}", "The path to the Application Data folder"},
        {"{commonappdata}", "The path to the Applications Data folder"},
        {"{userdesktop}", "The path to the desktop folder"},
        {"{commondesktop}", "The path to the desktop folder"},
        {"{userdocs}", "The path to the My Documents folder"},
        {"{commondocs}", "The path to the My Documents folder"},
        {"{userfavorites}", "The path to the Favorites folder"},
        {"{commonfavorites}", "The path to the Favorites folder"},
        {"{userprograms}", "The path to the Programs folder on the Start Menu"},
        {"{commonprograms}", "The path to the Programs folder on the Start Menu"},
        {"{userstartmenu}", "The path to the top level of the Start Menu"},
        {"{commonstartmenu}", "The path to the top level of the Start Menu"},
        {"{userstartup}", "The path to the Startup folder on the Start Menu"},
        {"{commonstartup}", "The path to the Startup folder on the Start Menu"},
        {"{usertemplates}", "The path to the Templates folder"},
        {"{commontemplates}", "The path to the Templates folder"},
    }});
    groups.append({QStringLiteral("NETFolders1"), QStringLiteral(".NET folder constants"), 100, 350, {
        {"{dotnet11}", "32-bit .NET Framework 1.1 root directory"},
        {"{dotnet20}", ".NET Framework version 2.0 root directory"},
        {"{dotnet2032}", "32-bit .NET Framework version 2.0 root directory"},
        {"{dotnet2064}", "64-bit .NET Framework version 2.0 root directory"},
        {"{dotnet40}", ".NET Framework version 4.0 root directory"},
        {"{dotnet4032}", "32-bit .NET Framework version 4.0 root directory"},
        {"{dotnet4064}", "64-bit .NET Framework version 4.0 root directory"},
    }});
    // Entries such as "{%NAME,DefaultValue}" hold no space before the closing brace, so the whole
    // placeholder text is inserted as written for the user to fill in.
    groups.append({QStringLiteral("Otherconstants1"), QStringLiteral("Other constants"), 230, 550, {
        {"{\\}", "A backslash character"},
        {"{%NAME,DefaultValue}", "Embeds an environment variable"},
        {"{cmd}", "The full pathname of the system's standard command interpreter"},
        {"{computername}", "The name of the computer"},
        {"{drive:Path}", "Returns the drive letter and colon from the specified path"},
        {"{groupname}", "Group selected on Select Program Group page"},
        {"{hwnd}", "Handle of the Setup program's background window"},
        {"{reg:HKxx\\SubkeyName,ValueName|Default}", "Embeds a registry value "},
        {"{ini:filename,section,key|defaultvalue}", "Embeds an Ini value "},
        {"{language}", "The internal name of the selected language"},
        {"{param:parametername|defaultvalue}", "Embeds a Command Line Parameter value"},
        {"{code:FunctionName|DefaultValue}", "Embeds a Code value"},
        {"{srcexe}", "The full pathname of the Setup program file"},
        {"{wizardhwnd}", "The window handle of the Setup wizard window"},
        {"{cm:MessageName}", "Embeds a custom message "},
        {"{cm:MessageName,Arguments}", "Embeds a custom message value based on the active language "},
        {"{uninstallexe}", "The full pathname of the uninstall program "},
        {"{sysuserinfoname}", "The name that Windows is registered to"},
        {"{sysuserinfoorg}", "The organization that Windows is registered to"},
        {"{userinfoname}", "The name that the user entered"},
        {"{userinfoorg}", "The organization that the user entered"},
        {"{userinfoserial}", "The serial number that the user entered"},
        {"{username}", "The name of the user who is running the Setup or Uninstall program "},
        {"{log}", "The log file name"},
    }});
    return groups;
}

} // namespace

const QList<TConstantGroup>& ConstantGroups()
{
    // Built on the first call only; C++ guarantees that a function-local static is initialised
    // once.
    static const QList<TConstantGroup> groups = makeGroups();
    return groups;
}

TConstantGroup CatalogueConstantGroup(const TLanguageCatalogue& catalogue)
{
    // Uses the same object name, caption and sizes as the empty "More constants" menu in
    // AddConstantMenus.
    TConstantGroup group{QStringLiteral("CatalogueConstants"), QStringLiteral("More constants"), 150, 550, {}};
    // Lower-cased so that the duplicate check ignores case: "{App}" from the catalogue counts as
    // already offered by "{app}".
    QSet<QString> offered;
    for (const TConstantGroup& fixed : ConstantGroups())
        for (const TConstantItem& item : fixed.items)
            offered.insert(item.constant.toLower());
    for (const TConstantInfo& constant : catalogue.constants) {
        const QString written = QLatin1Char('{') + constant.name + QLatin1Char('}');
        // Skips constants that take an argument, those with a newer name, and any already offered.
        if (constant.takesArgument || !constant.renamedTo.isEmpty() || offered.contains(written.toLower()))
            continue;
        // Added to the set so that a name repeated in the catalogue appears only once.
        offered.insert(written.toLower());
        // The menu shows one line: the description's first sentence, cut short.
        QString description = constant.description.section(QStringLiteral(". "), 0, 0).simplified();
        // A 90-character sentence becomes its first 67 characters plus "...", which is 70 in all.
        if (description.size() > 70)
            description = description.left(67) + QStringLiteral("...");
        group.items.append({written, description});
    }
    return group;
}

QString ConstantOfCaption(const QString& caption)
{
    // "{app} The application directory" gives "{app}"; a caption with no space is returned whole.
    QString constant = caption.section(QLatin1Char(' '), 0, 0);
    return constant.remove(QLatin1Char('&'));
}

QMenu* NewConstantMenu(const TConstantGroup& group, QWidget* parent)
{
    // The parent owns the menu, so it is deleted with its parent.
    auto* menu = new QMenu(group.caption, parent);
    menu->setObjectName(group.objectName);
    menu->setMinimumWidth(group.menuWidth);
    TConstantMenuStyle::Install(menu, group.descriptionColumn);
    for (const TConstantItem& item : group.items)
        AddItem(menu, item);
    return menu;
}

void AddConstantMenus(QMenu* menu, std::function<QString()> compilerDir, std::function<void(const QString&)> insert)
{
    // Each sub-menu reports its own triggered items; the caption stored as the action's data gives
    // the constant that is passed to insert.
    const auto connectItems = [insert](QMenu* sub) {
        QObject::connect(sub, &QMenu::triggered, sub,
                         [insert](QAction* item) { insert(ConstantOfCaption(item->data().toString())); });
    };
    for (const TConstantGroup& group : ConstantGroups()) {
        QMenu* sub = NewConstantMenu(group, menu);
        menu->addMenu(sub);
        connectItems(sub);
    }
    // Starts with no items and stays hidden until a catalogue yields some, so an empty "More
    // constants" entry is never offered.
    const TConstantGroup empty{QStringLiteral("CatalogueConstants"), QStringLiteral("More constants"), 150, 550, {}};
    QMenu* more = NewConstantMenu(empty, menu);
    menu->addMenu(more);
    more->menuAction()->setVisible(false);
    connectItems(more);
    // Filled again when the compiler folder of the preferences changed since.
    auto filledFor = std::make_shared<std::optional<QString>>();
    // The connection is tied to more, so it ends when that sub-menu is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, more, [more, compilerDir, filledFor] {
        const QString dir = compilerDir();
        // The same folder as last time keeps the items already built and loads nothing.
        if (*filledFor == dir)
            return;
        *filledFor = dir;
        // Clearing drops the items of the previous folder before the new catalogue's items are
        // added.
        more->clear();
        for (const TConstantItem& item : CatalogueConstantGroup(dialogcatalogue::Of(dir)).items)
            AddItem(more, item);
        // Shown only when the new catalogue offered at least one constant.
        more->menuAction()->setVisible(!more->isEmpty());
    });
}
