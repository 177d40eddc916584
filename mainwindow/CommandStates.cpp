#include "mainwindow/MainWindow.h"

#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "model/ScriptValueWatch.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include "widgets/Scintilla.h"

void TfrmMain::UpdateCommandStates()
{
    if (FUpdating > 0)
        return;
    TMainActions& a = *FActions;
    QsciScintilla* editor = ActiveSynEdit();
    TSectionListView* activeList = ActivePageList();
    // On a list page, the rows shown as selected: what Delete, Cut, Copy and the moves act on.
    const bool selection = activeList ? activeList->selectionModel()->hasSelection() : editor && editor->hasSelectedText();
    const auto focused = [this](TPageId page) { return PageList(page)->FocusedRow() >= 0; };

    TInnoIncludeFile* include = FActivePage == TPageId::pageScript ? SelectedInclude() : nullptr;
    a.SetEnabled(a.actSave, FScript->Changed() || (include && include->Changed()));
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
    a.SetEnabled(a.actRunSetup, !FOutputExeFilename.isEmpty());
    const bool codePage = FActivePage == TPageId::pageCode;
    a.SetEnabled(a.actExpertMessageBox, codePage);
    a.SetEnabled(a.actBlockIndent, editor);
    a.SetEnabled(a.actBlockUnindent, editor);
    a.SetEnabled(a.actScriptFind, editor);
    a.SetEnabled(a.actScriptFindNext, editor);
    a.SetEnabled(a.actScriptFindPrevious, editor);
    a.SetEnabled(a.actScriptReplace, editor);
    a.SetEnabled(a.actGotoLine, editor);
    a.SetEnabled(a.actCommentUnComment, editor);
    a.SetEnabled(a.actInsertGuid, editor);
    if (FCheckedFilename != FScript->Filename())
        CheckScriptFile();
    a.SetEnabled(a.actUseRelativePaths, FScriptFileExists);
    // On unless the script turns it off: picked files under the script's folder are written relative.
    a.actUseRelativePaths->setChecked(FUseRelativePaths->Value().trimmed().toLower() != QLatin1String("false"));
    UpdateUndoRedoStates();
    UpdateStatusBar();
}
