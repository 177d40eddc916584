#include "mainwindow/MainActions.h"

#include <QAction>
#include <QWidget>

namespace {

QAction* make(QWidget* owner, const char* name, const QString& caption, const QKeySequence& key = {})
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // A shortcut works anywhere in the window, but only while its command is enabled.
        action->setShortcutContext(Qt::WindowShortcut);
        owner->addAction(action);
    }
    action->setEnabled(false);
    return action;
}

QKeySequence key(QKeyCombination k)
{
    return QKeySequence(k);
}

} // namespace

#define ACT(name, ...) name = make(owner, #name, __VA_ARGS__)

TMainActions::TMainActions(QWidget* owner)
{
    const Qt::KeyboardModifiers C = Qt::ControlModifier;
    const Qt::KeyboardModifiers S = Qt::ShiftModifier;
    ACT(actNewProject, "New Script");
    ACT(actOpen, "Open Script", key(C | Qt::Key_O));
    ACT(actSave, "Save Script", key(C | Qt::Key_S));
    ACT(actSaveAs, "Save as...");
    ACT(actCloseCurrent, "Close Script");
    ACT(actExit, "E&xit");
    ACT(actOpenIncludeFile, "Open #Include File");

    ACT(actScriptUndo, "&Undo", key(C | Qt::Key_Z));
    ACT(actScriptRedo, "&Redo", key(C | S | Qt::Key_Z));
    ACT(actCut, "Cut", key(C | Qt::Key_X));
    ACT(actCopy, "Copy", key(C | Qt::Key_C));
    ACT(actPaste, "Paste", key(C | Qt::Key_V));
    ACT(actSelectAll, "Select All", key(C | Qt::Key_A));
    ACT(actScriptFind, "Find", key(C | Qt::Key_F));
    ACT(actScriptFindNext, "Find Next", key(Qt::Key_F3));
    ACT(actScriptFindPrevious, "Find Previous", key(S | Qt::Key_F3));
    ACT(actScriptReplace, "Replace", key(C | Qt::Key_H));
    ACT(actGotoLine, "Goto Line...", key(C | Qt::Key_G));
    ACT(actFindInFiles, "Find in Files...", key(C | S | Qt::Key_F));
    ACT(actReplaceInFiles, "Replace in Files...", key(C | S | Qt::Key_H));
    ACT(actGotoDefinition, "Go to Definition", key(Qt::Key_F12));
    ACT(actFindUsages, "Find Usages", key(S | Qt::Key_F12));
    ACT(actRenameName, "Rename...", key(C | S | Qt::Key_R));
    ACT(actPreferences, "Preferences");
    ACT(actCommentUnComment, "Comment/Uncomment", key(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash)));
    ACT(actBlockIndent, "Block Indent", key(C | S | Qt::Key_I));
    ACT(actBlockUnindent, "Block Un-indent", key(C | S | Qt::Key_U));
    ACT(actExpertMessageBox, "Message Box", key(C | Qt::Key_D));
    ACT(actEditorOptions, "Editor Options");
    ACT(actScriptSyntaxHighlighting, "Syntax Highlighting");
    ACT(actCodeSyntaxHighlighting, "Syntax Highlighting");
    ACT(actFoldAll, "Fold All", key(C | Qt::AltModifier | Qt::Key_Minus));
    ACT(actUnfoldAll, "Unfold All", key(C | Qt::AltModifier | Qt::Key_Equal));
    // Ctrl+D is the [Code] editor's Message Box.
    ACT(actAddNextOccurrence, "Add Next Occurrence", key(C | S | Qt::Key_D));
    ACT(actSelectAllOccurrences, "Select All Occurrences", key(C | S | Qt::Key_L));

    ACT(actToggleBookmark, "Toggle Bookmark", key(C | Qt::Key_F2));
    // Ctrl+F2 is the preprocessor's help outside the editors: the editors' keys route it here.
    actToggleBookmark->setShortcutContext(Qt::WidgetShortcut);
    ACT(actNextBookmark, "Next Bookmark", key(Qt::Key_F2));
    ACT(actPreviousBookmark, "Previous Bookmark", key(S | Qt::Key_F2));
    ACT(actClearBookmarks, "Clear Bookmarks");
    ACT(actNavigateBack, "Go Back", key(Qt::AltModifier | Qt::Key_Left));
    ACT(actNavigateForward, "Go Forward", key(Qt::AltModifier | Qt::Key_Right));
    ACT(actGotoFile, "Go to File...", key(C | S | Qt::Key_O));
    ACT(actPrint, "Print...", key(C | Qt::Key_P));

    ACT(actFindInScript, "Locate line in script", key(C | Qt::Key_L));
    ACT(actDeleteItem, "Delete Item", key(Qt::Key_Delete));
    ACT(actMoveUp, "Move Up", key(C | Qt::Key_Up));
    ACT(actMoveDown, "Move Down", key(C | Qt::Key_Down));
    ACT(actAddFiles, "Add File(s)");
    ACT(actEditFiles, "Edit File(s)");
    ACT(actCreateDirectory, "Create Directory");
    ACT(actAddMultipleFiles, "Insert Files...");
    ACT(actImportIniFromFile, "Import from *.ini file");
    ACT(actNewIcon, "New Icon");
    ACT(actEditIcons, "Edit Icon(s)");
    ACT(actNewIniEntry, "New Ini Entry");
    ACT(actEditIniEntry, "Edit Ini Entry(s)");
    ACT(actNewRegisteyEntry, "New Registry Entry");
    ACT(actEditRegistryEntry, "Edit Registry Entry");
    ACT(actInstallRunAction, "New Install Run Action");
    ACT(actInstallDeleteAction, "New Install Delete Action");
    ACT(actEditInstallAction, "Edit Install Delete Action");
    ACT(actNewUninstallRun, "New Uninstall Run Action");
    ACT(actNewUninstallDelete, "New Uninstall Delete Action");
    ACT(actEditUninstallDelete, "Edit Uninstall Delete Action");
    ACT(actMessageNew, "New Message");
    ACT(actMessageEdit, "Edit Message");
    ACT(actCustomMessageNew, "New Custom Message");
    ACT(actCustomMessageEdit, "Edit Message");
    ACT(actNewType, "New Type");
    ACT(actEditType, "Edit Type");
    ACT(actComponentNew, "New Component");
    ACT(actComponentEdit, "Edit Component");
    ACT(actNewTask, "New Task");
    ACT(actEditTasks, "Edit Task(s)");
    ACT(actLanguageAdd, "New Language");
    ACT(actLanguageEdit, "Edit Language");
    ACT(actNewPreCompileAction, "New Pre-Compile Action");
    ACT(actEditPreCompileAction, "Edit Pre-Compile Action");
    ACT(actNewPostCompileAction, "New Post-Compile Action");
    ACT(actEditPostCompileAction, "Edit Post-Compile Action");
    ACT(actConvertToRelative, "Convert selection to Relative Paths");
    ACT(actConvertToAbsolute, "Convert selection to Absolute Paths");
    ACT(actOpenFileSourceFiler, "Open Source Folder");
    ACT(actVerifyFiles, "Verify Files Exist", key(C | S | Qt::Key_V));

    ACT(actSettings, "Settings");
    ACT(actUseRelativePaths, "Use Relative File Paths");
    actUseRelativePaths->setCheckable(true);
    ACT(actCreateUninstallIcon, "Create Uninstall Icon");
    ACT(actCreateInternetShortcut, "Create Internet Shortcut");
    ACT(actCompile, "Compile Script", key(C | Qt::Key_F9));
    ACT(actCompileAndRun, "Compile and Run", key(S | Qt::Key_F9));
    ACT(actRunSetup, "Run Setup", key(Qt::Key_F9));
    ACT(actOpenInInnoSetup, "Open in Inno Setup", key(C | S | Qt::Key_F9));
    ACT(actLogFile, "Log File");
    ACT(actWizard, "Script &Wizard", key(C | Qt::Key_W));
    ACT(actInsertGuid, "Insert GUID", key(C | S | Qt::Key_G));
    ACT(actOpenInnoSetup, "Open Inno Setup");
    ACT(actConfigureCodeSigningTools, "Configure Code Signing Tools");

    ACT(actInnoSetupHelp, "Inno Setup Help", key(Qt::Key_F1));
    ACT(actISPPHelp, "Inno Setup Preprocessor Help", key(C | Qt::Key_F2));
    ACT(actInnoToolsHelp, "Inno Tools Download Help", key(C | Qt::Key_F3));
    ACT(actInnoSetupExtensionsKB, "ISX Knowledge Base");
    ACT(actCheckForUpdate, "Check For Update");
    ACT(actFacebook, "Facebook Page");
    ACT(actVisitWebsite, "Visit Website");
    ACT(actAbout, "About");

    for (const char* caption : {"Appearance", "Application Details", "Application Directory", "Compiler Settings",
                                "Compression", "Disk Spanning", "Installation Pages", "Log File", "Program Group",
                                "System Requirements", "Uninstall", "User Information", "Version Information"}) {
        QAction* item = make(owner, "", QString::fromLatin1(caption));
        setupOptions.append(item);
    }

    using X = TCommandContext;
    for (QAction* action : {actFindInScript, actDeleteItem, actMoveUp, actMoveDown, actAddFiles, actEditFiles,
                            actCreateDirectory, actNewIcon, actEditIcons, actNewIniEntry, actEditIniEntry,
                            actNewRegisteyEntry, actEditRegistryEntry, actInstallRunAction, actInstallDeleteAction,
                            actEditInstallAction, actNewUninstallRun, actNewUninstallDelete, actEditUninstallDelete,
                            actMessageNew, actMessageEdit, actCustomMessageNew, actCustomMessageEdit, actNewType,
                            actEditType, actComponentNew, actComponentEdit, actNewTask, actEditTasks, actLanguageAdd,
                            actLanguageEdit, actNewPreCompileAction, actEditPreCompileAction, actNewPostCompileAction,
                            actEditPostCompileAction, actConvertToRelative, actConvertToAbsolute, actOpenFileSourceFiler})
        Contexts.insert(action, X::ListPage);
    for (QAction* action : {actScriptUndo, actScriptRedo, actScriptFind, actScriptFindNext, actScriptFindPrevious,
                            actScriptReplace, actGotoLine, actInsertGuid, actCommentUnComment, actBlockIndent,
                            actBlockUnindent, actFoldAll, actUnfoldAll, actAddNextOccurrence, actSelectAllOccurrences,
                            actGotoDefinition, actFindUsages, actRenameName,
                            actToggleBookmark, actNextBookmark, actPreviousBookmark, actClearBookmarks})
        Contexts.insert(action, X::TextEditor);
    Contexts.insert(actExpertMessageBox, X::CodeEditor);

    // Built in this window so far: files, editor clipboard and undo, selection, locating lines.
    Landed = {actNewProject, actOpen, actSave, actSaveAs, actCloseCurrent, actExit, actScriptUndo, actScriptRedo,
              actCut, actCopy, actPaste, actSelectAll, actFindInScript};
    for (QAction* action : Landed)
        action->setEnabled(true);
}

#undef ACT

void TMainActions::SetEnabled(QAction* action, bool rule) const
{
    action->setEnabled(rule && Landed.contains(action));
}

bool TMainActions::FitsFocus(QAction* action, TCommandContext focused) const
{
    const TCommandContext context = ContextOf(action);
    if (context == TCommandContext::Any || context == focused)
        return true;
    return context == TCommandContext::TextEditor
        && (focused == TCommandContext::ScriptEditor || focused == TCommandContext::CodeEditor);
}
