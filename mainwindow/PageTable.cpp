#include "mainwindow/PageTable.h"

const QList<TPageInfo>& PageTable()
{
    using P = TPageId;
    static const QList<TPageInfo> table = {
        {P::pageScript, "optPanel1", "  Inno Setup Script", 1, "pageScript", "Inno Script", "Inno Setup Script", ""},
        {P::pageFiles, "optPanel2", "  Files && Directories", 2, "pageFiles", "Files && Dirs", "Files && Directories", "listFiles"},
        {P::pageIconsGroups, "optPanel3", "  Icons", 3, "pageIconsGroups", "Icons", "Icons", "listIcons"},
        {P::pageIniFiles, "optPanel4", "  Ini Files", 4, "pageIniFiles", "Ini Files", "Ini Files", "listIniFiles"},
        {P::pageRegistry, "optPanel5", "  Registry", 5, "pageRegistry", "Registry", "Registry", "listRegistry"},
        {P::pageMessages, "optPanel6", "  Messages", 6, "pageMessages", "Messages", "Standard Installation Messages", "listMessages"},
        {P::pageCustomMessages, "optPanel7", "  Custom Messages", 7, "pageCustomMessages", "Custom Messages", "Custom Installation Messages", "listCustomMessages"},
        {P::pageTypes, "optPanel8", "  Types", 8, "pageTypes", "Install Types", "Installation Types", "listTypes"},
        {P::pageComponents, "optPanel9", "  Components", 9, "pageComponents", "Components", "Installation Components", "listComponents"},
        {P::pageTasks, "optPanel10", "  Tasks", 10, "pageTasks", "Install Tasks", "Installation Tasks", "listTasks"},
        {P::pageLanguages, "optPanel11", "  Languages", 11, "pageLanguages", "Languages", "Languages", "listLanguage"},
        {P::pageCode, "optPanel12", "  Pascal Scripting", 12, "pageCode", "Pascal Scripting", "Pascal Scripting", ""},
        {P::pageInstallActions, "optPanel13", "  Install Actions", 14, "pageInstallActions", "Install Actions", "Installation Actions", "listInstallActions"},
        {P::pageUninstallActions, "optPanel14", "  Uninstall Actions", 15, "pageUninstallActions", "Uninstall Actions", "Uninstallation Actions", "listUninstallActions"},
        {P::pagePreCompile, "optPanel16", "  Pre-Compile Actions", 16, "pagePreCompile", "Pre Compile", "Pre-Compile Steps", "listPreCompile"},
        {P::pagePostCompile, "optPanel17", "  Post-Compile Actions", 17, "pagePostCompile", "Post Compile", "Post-Compile Steps", "listPostCompile"},
    };
    return table;
}

const TPageInfo& PageInfo(TPageId id)
{
    return PageTable().at(int(id));
}

bool PageOfTag(int tag, TPageId& id)
{
    for (const TPageInfo& info : PageTable()) {
        if (info.tag == tag) {
            id = info.id;
            return true;
        }
    }
    return false;
}

QString ShownCaption(const QString& stored)
{
    QString shown = stored;
    return shown.replace(QLatin1String("&&"), QLatin1String("&"));
}
