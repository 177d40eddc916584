// The main window's pages: which one is shown, its refresh, the command states it allows and the
// status bar and caption that describe it.
#include "mainwindow/MainWindow.h"

#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/ListPages.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/ScriptValueWatch.h"
#include "platform/AppVersion.h"
#include "widgets/CaretPosition.h"

#include <QLabel>
#include <QStackedWidget>
#include "widgets/Scintilla.h"

TNavEntry* TfrmMain::NavigationEntry(TPageId page) const
{
    return FBevelButtons.value(int(page));
}

TSectionListView* TfrmMain::PageList(TPageId page) const
{
    return FListPages->List(page);
}

void TfrmMain::SelectNavigationEntry(TNavEntry* entry)
{
    if (!entry)
        return;
    pnlNavBar->Select(entry);
    TPageId page;
    if (!PageOfTag(entry->Tag(), page))
        return;
    ShowPage(page);
}

void TfrmMain::SelectPage(TPageId page)
{
    SelectNavigationEntry(NavigationEntry(page));
}

void TfrmMain::ShowPage(TPageId page)
{
    FActivePage = page;
    PageControl->setCurrentIndex(int(page));
    if (page == TPageId::pageScript)
        PostFocusEditor(ActiveSynEdit());
    if (page == TPageId::pageCode) {
        PostFocusEditor(SynEditPascal);
        FSideLists->InvalidateRoutines();
    }
    RefreshPage(page);
}

void TfrmMain::RefreshPage(TPageId page)
{
    // The editors follow the document by themselves; a list page reads what a change touched.
    if (PageList(page))
        FListPages->Fill(page);
    else
        UpdateCommandStates();
    PostCommandStates();
    QMetaObject::invokeMethod(this, [this] { RebuildPageMenus(*this, FActivePage); }, Qt::QueuedConnection);
    FListPages->PlaceCaretAtList(FActivePage);
}

QsciScintilla* TfrmMain::ActiveSynEdit() const
{
    if (FActivePage == TPageId::pageScript)
        return FTabs->SelectedEditor();
    if (FActivePage == TPageId::pageCode)
        return SynEditPascal;
    return nullptr;
}

void TfrmMain::UpdateCommandStates()
{
    if (!FTabs) // while the window is being built
        return;
    TMainActions& a = *FActions;
    QsciScintilla* editor = ActiveSynEdit();
    TSectionListView* activeList = ActivePageList();
    // On a list page, the rows shown as selected: what Delete, Cut, Copy and the moves act on.
    const bool selection = activeList ? activeList->selectionModel()->hasSelection() : editor && editor->hasSelectedText();
    const auto focused = [this](TPageId page) { return PageList(page)->FocusedRow() >= 0; };

    const TIncludeDocument* include = FActivePage == TPageId::pageScript ? FTabs->SelectedInclude() : nullptr;
    a.SetEnabled(a.actSave, FSession->Document().Changed() || (include && include->Changed()));
    a.SetEnabled(a.actOpenIncludeFile, editor != nullptr);
    // The Edit command of each list page, and its other row commands, need a focused row there.
    for (const TPageDescription& page : PageDescriptions()) {
        if (!page.IsListPage())
            continue;
        a.SetEnabled(a.*page.editCommand, focused(page.id));
        for (TCommand command : page.rowCommands)
            a.SetEnabled(a.*command, focused(page.id));
    }
    a.SetEnabled(a.actDeleteItem, selection && activeList);
    a.SetEnabled(a.actMoveUp, selection);
    a.SetEnabled(a.actMoveDown, selection);
    a.SetEnabled(a.actFindInScript, selection);
    // On list pages Cut, Copy and Paste work on the entries, in the editors on the text.
    a.SetEnabled(a.actCut, selection);
    a.SetEnabled(a.actCopy, selection);
    a.SetEnabled(a.actPaste, FClipboardHasText);
    a.SetEnabled(a.actRunSetup, FCompile->HasOutputFile());
    a.SetEnabled(a.actExpertMessageBox, FActivePage == TPageId::pageCode);
    for (QAction* command : {a.actBlockIndent, a.actBlockUnindent, a.actScriptFind, a.actScriptFindNext,
                             a.actScriptFindPrevious, a.actScriptReplace, a.actGotoLine, a.actCommentUnComment,
                             a.actInsertGuid, a.actFoldAll, a.actUnfoldAll, a.actAddNextOccurrence,
                             a.actSelectAllOccurrences, a.actGotoDefinition, a.actFindUsages, a.actRenameName,
                             a.actToggleBookmark, a.actNextBookmark, a.actPreviousBookmark,
                             a.actClearBookmarks})
        a.SetEnabled(command, editor);
    a.SetEnabled(a.actUseRelativePaths, FSession->ScriptFileExists());
    // On unless the script turns it off: picked files under the script's folder are written relative.
    a.actUseRelativePaths->setChecked(FUseRelativePaths->Value().trimmed().toLower() != QLatin1String("false"));
    a.SetEnabled(a.actScriptUndo, editor && editor->isUndoAvailable());
    a.SetEnabled(a.actScriptRedo, editor && editor->isRedoAvailable());
    UpdateStatusBar();
}

void TfrmMain::UpdateStatusBar()
{
    static const QString program = QStringLiteral("Corvane ") + platform::AppVersionText() + QStringLiteral(" - ");
    const QString title = program + FSession->DisplayName() + (FSession->Modified() ? QStringLiteral(" *") : QString());
    if (windowTitle() != title)
        setWindowTitle(title);
    if (FStatusPanels.size() < 3 || !FTabs)
        return;
    FTabs->UpdateMarks();
    // The include file being edited counts as well, as it does for Save.
    const TIncludeDocument* include = FActivePage == TPageId::pageScript ? FTabs->SelectedInclude() : nullptr;
    const bool changed = FSession->Document().Changed() || (include && include->Changed());
    FStatusPanels[1]->setText(changed ? QStringLiteral("Modified") : QString());
    if (QsciScintilla* editor = ActiveSynEdit()) {
        int line = 0;
        int column = 0;
        CaretPosition(editor, line, column);
        FStatusPanels[0]->setText(QStringLiteral("%1:   %2").arg(line + 1).arg(column + 1));
    }
}
