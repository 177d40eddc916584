#include "mainwindow/MainWindow.h"

#include "language/ui/EditorHighlighting.h"
#include "mainwindow/CodeEditorLink.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/PageHeader.h"
#include "mainwindow/ScriptEditorLink.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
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

} // namespace

void TfrmMain::BuildPages()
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
        BuildPageToolbar(info.id, toolbar);

        TSectionListView* list = nullptr;
        if (info.id == TPageId::pageScript)
            layout->addWidget(BuildScriptBody(), 1);
        else if (info.id == TPageId::pageCode)
            layout->addWidget(BuildCodeBody(), 1);
        else {
            QWidget* body = BuildListBody(info.id);
            list = static_cast<TSectionListView*>(body);
            layout->addWidget(body, 1);
        }
        FLists.append(list);
        PageControl->addWidget(page);

        TNavEntry* entry = pnlNavBar->AddEntry(info.navName, info.navCaption, info.tag, pageIcon(info.id));
        connect(entry, &TNavEntry::Clicked, this, [this](TNavEntry* clicked) {
            Guarded([&] { SelectNavigationEntry(clicked); });
        });
    }
    pnlNavBar->Select(pnlNavBar->Entries().first());
}

QWidget* TfrmMain::BuildScriptBody()
{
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

    // The link passes every edit to the document as the lines it touched, and back; the command
    // states follow once the document has it.
    FScriptLink = new TScriptEditorLink(SynEditInno, this);
    FScriptLink->Attach(FScript.get());
    connect(FScriptLink, &TScriptEditorLink::Changed, this, [this] { Guarded([this] { ScriptEditorChanged(); }); });
    // Every change of the document reaches the script editor as an undo step, so its save point
    // tells whether the text is the one last loaded or saved.
    connect(SynEditInno, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (!modified)
            ScriptSavePointReached();
    });
    return splitScript;
}

QWidget* TfrmMain::BuildCodeBody()
{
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
    // Like the script editor, the [Code] editor passes every edit on as it is made, and takes the
    // document's changes of the [Code] lines as undo steps.
    FCodeLink = new TCodeEditorLink(SynEditPascal, this);
    FCodeLink->Attach(FScript.get());
    connect(FCodeLink, &TCodeEditorLink::Changed, this, [this] { Guarded([this] { ScriptEditorChanged(); }); });
    connect(SynEditPascal, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (!modified)
            ScriptSavePointReached();
    });
    return splitCode;
}

QWidget* TfrmMain::BuildListBody(TPageId page)
{
    const TPageInfo& info = PageInfo(page);
    const TPageDescription& description = PageDescription(page);
    const QList<TListColumn>& columns = description.columns;
    auto* rows = new TSectionRowsModel(columns, [this](TRowKind kind, const TInnoSectionListItem& entry) {
        return RowIcon(int(kind), entry);
    }, this);
    auto* list = new TSectionListView(info.listName, description.multiSelect, rows, nullptr);
    list->SetColumnWidths(columns);
    if (page != TPageId::pageCustomMessages) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            UpdateCommandStates();
            popupGrid->popup(list->viewport()->mapToGlobal(pos));
        });
    } else {
        list->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(list, &TSectionListView::Clicked, this, [this, list] { Guarded([&] { ListClicked(list); }); });
    // A double click runs the page's Edit command.
    connect(list, &QAbstractItemView::doubleClicked, this, [this, page] {
        if (QAction* edit = PageNewEdit(page).second)
            edit->trigger();
    });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateCommandStates(); });
    // Whatever changes the selection (mouse, keys, Select All, a refresh, a move), the commands
    // and their states read the selection the view shows.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, list](const QItemSelection& selected, const QItemSelection& deselected) {
                SyncSelectedFlags(list, selected, deselected);
                UpdateCommandStates();
            });
    return list;
}

void TfrmMain::BuildPageToolbar(TPageId page, QWidget* bar)
{
    auto* toolbar = static_cast<QToolBar*>(bar);
    TMainActions& a = *FActions;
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

std::pair<QAction*, QAction*> TfrmMain::PageNewEdit(TPageId page) const
{
    const TPageDescription& description = PageDescription(page);
    if (!description.IsListPage())
        return {nullptr, nullptr};
    return {(*FActions).*description.newCommands.first(), (*FActions).*description.editCommand};
}

void TfrmMain::BuildToolbar()
{
    auto* toolbar = addToolBar(QStringLiteral("Main"));
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    toolbar->setFixedHeight(48);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TMainActions& a = *FActions;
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
        connect(command, &QAction::changed, proxy, [proxy, command] { proxy->setEnabled(command->isEnabled()); });
        connect(proxy, &QAction::triggered, command, &QAction::trigger);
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

void TfrmMain::BuildStatusBar()
{
    auto* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(i < 2 ? 80 : 50);
        panel->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        bar->addWidget(panel);
        FStatusPanels.append(panel);
    }
}
