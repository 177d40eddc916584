#pragma once

#include "editors/InnoBaseForm.h"
#include "editors/InnoMainWindow.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/PageTable.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QsciScintilla;
class TCatalogueHolder;
class TCompileCommands;
class TFileTabs;
class TListPages;
class TNavEntry;
class TNavigationBar;
class TScriptFileCommands;
class TScriptSession;
class TSideLists;
class TWindowLayout;
class TWindowQuestions;
struct TMainActions;

// The main window: shows one script session (the script as text, or as one list page per section
// kind, with its include files in tabs), holds the preferences for the whole run, and answers the
// other windows' requests. The commands live in their own modules, which reach the window
// through ICommandWindow.
class TfrmMain final : public QMainWindow, public TfrmInnoBase, public IInnoMainWindow, public ICommandWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name. preferences: the store to use.
    TfrmMain(const QStringList& arguments, std::unique_ptr<TInnoPreferences> preferences, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The session and its document, and the preferences, owned for the whole run.
    TScriptSession& Session() const override { return *FSession; }
    TInnoScript* SelectedScript() const;
    TInnoPreferences* SelectedPreferences() const override { return FPreferences.get(); }
    // The command modules that hold state of their own.
    TScriptFileCommands& Files() const { return *FFiles; }
    TFileTabs& Tabs() const { return *FTabs; }
    TSideLists& SideLists() const { return *FSideLists; }
    TCompileCommands& Compiling() const { return *FCompile; }

    // Requests of the other windows.
    void PostCommandStates() override;
    void PostGotoScriptPosition(const QString& file, int line, int column) override;
    void PostFocusEditor(QWidget* editor) override;
    void SetOutputFile(const QStringList& lines) override;
    QStringList RequestCheckFunctions() override;
    QStringList RequestCodeProcedures() override;

    // What the command modules ask of the window.
    QWidget* Widget() override { return this; }
    IInnoMainWindow* Requests() override { return this; }
    TMainActions* Actions() const override { return FActions.get(); }
    TPageId ActivePage() const override { return FActivePage; }
    TSectionListView* PageList(TPageId page) const override;
    QsciScintilla* ActiveSynEdit() const override;
    void SelectPage(TPageId page) override;
    void RefreshPage(TPageId page) override;
    void UpdateCommandStates() override;

    // The process's exit code: that of a command-line compile, else 0.
    int ExitCode() const;
    // Closes the window the normal way, without asking the save question again: the caller
    // asked it just before (the update check asks before it downloads).
    void CloseAfterSaveQuestion();

    // Pages
    void SelectNavigationEntry(TNavEntry* entry);
    TNavEntry* NavigationEntry(TPageId page) const;
    void ShowPage(TPageId page);
    // The window caption, the file tabs and the status bar: file name, modified state, caret.
    void UpdateStatusBar();

    // Controls, named as the design names them.
    QsciScintilla* SynEditInno;
    QsciScintilla* SynEditPascal;
    QStackedWidget* PageControl;
    TNavigationBar* pnlNavBar;
    QMenu* menuDynamic;
    QMenu* popupGrid;
    QMenu* menuRecent;
    QMenu* menuSection;
    QTabBar* tabsMain;
    QListWidget* listInnoSections;
    QListWidget* listInnoCodeFunctions;
    QListWidget* JvImageListBox1;
    QWidget* pnlInnoSectionsFunctions;
    QSplitter* splitNavBar;
    QSplitter* splitScript;
    QSplitter* splitSections;
    QSplitter* splitCode;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Makes the controls, the menus and the command modules (MainComposition.cpp).
    void Compose();
    void ComposePages();
    void ConnectSession();
    void ConnectCommands();

    void FirstShow();
    bool RunCommandLine();

    QStringList FArguments;
    std::unique_ptr<TMainActions> FActions;
    std::unique_ptr<TWindowQuestions> FQuestions;
    std::unique_ptr<TScriptSession> FSession;
    std::unique_ptr<TInnoPreferences> FPreferences;
    TScriptFileCommands* FFiles = nullptr;
    TFileTabs* FTabs = nullptr;
    TListPages* FListPages = nullptr;
    TSideLists* FSideLists = nullptr;
    TCompileCommands* FCompile = nullptr;
    TCatalogueHolder* FCatalogue = nullptr; // for the editors' completion, call tips and hover texts
    QList<TNavEntry*> FBevelButtons;
    bool FCompileMode = false;
    bool FShown = false;
    bool FSaveQuestionAnswered = false;
    TPageId FActivePage = TPageId::pageScript;
    std::unique_ptr<TWindowLayout> FLayout;
    QList<QLabel*> FStatusPanels;
    // What the command states read, kept up to date by events so that a keystroke does not
    // scan the script or read the clipboard.
    class TScriptValueWatch* FUseRelativePaths = nullptr;
    bool FClipboardHasText = false;
};

// The page menus (the page's own menu and the right-click menu) for the page shown.
void RebuildPageMenus(TfrmMain& window, TPageId activePage);
