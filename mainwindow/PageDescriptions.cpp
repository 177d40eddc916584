#include "mainwindow/PageDescriptions.h"

#include "editors/CompileActionEdit.h"
#include "editors/ComponentDetails.h"
#include "editors/DeleteActionEdit.h"
#include "editors/DirectoryEdit.h"
#include "editors/FileEdit.h"
#include "editors/IconDetails.h"
#include "editors/IniEdit.h"
#include "editors/LanguageEdit.h"
#include "editors/MessageDetails.h"
#include "editors/RegistryEdit.h"
#include "editors/RunActionEdit.h"
#include "editors/TaskDetails.h"
#include "editors/TypeDetails.h"
#include "model/InnoScript.h"

namespace {

using P = TPageId;
using K = TRowKind;
using M = TMainActions;
using S = QStyle;

// The section lists of the document, as the table names them.
template <auto Getter>
TInnoSectionList& sectionOf(TInnoScript& script)
{
    return (script.*Getter)();
}

TPageMenuItem item(TCommand command)
{
    return {command, nullptr, {}};
}

const TPageMenuItem separator{};

QList<TPageDescription> makeTable()
{
    const QList<TListColumn> actionColumns = {{"Filename", 200}, {"Action", 81}, {"Parameters", 150},
                                              {"Working Dir", 100}, {"Flags", 150}};
    const QList<TListColumn> messageColumns = {{"Name", 100}, {"Language", 120}, {"Message", 300}};
    const QString kActionMixture = QStringLiteral("You can only edit one or more delete actions, or one or more run "
                                                  "actions, but not a mixture of run and delete actions.");
    const QList<TListColumn> compileColumns = {{"Name", 150}, {"Parameters", 200}, {"Flags", 200}};
    QList<TPageDescription> table;
    TPageDescription d;

    d = {P::pageScript, S::SP_FileIcon};
    d.textToolbar = {&M::actScriptUndo, &M::actScriptRedo, &M::actCut, &M::actCopy, &M::actPaste, &M::actScriptFind};
    d.menuHead = {item(&M::actGotoLine), separator, item(&M::actGotoDefinition), item(&M::actFindUsages),
                  item(&M::actRenameName), separator, item(&M::actInsertGuid), separator,
                  {nullptr, "Indenting...", {&M::actBlockIndent, &M::actBlockUnindent}}, separator,
                  item(&M::actOpenIncludeFile), separator, item(&M::actEditorOptions), separator,
                  item(&M::actScriptSyntaxHighlighting)};
    table.append(d);

    d = {P::pageFiles, S::SP_DirIcon};
    d.sections = {{sectionOf<&TInnoScript::ScriptDirs>, K::Dir, S::SP_DirIcon, &M::actCreateDirectory, ExecuteDirectoryEdit},
                  {sectionOf<&TInnoScript::ScriptFiles>, K::File, S::SP_FileIcon, &M::actAddFiles, ExecuteFileEdit}};
    d.pasteKey = QStringLiteral("[files]");
    d.mixtureMessage = QStringLiteral("You can only edit one or more files, or one or more directories, but not a "
                                      "mixture of files and directories.");
    d.columns = {{"Source Filename", 140}, {"Dest Filename", 140}, {"File Type", 120},
                 {"Source Folder", 200}, {"Destination Folder", 120}, {"Flags", 300}};
    d.multiSelect = true;
    d.newCommands = {&M::actAddFiles, &M::actCreateDirectory};
    d.editCommand = &M::actEditFiles;
    d.rowCommands = {&M::actOpenFileSourceFiler};
    d.menuHead = {item(&M::actAddFiles), item(&M::actAddMultipleFiles), separator,
                  {nullptr, "Convert file paths...", {&M::actConvertToRelative, &M::actConvertToAbsolute}},
                  separator, item(&M::actCreateDirectory), separator, item(&M::actEditFiles)};
    d.menuTail = {separator, item(&M::actOpenFileSourceFiler), separator, item(&M::actVerifyFiles)};
    table.append(d);

    d = {P::pageIconsGroups, S::SP_DesktopIcon};
    d.sections = {{sectionOf<&TInnoScript::Icons>, K::Icon, S::SP_DesktopIcon, &M::actNewIcon, ExecuteIconDetails}};
    d.pasteKey = QStringLiteral("[icons]");
    d.columns = {{"Name", 200}, {"Filename", 150}, {"Working Directory", 150}, {"Flags", 300}};
    d.multiSelect = true;
    d.newCommands = {&M::actNewIcon};
    d.editCommand = &M::actEditIcons;
    table.append(d);

    d = {P::pageIniFiles, S::SP_FileDialogDetailedView};
    d.sections = {{sectionOf<&TInnoScript::IniEntries>, K::Ini, S::SP_FileDialogDetailedView, &M::actNewIniEntry, ExecuteIniEdit}};
    d.pasteKey = QStringLiteral("[ini]");
    d.columns = {{"Filename", 150}, {"Section", 130}, {"Key", 120}, {"Value", 130}, {"Flags", 300}};
    d.multiSelect = true;
    d.newCommands = {&M::actNewIniEntry};
    d.editCommand = &M::actEditIniEntry;
    d.toolbarTail = {&M::actImportIniFromFile};
    table.append(d);

    d = {P::pageRegistry, S::SP_DriveHDIcon};
    d.sections = {{sectionOf<&TInnoScript::RegistryEntries>, K::Registry, S::SP_DriveHDIcon, &M::actNewRegisteyEntry, ExecuteRegistryEdit}};
    d.pasteKey = QStringLiteral("[registry]");
    d.columns = {{"Root", 100}, {"Subkey", 250}, {"Value Type", 100}, {"Value Name", 100}, {"Value Data", 100},
                 {"Flags", 300}};
    d.multiSelect = true;
    d.newCommands = {&M::actNewRegisteyEntry};
    d.editCommand = &M::actEditRegistryEntry;
    table.append(d);

    d = {P::pageMessages, S::SP_MessageBoxInformation};
    d.sections = {{sectionOf<&TInnoScript::Messages>, K::Message, S::SP_MessageBoxInformation, &M::actMessageNew, ExecuteMessageDetails}};
    d.pasteKey = QStringLiteral("[messages]");
    d.columns = messageColumns;
    d.newCommands = {&M::actMessageNew};
    d.editCommand = &M::actMessageEdit;
    table.append(d);

    d = {P::pageCustomMessages, S::SP_MessageBoxQuestion};
    d.sections = {{sectionOf<&TInnoScript::CustomMessages>, K::Message, S::SP_MessageBoxInformation,
                   &M::actCustomMessageNew, ExecuteCustomMessageDetails}};
    d.pasteKey = QStringLiteral("[custommessages]");
    d.columns = messageColumns;
    d.newCommands = {&M::actCustomMessageNew};
    d.editCommand = &M::actCustomMessageEdit;
    table.append(d);

    d = {P::pageTypes, S::SP_FileDialogListView};
    d.sections = {{sectionOf<&TInnoScript::Types>, K::Type, S::SP_FileDialogListView, &M::actNewType, ExecuteTypeDetails}};
    d.pasteKey = QStringLiteral("[types]");
    d.columns = {{"Name", 175}, {"Description", 300}, {"Flags", 150}};
    d.newCommands = {&M::actNewType};
    d.editCommand = &M::actEditType;
    table.append(d);

    d = {P::pageComponents, S::SP_FileDialogContentsView};
    d.sections = {{sectionOf<&TInnoScript::Components>, K::Component, S::SP_FileDialogContentsView, &M::actComponentNew, ExecuteComponentDetails}};
    d.pasteKey = QStringLiteral("[components]");
    d.columns = {{"Name", 150}, {"Description", 175}, {"Space Required", 130}, {"Types", 150}, {"Flags", 200}};
    d.newCommands = {&M::actComponentNew};
    d.editCommand = &M::actComponentEdit;
    table.append(d);

    d = {P::pageTasks, S::SP_DialogApplyButton};
    d.sections = {{sectionOf<&TInnoScript::Tasks>, K::Task, S::SP_DialogApplyButton, &M::actNewTask, ExecuteTaskDetails}};
    d.pasteKey = QStringLiteral("[tasks]");
    d.columns = {{"Name", 150}, {"Description", 175}, {"Group Description", 130}, {"Flags", 150}, {"Components", 200}};
    d.newCommands = {&M::actNewTask};
    d.editCommand = &M::actEditTasks;
    table.append(d);

    d = {P::pageLanguages, S::SP_DialogHelpButton};
    d.sections = {{sectionOf<&TInnoScript::Languages>, K::Language, S::SP_DialogHelpButton, &M::actLanguageAdd, ExecuteLanguageEdit}};
    d.pasteKey = QStringLiteral("[languages]");
    d.columns = {{"Name", 150}, {"Messages File", 150}, {"License File", 150}, {"Inno Before File", 150},
                 {"Inno After File", 150}};
    d.newCommands = {&M::actLanguageAdd};
    d.editCommand = &M::actLanguageEdit;
    table.append(d);

    d = {P::pageCode, S::SP_FileDialogInfoView};
    d.textToolbar = {&M::actScriptUndo, &M::actScriptRedo, &M::actCut, &M::actCopy, &M::actPaste, &M::actScriptFind,
                     &M::actBlockUnindent, &M::actBlockIndent, &M::actExpertMessageBox};
    d.menuHead = {item(&M::actGotoLine), separator, item(&M::actGotoDefinition), item(&M::actFindUsages),
                  item(&M::actRenameName), separator, item(&M::actInsertGuid), separator,
                  {nullptr, "Indenting...", {&M::actBlockIndent, &M::actBlockUnindent}},
                  {nullptr, "Code Experts...", {&M::actExpertMessageBox}}, separator, item(&M::actCommentUnComment),
                  separator, item(&M::actEditorOptions), separator, item(&M::actCodeSyntaxHighlighting)};
    table.append(d);

    d = {P::pageInstallActions, S::SP_MediaPlay};
    d.sections = {{sectionOf<&TInnoScript::InstallDeleteActions>, K::Delete, S::SP_TrashIcon, &M::actInstallDeleteAction,
                   ExecuteInstallDeleteActionEdit},
                  {sectionOf<&TInnoScript::InstallRunActions>, K::Run, S::SP_MediaPlay, &M::actInstallRunAction,
                   ExecuteInstallRunActionEdit}};
    d.pasteKey = QStringLiteral("[installactions]");
    d.mixtureMessage = kActionMixture;
    d.columns = actionColumns;
    d.multiSelect = true;
    d.newCommands = {&M::actInstallRunAction, &M::actInstallDeleteAction};
    d.newDropDown = true;
    d.editCommand = &M::actEditInstallAction;
    table.append(d);

    d = {P::pageUninstallActions, S::SP_TrashIcon};
    d.sections = {{sectionOf<&TInnoScript::UninstallDeleteActions>, K::Delete, S::SP_TrashIcon, &M::actNewUninstallDelete,
                   ExecuteUninstallDeleteActionEdit},
                  {sectionOf<&TInnoScript::UninstallRunActions>, K::Run, S::SP_MediaPlay, &M::actNewUninstallRun,
                   ExecuteUninstallRunActionEdit}};
    d.pasteKey = QStringLiteral("[uninstallactions]");
    d.mixtureMessage = kActionMixture;
    d.columns = actionColumns;
    d.multiSelect = true;
    d.newCommands = {&M::actNewUninstallRun, &M::actNewUninstallDelete};
    d.newDropDown = true;
    d.editCommand = &M::actEditUninstallDelete;
    table.append(d);

    d = {P::pagePreCompile, S::SP_ArrowBack};
    d.sections = {{sectionOf<&TInnoScript::PreCompileActions>, K::CompileAction, S::SP_CommandLink,
                   &M::actNewPreCompileAction, ExecutePreCompileAction}};
    d.pasteKey = QStringLiteral("[corvane_precompile]");
    d.columns = compileColumns;
    d.newCommands = {&M::actNewPreCompileAction};
    d.editCommand = &M::actEditPreCompileAction;
    table.append(d);

    d = {P::pagePostCompile, S::SP_ArrowForward};
    d.sections = {{sectionOf<&TInnoScript::PostCompileActions>, K::CompileAction, S::SP_CommandLink,
                   &M::actNewPostCompileAction, ExecutePostCompileAction}};
    d.pasteKey = QStringLiteral("[corvane_postcompile]");
    d.columns = compileColumns;
    d.newCommands = {&M::actNewPostCompileAction};
    d.editCommand = &M::actEditPostCompileAction;
    table.append(d);

    // The default page menu of a list page: its new commands, a separator and Edit.
    for (TPageDescription& page : table) {
        if (!page.IsListPage() || !page.menuHead.isEmpty())
            continue;
        for (TCommand command : page.newCommands)
            page.menuHead.append(item(command));
        page.menuHead << separator << item(page.editCommand);
    }
    return table;
}

} // namespace

const QList<TPageDescription>& PageDescriptions()
{
    static const QList<TPageDescription> table = makeTable();
    return table;
}

const TPageDescription& PageDescription(TPageId page)
{
    const TPageDescription& d = PageDescriptions().at(int(page));
    Q_ASSERT(d.id == page);
    return d;
}

QList<TRowSource> RowSources(TPageId page, TInnoScript& script)
{
    QList<TRowSource> sources;
    for (const TPageSection& section : PageDescription(page).sections)
        sources.append({&section.list(script), section.kind});
    return sources;
}

QStyle::StandardPixmap RowPicture(TRowKind kind)
{
    for (const TPageDescription& page : PageDescriptions())
        for (const TPageSection& section : page.sections)
            if (section.kind == kind)
                return section.picture;
    return QStyle::SP_CustomBase;
}
