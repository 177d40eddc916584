// How the main window is made: its pages, bars and menus, the command modules, and the links
// that keep its editors and lists showing the session.
#include "mainwindow/MainWindow.h"

#include "editors/MessageBoxes.h"
#include "language/ui/EditorHighlighting.h"
#include "mainwindow/BookmarkCommands.h"
#include "mainwindow/ChangeMarks.h"
#include "mainwindow/NavigationHistory.h"
#include "mainwindow/PrintCommand.h"
#include "mainwindow/CodeEditorLink.h"
#include "mainwindow/CommandKeys.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/EntryCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/FindInFilesCommands.h"
#include "mainwindow/ImportCommands.h"
#include "mainwindow/ListPages.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/LiveChecks.h"
#include "mainwindow/PageHeader.h"
#include "mainwindow/OutlinePane.h"
#include "mainwindow/ProblemsPane.h"
#include "mainwindow/ReferenceCommands.h"
#include "mainwindow/ScriptEditorLink.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SearchResultsPane.h"
#include "mainwindow/SectionListView.h"
#include "mainwindow/SideLists.h"
#include "mainwindow/TextEditing.h"
#include "mainwindow/ToolCommands.h"
#include "mainwindow/WindowCommands.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "preferences/InnoPreferences.h"

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include "widgets/Scintilla.h"

namespace {

QIcon stockIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

// The picture of a page, in its header and the navigation bar.
QIcon pageIcon(TPageId page)
{
    return stockIcon(PageDescription(page).picture);
}

QsciScintilla* newEditor(const QString& name, QWidget* parent)
{
    auto* editor = new QsciScintilla(parent);
    editor->setObjectName(name);
    editor->setUtf8(true);
    editor->setEolMode(QsciScintilla::EolWindows);
    QFont font(QStringLiteral("Courier New"), 9);
    font.setStyleHint(QFont::Monospace);
    editor->setFont(font);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginWidth(0, QStringLiteral("000000"));
    editor->setCaretLineVisible(true);
    editor->setCaretLineBackgroundColor(QColor(217, 227, 244)); // colour code 16049113
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    return editor;
}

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

QWidget* scriptBody(TfrmMain& w)
{
    QSplitter*& splitScript = w.splitScript;
    QsciScintilla*& SynEditInno = w.SynEditInno;
    QTabBar*& tabsMain = w.tabsMain;
    QWidget*& pnlInnoSectionsFunctions = w.pnlInnoSectionsFunctions;
    QSplitter*& splitSections = w.splitSections;
    QListWidget*& listInnoSections = w.listInnoSections;
    QListWidget*& listInnoCodeFunctions = w.listInnoCodeFunctions;
    splitScript = new QSplitter(Qt::Horizontal);
    splitScript->setObjectName(QStringLiteral("splitScript"));
    auto* editorArea = new QWidget(splitScript);
    auto* editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    SynEditInno = newEditor(QStringLiteral("SynEditInno"), editorArea);
    AttachScriptLexer(SynEditInno);
    editorLayout->addWidget(SynEditInno, 1);
    tabsMain = new QTabBar(editorArea);
    tabsMain->setObjectName(QStringLiteral("tabsMain"));
    tabsMain->setShape(QTabBar::RoundedSouth);
    tabsMain->setExpanding(false);
    tabsMain->setDocumentMode(true);
    editorLayout->addWidget(tabsMain);

    pnlInnoSectionsFunctions = new QWidget(splitScript);
    pnlInnoSectionsFunctions->setObjectName(QStringLiteral("pnlInnoSectionsFunctions"));
    auto* panelLayout = new QVBoxLayout(pnlInnoSectionsFunctions);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    splitSections = new QSplitter(Qt::Vertical, pnlInnoSectionsFunctions);
    splitSections->setObjectName(QStringLiteral("splitSections"));
    listInnoSections = new QListWidget(splitSections);
    listInnoSections->setObjectName(QStringLiteral("listInnoSections"));
    listInnoCodeFunctions = new QListWidget(splitSections);
    listInnoCodeFunctions->setObjectName(QStringLiteral("listInnoCodeFunctions"));
    splitSections->addWidget(listInnoSections);
    splitSections->addWidget(listInnoCodeFunctions);
    splitSections->setStretchFactor(0, 0);
    splitSections->setStretchFactor(1, 1);
    panelLayout->addWidget(splitSections);

    splitScript->addWidget(editorArea);
    splitScript->addWidget(pnlInnoSectionsFunctions);
    splitScript->setStretchFactor(0, 1);
    splitScript->setStretchFactor(1, 0);
    splitScript->setSizes({600, 180});
    splitSections->setSizes({250, 300});

    return splitScript;
}

QWidget* codeBody(TfrmMain& w)
{
    QSplitter*& splitCode = w.splitCode;
    QsciScintilla*& SynEditPascal = w.SynEditPascal;
    QListWidget*& JvImageListBox1 = w.JvImageListBox1;
    splitCode = new QSplitter(Qt::Horizontal);
    splitCode->setObjectName(QStringLiteral("splitCode"));
    SynEditPascal = newEditor(QStringLiteral("SynEditPascal"), splitCode);
    AttachPascalLexer(SynEditPascal);
    SynEditPascal->setTabWidth(2);
    JvImageListBox1 = new QListWidget(splitCode);
    JvImageListBox1->setObjectName(QStringLiteral("JvImageListBox1"));
    splitCode->addWidget(SynEditPascal);
    splitCode->addWidget(JvImageListBox1);
    splitCode->setStretchFactor(0, 1);
    splitCode->setStretchFactor(1, 0);
    splitCode->setSizes({600, 180});
    return splitCode;
}

void fillPageToolbar(TfrmMain& w, TPageId page, QToolBar* toolbar)
{
    TMainActions& a = *w.Actions();
    const TPageDescription& description = PageDescription(page);
    auto addAll = [toolbar, &a](const QList<TCommand>& commands) {
        for (TCommand command : commands)
            toolbar->addAction(a.*command);
    };
    if (page == TPageId::pageScript) {
        auto* includes = new QToolButton(toolbar);
        includes->setObjectName(QStringLiteral("btnIncludes"));
        includes->setText(QStringLiteral("# includes"));
        includes->setPopupMode(QToolButton::InstantPopup);
        auto* popupIncludes = new QMenu(includes);
        popupIncludes->setObjectName(QStringLiteral("popupIncludes"));
        includes->setMenu(popupIncludes);
        includes->setEnabled(false); // the includes menu comes with include files
        toolbar->addWidget(includes);
    }
    addAll(description.textToolbar);
    if (!description.IsListPage())
        return;
    if (description.newDropDown) {
        // One New button whose arrow offers every kind of new entry.
        auto* menu = new QMenu(toolbar);
        for (TCommand command : description.newCommands)
            menu->addAction(a.*command);
        auto* button = new QToolButton(toolbar);
        button->setDefaultAction(a.*description.newCommands.first());
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toolbar->addWidget(button);
    } else {
        addAll(description.newCommands);
    }
    addAll({description.editCommand});
    addAll(kCommonListCommands);
    addAll(description.toolbarTail);
    // Move Up and Move Down are arrows (named by their tooltips), so that every page's buttons
    // fit beside each other at the window's default width.
    const std::pair<QAction*, QStyle::StandardPixmap> arrows[] = {{a.actMoveUp, QStyle::SP_ArrowUp},
                                                                  {a.actMoveDown, QStyle::SP_ArrowDown}};
    for (const auto& [action, arrow] : arrows) {
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action))) {
            action->setIcon(stockIcon(arrow));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

void mainToolbar(TfrmMain& w)
{
    auto* toolbar = w.addToolBar(QStringLiteral("Main"));
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    toolbar->setFixedHeight(48);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TMainActions& a = *w.Actions();
    struct Button {
        QString caption;
        QAction* action;
        QStyle::StandardPixmap picture;
    };
    const QList<Button> buttons = {
        {QStringLiteral("New"), a.actNewProject, QStyle::SP_FileIcon},
        {QStringLiteral("Open"), a.actOpen, QStyle::SP_DialogOpenButton},
        {QStringLiteral("Save"), a.actSave, QStyle::SP_DialogSaveButton},
        {QStringLiteral("&Wizard"), a.actWizard, QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("Compile"), a.actCompile, QStyle::SP_MediaPlay},
        {QStringLiteral("Settings"), a.actSettings, QStyle::SP_FileDialogDetailedView},
    };
    for (int i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            toolbar->addSeparator();
        // The button shows its own caption under the picture and follows its command's state.
        QAction* command = buttons[i].action;
        auto* proxy = new QAction(stockIcon(buttons[i].picture), buttons[i].caption, toolbar);
        proxy->setEnabled(command->isEnabled());
        QObject::connect(command, &QAction::changed, proxy, [proxy, command] { proxy->setEnabled(command->isEnabled()); });
        QObject::connect(proxy, &QAction::triggered, command, &QAction::trigger);
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QStringLiteral("tb_") + command->objectName());
        button->setDefaultAction(proxy);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(buttons[i].action == a.actSettings ? 70 : 55, 44); // room for the drop-down arrow
        if (buttons[i].action == a.actSettings) {
            auto* options = new QMenu(button);
            options->addActions(a.setupOptions);
            button->setMenu(options);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        toolbar->addWidget(button);
    }
}

QList<QLabel*> statusPanels(TfrmMain& w)
{
    QList<QLabel*> panels;
    auto* bar = w.statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(i < 2 ? 80 : 50);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(panel);
        panels.append(panel);
    }
    return panels;
}

void mainMenus(TfrmMain& w)
{
    TMainActions& a = *w.Actions();
    QMenuBar* bar = w.menuBar();
    QMenu*& menuRecent = w.menuRecent;
    QMenu*& menuSection = w.menuSection;
    QMenu*& menuDynamic = w.menuDynamic;

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    addItems(file, {a.actNewProject, nullptr, a.actOpen});
    menuRecent = file->addMenu(QStringLiteral("&Recent Projects..."));
    menuRecent->setObjectName(QStringLiteral("menuRecent"));
    addItems(file, {nullptr, a.actSave, a.actSaveAs, nullptr, a.actPrint, nullptr, a.actCloseCurrent, nullptr, a.actExit});

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    addItems(edit, {a.actScriptUndo, a.actScriptRedo, nullptr, a.actCut, a.actCopy, a.actPaste, nullptr,
                    a.actScriptFind, a.actScriptFindNext, a.actScriptFindPrevious, a.actScriptReplace, nullptr,
                    a.actFindInFiles, a.actReplaceInFiles, nullptr,
                    a.actGotoLine, nullptr, a.actAddNextOccurrence, a.actSelectAllOccurrences, nullptr, a.actFoldAll,
                    a.actUnfoldAll, nullptr});
    QMenu* bookmarks = edit->addMenu(QStringLiteral("&Bookmarks"));
    bookmarks->setObjectName(QStringLiteral("menuBookmarks"));
    addItems(edit, {a.actNavigateBack, a.actNavigateForward, a.actGotoFile, nullptr, a.actPreferences});

    menuSection = bar->addMenu(QStringLiteral("&Section"));
    menuSection->setObjectName(QStringLiteral("menuSection"));
    for (const TSectionItem& item : sectionItems()) {
        if (item.caption.isEmpty()) {
            menuSection->addSeparator();
            continue;
        }
        const TPageId page = item.page;
        QObject::connect(menuSection->addAction(item.caption), &QAction::triggered, &w, [&w, page] {
            RunGuarded(&w, [&] { w.SelectPage(page); });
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

// The Problems pane, docked under the pages and hidden until asked for; the status bar counts
// the problems and opens it with a click.
void problemsPane(TfrmMain& w)
{
    auto* pane = new TProblemsPane([&w](const QString& file, int line, int column) {
        w.PostGotoScriptPosition(file, line, column);
    });
    auto* dock = new QDockWidget(QStringLiteral("Problems"), &w);
    dock->setObjectName(QStringLiteral("ProblemsDock"));
    dock->setWidget(pane);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    w.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
    auto* count = new QToolButton(w.statusBar());
    count->setObjectName(QStringLiteral("ProblemCount"));
    count->setAutoRaise(true);
    count->setToolTip(QStringLiteral("Show the problems of the script"));
    count->setText(QStringLiteral("No problems"));
    w.statusBar()->addPermanentWidget(count);
    QObject::connect(count, &QToolButton::clicked, dock, [dock] {
        dock->show();
        dock->raise();
    });
}

// The search results pane, docked beside the Problems pane and hidden until a search fills it.
void searchResultsPane(TfrmMain& w)
{
    auto* pane = new TSearchResultsPane(w.Session(), [&w](const QString& file, int line, int column, int length) {
        QMetaObject::invokeMethod(&w, [&w, file, line, column, length] {
            RunGuarded(&w, [&] { w.Tabs().SelectText(file, line, column, length); });
        }, Qt::QueuedConnection);
    });
    auto* dock = new QDockWidget(QStringLiteral("Search Results"), &w);
    dock->setObjectName(QStringLiteral("SearchResultsDock"));
    dock->setWidget(pane);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    w.addDockWidget(Qt::BottomDockWidgetArea, dock);
    w.tabifyDockWidget(w.findChild<QDockWidget*>(QStringLiteral("ProblemsDock")), dock);
    dock->hide();
}

// The Outline pane, docked left of the pages and hidden until asked for. A [Code] symbol opens
// on the [Code] page, as the routine list beside the [Code] editor does; an #include opens its
// file's tab; everything else stands on the script page.
void outlinePane(TfrmMain& w)
{
    auto* pane = new TOutlinePane(w.Session().Document(), [&w](const TOutlineSymbol& symbol) {
        RunGuarded(&w, [&] {
            const bool code = symbol.kind == TOutlineKind::Function || symbol.kind == TOutlineKind::Procedure
                || symbol.kind == TOutlineKind::Variable || symbol.kind == TOutlineKind::Constant;
            if (code) {
                const TCodeSectionView& view = w.Session().CodeView();
                int shown = 0;
                while (shown < view.Count() && view.DocumentLine(shown) < symbol.line)
                    ++shown;
                if (shown < view.Count() && view.DocumentLine(shown) == symbol.line) {
                    w.SelectPage(TPageId::pageCode);
                    w.SynEditPascal->setCursorPosition(shown, symbol.nameColumn);
                    w.SynEditPascal->setFirstVisibleLine(std::max(0, shown - 5));
                    w.PostFocusEditor(w.SynEditPascal);
                    return;
                }
            }
            if (symbol.kind == TOutlineKind::Include) {
                const QString file = w.Session().Document().IncludesFileFromLine(symbol.line + 1);
                if (!file.isEmpty() && QFileInfo(file).isFile()) {
                    w.PostGotoScriptPosition(file, 1, 1);
                    return;
                }
            }
            w.PostGotoScriptPosition({}, symbol.line + 1, symbol.nameColumn + 1);
        });
    });
    auto* dock = new QDockWidget(QStringLiteral("Outline"), &w);
    dock->setObjectName(QStringLiteral("OutlineDock"));
    dock->setWidget(pane);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    w.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->hide();
}

// The View menu, before the Section menu: the panes shown or hidden.
void viewMenu(TfrmMain& w)
{
    auto* view = new QMenu(QStringLiteral("&View"), w.menuBar());
    view->setObjectName(QStringLiteral("menuView"));
    for (const char* name : {"OutlineDock", "ProblemsDock", "SearchResultsDock"}) {
        if (auto* dock = w.findChild<QDockWidget*>(QLatin1String(name)))
            view->addAction(dock->toggleViewAction());
    }
    w.menuBar()->insertMenu(w.menuSection->menuAction(), view);
}

} // namespace

void TfrmMain::Compose()
{
    ComposePages();
    mainToolbar(*this);
    mainMenus(*this);
    FStatusPanels = statusPanels(*this);
    problemsPane(*this);
    searchResultsPane(*this);
    outlinePane(*this);
    viewMenu(*this);
    FCatalogue = new TCatalogueHolder(this);
    FTabs = new TFileTabs(*this, tabsMain, SynEditInno, SynEditPascal, popupGrid, *FCatalogue);
    new TReferenceCommands(*this, *FTabs, SynEditInno, SynEditPascal, *findChild<TSearchResultsPane*>(),
                           *findChild<QDockWidget*>(QStringLiteral("SearchResultsDock")));
    FFiles = new TScriptFileCommands(*this, menuRecent);
    FSideLists = new TSideLists(*this, SynEditPascal, {listInnoSections, listInnoCodeFunctions, JvImageListBox1});
    FCompile = new TCompileCommands(*this);
    auto* history = new TNavigationHistory(*this, *FTabs, SynEditInno, SynEditPascal);
    auto* bookmarks = new TBookmarkCommands(*this, *FTabs, SynEditInno, SynEditPascal,
                                            findChild<QMenu*>(QStringLiteral("menuBookmarks")));
    bookmarks->SetJumpHook([history] { history->Jumping(); });
    ConnectPrintCommand(*this, SynEditInno);
    FollowChangeHistory(*FSession, *FTabs, SynEditInno, SynEditPascal);
    ConnectSession();
    ConnectCommands();
}

void TfrmMain::ComposePages()
{
    auto* work = new QWidget(this);
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(8, 4, 8, 8);

    splitNavBar = new QSplitter(Qt::Horizontal, work);
    splitNavBar->setObjectName(QStringLiteral("splitNavBar"));
    splitNavBar->setHandleWidth(7);
    splitNavBar->setChildrenCollapsible(false);
    pnlNavBar = new TNavigationBar(splitNavBar);
    PageControl = new QStackedWidget(splitNavBar);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    splitNavBar->addWidget(pnlNavBar);
    splitNavBar->addWidget(PageControl);
    splitNavBar->setStretchFactor(0, 0);
    splitNavBar->setStretchFactor(1, 1);
    splitNavBar->setSizes({186, 700});
    // Moving the splitter redraws the navigation entries.
    connect(splitNavBar, &QSplitter::splitterMoved, pnlNavBar, [this] { pnlNavBar->update(); });
    workLayout->addWidget(splitNavBar);
    setCentralWidget(work);

    popupGrid = new QMenu(this);
    popupGrid->setObjectName(QStringLiteral("popupGrid"));
    FListPages = new TListPages(*this, popupGrid, [this] { FTabs->ShowDocumentTab(); });

    for (const TPageInfo& info : PageTable()) {
        auto* page = new QWidget(PageControl);
        page->setObjectName(info.pageName);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* header = new TPageHeader(info.pageTitle, pageIcon(info.id), page);
        connect(header, &TPageHeader::PictureClicked, this, [this] { Actions()->actFacebook->trigger(); });
        connect(header, &TPageHeader::WebClicked, this, [this] { Actions()->actVisitWebsite->trigger(); });
        layout->addWidget(header);
        auto* toolbar = new QToolBar(page);
        toolbar->setObjectName(QStringLiteral("toolbar_") + info.pageName);
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        layout->addWidget(toolbar);
        fillPageToolbar(*this, info.id, toolbar);

        if (info.id == TPageId::pageScript)
            layout->addWidget(scriptBody(*this), 1);
        else if (info.id == TPageId::pageCode)
            layout->addWidget(codeBody(*this), 1);
        else
            layout->addWidget(FListPages->MakeList(info.id), 1);
        PageControl->addWidget(page);

        TNavEntry* entry = pnlNavBar->AddEntry(info.navName, info.navCaption, info.tag, pageIcon(info.id));
        connect(entry, &TNavEntry::Clicked, this, [this](TNavEntry* clicked) {
            RunGuarded(this, [&] { SelectNavigationEntry(clicked); });
        });
    }
    pnlNavBar->Select(pnlNavBar->Entries().first());
    FListPages->SetScriptEditor(SynEditInno);
}

void TfrmMain::ConnectSession()
{
    TScriptSession& session = *FSession;
    // Either editor (or an include's) passed an edit to the document or took one from it. A key
    // typed into many selections, or its undo, makes one edit per selection: while an editor has
    // more than one, the lists and command states follow once, after the last of those edits.
    const auto updateAfterEdit = [this] {
        RunGuarded(this, [this] {
            FSideLists->Invalidate();
            UpdateCommandStates();
        });
    };
    const auto updatePending = std::make_shared<bool>(false);
    const auto editorChanged = [this, updateAfterEdit, updatePending] {
        if (SynEditInno->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) <= 1
            && SynEditPascal->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) <= 1) {
            updateAfterEdit();
        } else if (!*updatePending) {
            *updatePending = true;
            QMetaObject::invokeMethod(this, [updateAfterEdit, updatePending] {
                *updatePending = false;
                updateAfterEdit();
            }, Qt::QueuedConnection);
        }
    };
    // Both editors pass every edit to the document as the lines it touched, and show the
    // document's changes as undo steps, so their save points tell whether the text is the one
    // last loaded or saved; the command states follow once the document has an edit.
    auto* scriptLink = new TScriptEditorLink(SynEditInno, this);
    scriptLink->Attach(&session.Document());
    connect(scriptLink, &TScriptEditorLink::Changed, this, editorChanged);
    auto* codeLink = new TCodeEditorLink(SynEditPascal, this);
    codeLink->Attach(&session);
    connect(codeLink, &TCodeEditorLink::Changed, this, editorChanged);
    // Completion, call tips and hover texts read the document, which both editors always equal.
    const TScriptLines* lines = &session.Document().Script();
    new TEditorAssist(SynEditInno, [lines] { return AssistTextOf(*lines); }, *FCatalogue);
    new TEditorAssist(SynEditPascal, [&session, lines] {
        const QStringList* shown = &session.CodeView().Lines();
        return TAssistText{[shown](int i) { return shown->at(i); }, int(shown->size()), true, lines};
    }, *FCatalogue);
    for (QsciScintilla* editor : {SynEditInno, SynEditPascal})
        connect(editor, &QsciScintilla::modificationChanged, this, [this](bool modified) {
            if (!modified)
                FSession->SavePointReached();
        });

    connect(&session, &TScriptSession::Opened, this, [this] {
        listInnoSections->clear();
        listInnoCodeFunctions->clear();
        JvImageListBox1->clear();
        FTabs->Rebuild(-1);
        RefreshPage(FActivePage);
        FSideLists->Invalidate();
    });
    connect(&session, &TScriptSession::Reloaded, this, [this] {
        RefreshPage(FActivePage);
        FSideLists->Invalidate();
    });
    connect(&session, &TScriptSession::StateChanged, this, [this] {
        if (FShown) // not while the window is being built
            UpdateCommandStates();
    });
    connect(FTabs, &TFileTabs::IncludeEdited, this, editorChanged);
    connect(FTabs, &TFileTabs::CaretMoved, this, [this] { UpdateStatusBar(); });
    // The checks follow the text; their problems go to the pane and the status bar.
    auto* checks = new TLiveChecks(session, *FCatalogue, [this] { return FPreferences->CompilerDir(); },
                                   [this] { return !FCompileMode && FPreferences->CompilerCheck(); }, SynEditInno,
                                   SynEditPascal, this);
    checks->SetIncludeEditors([this](const TIncludeDocument* include) { return FTabs->EditorOf(include); });
    // The names defined and never used join the checks' problems as hints; a long script's names
    // come a moment after its first checks.
    auto* references = findChild<TReferenceCommands*>();
    auto checked = std::make_shared<std::pair<TProblemList, QString>>();
    const auto publish = [this, references, checked] {
        TProblemList problems = checked->first;
        const QString& note = checked->second;
        if (FPreferences->UnusedNameHints())
            problems += references->UnusedNameHints();
        findChild<TProblemsPane*>()->SetProblems(problems, note);
        const auto errors = std::count_if(problems.begin(), problems.end(), [](const TProblem& p) { return p.IsError(); });
        const auto warnings = std::count_if(problems.begin(), problems.end(), [](const TProblem& p) {
            return p.severity == TProblem::TSeverity::Warning;
        });
        findChild<QToolButton*>(QStringLiteral("ProblemCount"))
            ->setText(errors + warnings == 0 ? QStringLiteral("No problems")
                                         : QStringLiteral("%1 %2, %3 %4")
                                               .arg(errors)
                                               .arg(errors == 1 ? QStringLiteral("error") : QStringLiteral("errors"))
                                               .arg(warnings)
                                               .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings")));
    };
    connect(checks, &TLiveChecks::Checked, this, [checked, publish](const TProblemList& problems, const QString& note) {
        *checked = {problems, note};
        publish();
    });
    connect(references, &TReferenceCommands::NamesRead, this, [this, publish] {
        if (FPreferences->UnusedNameHints())
            publish();
    });
    // Each time Corvane becomes the active application it looks whether another program wrote
    // the script or an open include file, and offers to reload it.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && !FCompileMode && FShown)
            QMetaObject::invokeMethod(this, [this] { RunGuarded(this, [this] { FSession->CheckFilesChangedOnDisk(); }); },
                                      Qt::QueuedConnection);
    });
}


void TfrmMain::ConnectCommands()
{
    TMainActions& a = *FActions;
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { RunGuarded(this, command); });
    };
    on(a.actExit, [this] { close(); }); // closing asks the save question
    on(a.actFindInScript, [this] { FListPages->FindInScript(FActivePage); });
    on(a.actScriptUndo, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->undo();
        UpdateCommandStates();
    });
    on(a.actScriptRedo, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->redo();
        UpdateCommandStates();
    });
    on(a.actCut, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->cut();
    });
    on(a.actCopy, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->copy();
    });
    on(a.actPaste, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->paste();
    });
    on(a.actSelectAll, [this] {
        if (QsciScintilla* editor = ActiveSynEdit()) {
            editor->selectAll();
        } else if (TSectionListView* list = ActivePageList()) {
            list->selectAll();
        }
        UpdateCommandStates();
    });

    auto* keys = new TCommandKeys(this, a);
    keys->Watch(SynEditInno, TCommandContext::ScriptEditor);
    keys->Watch(SynEditPascal, TCommandContext::CodeEditor);
    for (TSectionListView* list : FListPages->Lists())
        if (list)
            keys->Watch(list, TCommandContext::ListPage);
    for (QsciScintilla* editor : {SynEditInno, SynEditPascal}) {
        connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
            UpdateCommandStates();
            popupGrid->popup(editor->mapToGlobal(pos));
        });
        connect(editor, &QsciScintilla::selectionChanged, this, [this] { UpdateCommandStates(); });
        connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatusBar(); });
    }
    ConnectTextEditing(*this, SynEditInno, SynEditPascal);
    ConnectFindCommands(*this);
    new TFindInFilesCommands(*this, *FTabs, *findChild<TSearchResultsPane*>(),
                             *findChild<QDockWidget*>(QStringLiteral("SearchResultsDock")));
    ConnectSettingsCommands(*this);
    new TEntryCommands(*this);
    new TImportCommands(*this, SynEditInno);
    new TToolCommands(*this);
    ConnectPreferencesCommands(*this, [this](bool everything) {
        ApplyAllEditorPreferences(this, SynEditPascal, *FPreferences);
        FCatalogue->Load(FPreferences->CompilerDir()); // the compiler folder may be another now
        if (everything) {
            FTabs->ApplyTabPosition(FPreferences->TabPosition());
            FListPages->ApplyFontSize(FPreferences->ListViewFontSize());
        }
    });
}

void RebuildPageMenus(TfrmMain& w, TPageId activePage)
{
    TMainActions& a = *w.Actions();
    const TPageDescription& description = PageDescription(activePage);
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
    for (QMenu* menu : {w.popupGrid, w.menuDynamic}) {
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
    w.menuDynamic->setTitle(PageInfo(activePage).pageCaption);
}
