#include "mainwindow/MainWindow.h"

#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"

#include <QLabel>
#include "mainwindow/Scintilla.h"

QsciScintilla* TfrmMain::ActiveSynEdit() const
{
    if (FActivePage == TPageId::pageScript)
        return SynEditInno;
    if (FActivePage == TPageId::pageCode)
        return SynEditPascal;
    return nullptr;
}

void TfrmMain::RefreshScriptText()
{
    BeginUpdate();
    int line = 0;
    int column = 0;
    SynEditInno->getCursorPosition(&line, &column);
    const int top = SynEditInno->firstVisibleLine();
    const QString text = FScript->Text();
    if (TrimText(SynEditInno->text()) != TrimText(text)) {
        SynEditInno->setText(text);
        FRebuildSections = true;
        FRebuildFunctions = true;
    }
    SynEditInno->setCursorPosition(line, column);
    SynEditInno->setFirstVisibleLine(top);
    UpdateUndoRedoStates();
    EndUpdate();
}

void TfrmMain::RefreshCodeText()
{
    QStringList lines;
    FScript->SectionStrings(QStringLiteral("[code]"), lines);
    RemoveBlankLines(lines, true);
    const QString text = TrimRightText(lines.join(QStringLiteral("\r\n")));
    if (TrimText(text) != TrimText(SynEditPascal->text())) {
        BeginUpdate();
        // One undoable edit, so the user can take the refresh back.
        SynEditPascal->selectAll();
        SynEditPascal->replaceSelectedText(text);
        SynEditPascal->setCursorPosition(0, 0);
        EndUpdate();
    }
    UpdateUndoRedoStates();
}

void TfrmMain::CommitCodeText()
{
    if (FActivePage != TPageId::pageCode)
        return;
    const bool changed = FScript->Changed();
    FScript->ReplaceSection(QStringLiteral("[code]"), TScriptLines::splitText(SynEditPascal->text()));
    FScript->SetChanged(changed);
}

void TfrmMain::ScriptEditorChanged()
{
    if (FUpdating > 0)
        return;
    FScript->SetText(SynEditInno->text());
    UpdateUndoRedoStates();
    UpdateCommandStates();
    FRebuildSections = true;
    FRebuildFunctions = true;
}

void TfrmMain::UpdateUndoRedoStates()
{
    QsciScintilla* editor = ActiveSynEdit();
    FActions->SetEnabled(FActions->actScriptUndo, editor && editor->isUndoAvailable());
    FActions->SetEnabled(FActions->actScriptRedo, editor && editor->isRedoAvailable());
}

void TfrmMain::UpdateStatusBar()
{
    if (FStatusPanels.size() < 3)
        return;
    FStatusPanels[1]->setText(FScript->Changed() ? QStringLiteral("Modified") : QString());
    if (QsciScintilla* editor = ActiveSynEdit()) {
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        FStatusPanels[0]->setText(QStringLiteral("%1:   %2").arg(line + 1).arg(column + 1));
    }
}
