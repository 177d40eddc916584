#include "mainwindow/MainWindow.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"

#include <QMenuBar>
#include "widgets/Scintilla.h"

namespace {

// The Section menu: caption and page, in menu order; an empty caption is a separator.
struct TSectionItem {
    QString caption;
    TPageId page;
};

const QList<TSectionItem>& sectionItems()
{
    using P = TPageId;
    static const QList<TSectionItem> items = {
        {"Inno Script", P::pageScript}, {"Files && Directories", P::pageFiles}, {"Icons", P::pageIconsGroups},
        {"Ini Files", P::pageIniFiles}, {"Registry", P::pageRegistry}, {"Messages", P::pageMessages},
        {"Custom Messages", P::pageCustomMessages}, {"Types", P::pageTypes}, {"Components", P::pageComponents},
        {"Tasks", P::pageTasks}, {"Languages", P::pageLanguages}, {"Install Actions", P::pageInstallActions},
        {"Uninstall Actions", P::pageUninstallActions}, {"Pascal Scripting", P::pageCode}, {"", P::pageScript},
        {"Pre-Compile Actions", P::pagePreCompile}, {"Post-Compile Actions", P::pagePostCompile},
    };
    return items;
}

// Adds actions in order; nullptr stands for a separator.
void addItems(QMenu* menu, const QList<QAction*>& items)
{
    for (QAction* item : items) {
        if (item)
            menu->addAction(item);
        else
            menu->addSeparator();
    }
}

} // namespace

void TfrmMain::BuildMenus()
{
    TMainActions& a = *FActions;
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addItems(file, {a.actNewProject, nullptr, a.actOpen});
    menuRecent = file->addMenu(QStringLiteral("&Recent Projects..."));
    menuRecent->setObjectName(QStringLiteral("menuRecent"));
    addItems(file, {nullptr, a.actSave, a.actSaveAs, nullptr, a.actCloseCurrent, nullptr, a.actExit});

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addItems(edit, {a.actScriptUndo, a.actScriptRedo, nullptr, a.actCut, a.actCopy, a.actPaste, nullptr,
                    a.actScriptFind, a.actScriptFindNext, a.actScriptFindPrevious, a.actScriptReplace, nullptr,
                    a.actGotoLine, nullptr, a.actPreferences});

    menuSection = bar->addMenu(QStringLiteral("&Section"));
    menuSection->setObjectName(QStringLiteral("menuSection"));
    for (const TSectionItem& item : sectionItems()) {
        if (item.caption.isEmpty()) {
            menuSection->addSeparator();
            continue;
        }
        const TPageId page = item.page;
        connect(menuSection->addAction(item.caption), &QAction::triggered, this, [this, page] {
            Guarded([&] { SelectNavigationEntry(NavigationEntry(page)); });
        });
    }

    QMenu* project = bar->addMenu(QStringLiteral("Project"));
    QMenu* options = project->addMenu(QStringLiteral("Setup Options..."));
    options->addActions(a.setupOptions);
    addItems(project, {a.actUseRelativePaths, nullptr, a.actAddMultipleFiles, a.actCreateUninstallIcon,
                       a.actCreateInternetShortcut, nullptr, a.actCompile, a.actCompileAndRun, a.actRunSetup, nullptr,
                       a.actOpenInInnoSetup, nullptr, a.actLogFile, a.actVerifyFiles});

    menuDynamic = bar->addMenu(PageInfo(TPageId::pageScript).pageCaption);
    menuDynamic->setObjectName(QStringLiteral("menuDynamic"));

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    addItems(tools, {a.actOpenInnoSetup, nullptr, a.actConfigureCodeSigningTools});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    addItems(help, {a.actInnoSetupHelp, a.actISPPHelp, a.actInnoToolsHelp, nullptr, a.actInnoSetupExtensionsKB, nullptr,
                    a.actCheckForUpdate, nullptr, a.actFacebook, a.actVisitWebsite, nullptr, a.actAbout});
}

void TfrmMain::RebuildPageMenus()
{
    TMainActions& a = *FActions;
    const TPageDescription& description = PageDescription(FActivePage);
    const auto addPageItems = [&a](QMenu* menu, const QList<TPageMenuItem>& items) {
        for (const TPageMenuItem& item : items) {
            if (item.submenu) {
                QMenu* sub = menu->addMenu(QString::fromLatin1(item.submenu));
                for (TCommand command : item.submenuItems)
                    sub->addAction(a.*command);
            } else if (item.command) {
                menu->addAction(a.*item.command);
            } else {
                menu->addSeparator();
            }
        }
    };
    for (QMenu* menu : {popupGrid, menuDynamic}) {
        menu->clear();
        // clear() leaves the sub-menus of the last rebuild behind as children of the menu.
        qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
        addItems(menu, {a.actCut, a.actCopy, a.actPaste, nullptr, a.actSelectAll, nullptr});
        addPageItems(menu, description.menuHead);
        if (!description.IsListPage())
            continue;
        for (TCommand command : kCommonListMenu)
            addItems(menu, {command ? a.*command : nullptr});
        addPageItems(menu, description.menuTail);
    }
    menuDynamic->setTitle(PageInfo(FActivePage).pageCaption);
}
