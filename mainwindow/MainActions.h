#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QWidget;

// Where a command's shortcut belongs: the window as a whole, the list of a list page, or one of
// the text editors. A key pressed in a list or an editor runs the window's command only when the
// command's context fits that widget; otherwise the widget keeps its own binding of the key.
enum class TCommandContext { Any, ListPage, TextEditor, ScriptEditor, CodeEditor };

// Every command of the main window, named as the design names them. Each carries its caption and
// shortcut; commands whose behaviour is not built yet are never enabled (see Landed).
struct TMainActions {
    explicit TMainActions(QWidget* owner);

    // Files
    QAction *actNewProject, *actOpen, *actSave, *actSaveAs, *actCloseCurrent, *actExit, *actOpenIncludeFile;
    // Editing
    QAction *actScriptUndo, *actScriptRedo, *actCut, *actCopy, *actPaste, *actSelectAll;
    QAction *actScriptFind, *actScriptFindNext, *actScriptFindPrevious, *actScriptReplace, *actGotoLine, *actPreferences;
    QAction *actCommentUnComment, *actBlockIndent, *actBlockUnindent, *actExpertMessageBox;
    QAction *actEditorOptions, *actScriptSyntaxHighlighting, *actCodeSyntaxHighlighting;
    QAction *actFoldAll, *actUnfoldAll, *actAddNextOccurrence, *actSelectAllOccurrences;
    QAction *actFindInFiles, *actReplaceInFiles;
    QAction *actGotoDefinition, *actFindUsages, *actRenameName;
    // Navigation and printing
    QAction *actToggleBookmark, *actNextBookmark, *actPreviousBookmark, *actClearBookmarks;
    QAction *actNavigateBack, *actNavigateForward, *actGotoFile, *actPrint;
    // Lists
    QAction *actFindInScript, *actDeleteItem, *actMoveUp, *actMoveDown;
    QAction *actAddFiles, *actEditFiles, *actCreateDirectory, *actAddMultipleFiles, *actImportIniFromFile;
    QAction *actNewIcon, *actEditIcons, *actNewIniEntry, *actEditIniEntry, *actNewRegisteyEntry, *actEditRegistryEntry;
    QAction *actInstallRunAction, *actInstallDeleteAction, *actEditInstallAction;
    QAction *actNewUninstallRun, *actNewUninstallDelete, *actEditUninstallDelete;
    QAction *actMessageNew, *actMessageEdit, *actCustomMessageNew, *actCustomMessageEdit;
    QAction *actNewType, *actEditType, *actComponentNew, *actComponentEdit, *actNewTask, *actEditTasks;
    QAction *actLanguageAdd, *actLanguageEdit;
    QAction *actNewPreCompileAction, *actEditPreCompileAction, *actNewPostCompileAction, *actEditPostCompileAction;
    QAction *actConvertToRelative, *actConvertToAbsolute, *actOpenFileSourceFiler, *actVerifyFiles;
    // Project and tools
    QAction *actSettings, *actUseRelativePaths, *actCreateUninstallIcon, *actCreateInternetShortcut;
    QAction *actCompile, *actCompileAndRun, *actRunSetup, *actOpenInInnoSetup, *actLogFile, *actWizard;
    QAction *actInsertGuid, *actOpenInnoSetup, *actConfigureCodeSigningTools;
    // Help
    QAction *actInnoSetupHelp, *actISPPHelp, *actInnoToolsHelp, *actInnoSetupExtensionsKB;
    QAction *actCheckForUpdate, *actFacebook, *actVisitWebsite, *actAbout;
    // The thirteen "Setup Options..." items, in menu order.
    QList<QAction*> setupOptions;

    // Commands whose behaviour exists; every other one stays disabled whatever the rules say.
    QSet<QAction*> Landed;
    // Enables a command when its rule holds and it has landed.
    void SetEnabled(QAction* action, bool rule) const;

    // The context of each command that is not Any.
    QHash<QAction*, TCommandContext> Contexts;
    TCommandContext ContextOf(QAction* action) const { return Contexts.value(action, TCommandContext::Any); }
    // Whether the command's shortcut may run while a widget of the given context has the focus.
    bool FitsFocus(QAction* action, TCommandContext focused) const;
};
