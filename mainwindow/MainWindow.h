#pragma once

#include "editors/InnoBaseForm.h"
#include "editors/InnoMainWindow.h"
#include "mainwindow/PageTable.h"
#include "widgets/FileIcons.h"

#include <QMainWindow>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QItemSelection;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QsciScintilla;
class TCodeEditorLink;
class TCommandKeys;
class TCompilerHostPool;
class TInnoIncludeFile;
class TInnoIncludeFileList;
class TInnoScript;
class TInnoSectionListItem;
class TEditorSearch;
class TNavEntry;
class TNavigationBar;
class TScriptEditorLink;
class TScriptValueWatch;
class TSectionListView;
class TWindowLayout;
struct TCompileResult;
struct TMainActions;

// The main window: owns the script document and the preferences for the whole run, shows the
// script as text or as one list page per section kind, and answers the other windows' requests.
class TfrmMain final : public QMainWindow, public TfrmInnoBase, public IInnoMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name. preferences: the store to use.
    TfrmMain(const QStringList& arguments, std::unique_ptr<TInnoPreferences> preferences, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The document and the preferences, owned for the whole run.
    TInnoScript* SelectedScript() const { return FScript.get(); }
    TInnoPreferences* SelectedPreferences() const { return FPreferences.get(); }
    // Requests of the other windows.
    void PostCommandStates() override;
    void PostGotoScriptPosition(const QString& file, int line, int column) override;
    void PostFocusEditor(QWidget* editor) override;
    void SetOutputFile(const QStringList& lines) override;
    void PostShowStartupSection();
    // The compiler host to start ("program", "arguments"...); the one next to Corvane when empty.
    void SetHostCommand(const QStringList& command) { FHostCommand = command; }
    TCompilerHostPool& CompilerHosts() const { return *FHosts; }

    // Start-up and lifecycle
    // Whether the command line asks for an unattended compile ("SCRIPT /compile" or "/compiletest").
    static bool CompileModeRequested(const QStringList& arguments);
    // The process's exit code: that of a command-line compile (TCompileResult's), else 0.
    int ExitCode() const { return FExitCode; }
    void UpdateCaption();
    static QString VersionText();
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate() { --FUpdating; }

    // Script files
    void LoadScriptFile(const QString& path);
    // A new, empty script; askToSave off when the caller has asked already.
    void ResetScript(bool askToSave = true);
    bool QuerySaveChanges();
    // Closes the window the normal way, without asking the save question again: the caller
    // asked it just before (the update check asks before it downloads).
    void CloseAfterSaveQuestion();
    void OpenScript();
    void Save();
    bool SaveAs();
    void RebuildRecentMenu();
    void RebuildFileTabs(int index);
    void ApplyTabPosition();
    // Opens the file an #include argument names in its own tab (or selects its tab).
    void OpenIncludeFile(const QString& argument);
    // Opens the file in its own tab (or selects its tab); nullptr, said to the user, when it
    // cannot be opened.
    TInnoIncludeFile* OpenIncludeTab(const QString& path);
    QString ExpandIncludePath(const QString& path) const;
    TInnoIncludeFileList& Includes() const { return *FIncludes; }
    // The include of the selected file tab; none for the script's tab.
    TInnoIncludeFile* SelectedInclude() const;
    // Offers to reload the script and the include files that another program wrote.
    void CheckFilesChangedOnDisk();

    // Pages
    void SelectNavigationEntry(TNavEntry* entry);
    void ShowPage(TPageId page);
    void RefreshPage(TPageId page);
    TPageId ActivePage() const { return FActivePage; }
    TSectionListView* ActivePageList() const;
    TSectionListView* PageList(TPageId page) const;
    TNavEntry* NavigationEntry(TPageId page) const;
    void UpdateCommandStates();
    void ApplyListFontSize();
    void RebuildPageMenus();
    void FindInScript();

    // Text pages
    QsciScintilla* ActiveSynEdit() const;
    void UpdateUndoRedoStates();
    void UpdateStatusBar();
    // The window caption and the file tabs mark the files that hold unsaved changes.
    void UpdateModifiedMarks();
    // The lists beside the editors (run by the idle timer) and the [Code] scans of the dialogs.
    void RebuildSectionList();
    void RebuildRoutineList(QsciScintilla* editor, QListWidget* list);
    QStringList RequestCheckFunctions() override;
    QStringList RequestCodeProcedures() override;
    void ApplyAllEditorPreferences();

    // Controls, named as the design names them.
    TMainActions* Actions() const { return FActions.get(); }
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
    // Construction pieces
    void BuildPages();
    QWidget* BuildScriptBody();
    QWidget* BuildCodeBody();
    QWidget* BuildListBody(TPageId page);
    void BuildPageToolbar(TPageId page, QWidget* toolbar);
    // The page's New and Edit commands (none for the text pages).
    std::pair<QAction*, QAction*> PageNewEdit(TPageId page) const;
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void ConnectCommands();
    void ConnectEditorCommands();
    void ConnectScriptFileCommands();
    void ConnectFindAndListCommands();
    void ConnectSettingsCommands();
    void ConnectEntryCommands();
    void ConnectToolCommands();
    void ConnectPreferencesCommands();

    // Start-up
    void FirstShow();
    bool RunCommandLine();
    // Compiles the script, and with runSetup starts the setup program it made; ends the process
    // with the outcome's exit code, its reason on standard error.
    void CompileFromCommandLine(const QString& file, bool runSetup);
    TCompileResult CommandLineCompileResult(const QString& file, bool runSetup);
    // Compile (andRun off) and Compile and Run: the compile window on the document.
    void CompileScript(bool andRun);
    // Starts the setup program of the last compile, or says that there is none; false then.
    bool RunSetup();
    void ShowStartupSection();
    void TimerTick();

    // Pages
    void FillListPage(TPageId page);
    void ListClicked(TSectionListView* list);
    // Each entry's Selected flag follows its row's selection.
    void SyncSelectedFlags(TSectionListView* list, const QItemSelection& selected, const QItemSelection& deselected);
    void PlaceScriptCaret(int line, int topLine);
    QIcon RowIcon(int kind, const TInnoSectionListItem& entry);
    void ScriptEditorChanged();
    // The document is as last loaded or saved: neither editor holds a change.
    void MarkScriptSaved();
    // An editor's undo went back to its save point; the document may be unchanged again.
    void ScriptSavePointReached();
    // A file tab's caption: the file name, marked while the file holds unsaved changes.
    QString FileTabCaption(int index) const;
    // Lets the script editor follow the document (the document is made after the editors).
    void GotoScriptPosition(const QString& file, int line, int column);
    // Commits the editors' text, then writes the document.
    void WriteScriptFile(const QString& fileName);
    static QString WithIssExtension(const QString& fileName);
    QString PreferencesFile() const;

    // The command boundary: runs a command, reporting a model error to the user.
    void Guarded(const std::function<void()>& command);

    QStringList FArguments;
    std::unique_ptr<TMainActions> FActions;
    std::unique_ptr<TInnoScript> FScript;
    int FUpdating = 0;
    TScriptEditorLink* FScriptLink = nullptr;
    // Both editors always hold the document's text (the [Code] editor its [Code] lines).
    TCodeEditorLink* FCodeLink = nullptr;
    bool FRebuildFunctions = true;
    bool FRebuildSections = true;
    int FSectionsCaretLine = -1; // the caret line the section list last selected for
    TEditorSearch* FSearch = nullptr; // the search state shared by the editors
    std::unique_ptr<TInnoPreferences> FPreferences;
    QString FOutputExeFilename;
    QStringList FHostCommand;
    // The compiler host kept running between compiles.
    std::unique_ptr<TCompilerHostPool> FHosts;
    TFileImages FIconIndexes;
    QList<TNavEntry*> FBevelButtons;
    bool FCompileMode = false;
    int FExitCode = 0;
    bool FShown = false;
    TPageId FActivePage = TPageId::pageScript;
    QList<TSectionListView*> FLists; // by page, nullptr for the text pages
    std::unique_ptr<TWindowLayout> FLayout;
    QList<QLabel*> FStatusPanels;
    // What the command states read, kept up to date by events so that a keystroke does not
    // scan the script, read the clipboard or ask the disk.
    TScriptValueWatch* FUseRelativePaths = nullptr;
    bool FClipboardHasText = false;
    QString FCheckedFilename;   // the script file whose existence FScriptFileExists tells
    bool FScriptFileExists = false;
    // Asks the disk again whether the script file exists (on activation and after saving).
    void CheckScriptFile();
    // The script has a name, but no file has it any more (another program deleted it).
    bool ScriptFileDeleted() const;

    // Script files and include files
    std::unique_ptr<TInnoIncludeFileList> FIncludes;
    TCommandKeys* FIncludeKeys = nullptr;
    bool FCheckingFiles = false;
    bool FSaveQuestionAnswered = false;
    void FileTabSelected(int index);
    void ShowDocumentTab();
    void CloseFileTab(int index);
    void CloseAllIncludes();
    void PlaceIncludeEditor(TInnoIncludeFile* include);
    void RebuildIncludesMenu(QMenu* menu);
    void OpenIncludeAtCaret();
    void OpenIncludeOfLine(QsciScintilla* editor, int line);
    void ReloadScriptFromDisk();
};
