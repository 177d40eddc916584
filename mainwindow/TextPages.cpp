#include "mainwindow/MainWindow.h"

#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/InnoScript.h"
#include "platform/TextFileCodec.h"

#include <QLabel>
#include "mainwindow/Scintilla.h"

QsciScintilla* TfrmMain::ActiveSynEdit() const
{
    if (FActivePage == TPageId::pageScript)
        return SelectedInclude() ? SelectedInclude()->SynEdit() : SynEditInno;
    if (FActivePage == TPageId::pageCode)
        return SynEditPascal;
    return nullptr;
}

namespace {

// The editor's text read with its length, so that a NUL byte does not end it.
QString EditorText(QsciScintilla* editor)
{
    const auto* bytes = reinterpret_cast<const char*>(editor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    const auto length = qsizetype(editor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    return platform::DecodeEditorUtf8(QByteArrayView(bytes, length));
}

// Replaces the editor's whole text as one undoable edit.
void ReplaceEditorText(QsciScintilla* editor, const QByteArray& bytes)
{
    editor->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
    editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, 0UL,
                          editor->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    editor->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
}

} // namespace

void TfrmMain::RefreshScriptText()
{
    UpdateUndoRedoStates();
}

void TfrmMain::RefreshCodeText()
{
    FCodeView.Load(*FScript);
    const TLineBreak brk = FScript->Script().defaultBreak();
    SynEditPascal->SendScintilla(QsciScintilla::SCI_SETEOLMODE, static_cast<unsigned long>(EolModeOf(brk)));
    // Unchanged lines leave the editor alone, with its undo history.
    if (!FCodeView.Shows(TScriptLines::splitText(EditorText(SynEditPascal)))) {
        BeginUpdate();
        ReplaceEditorText(SynEditPascal, platform::EncodeEditorUtf8(FCodeView.Lines().join(LineBreakText(brk))));
        SynEditPascal->setCursorPosition(0, 0);
        EndUpdate();
    }
    // The editor holds the document's [Code] lines: an undo back to here changes nothing.
    // (Setting the save point tells of it even when it stands there already.)
    if (SynEditPascal->isModified())
        SynEditPascal->setModified(false);
    UpdateUndoRedoStates();
}

void TfrmMain::CommitCodeText()
{
    if (FActivePage != TPageId::pageCode)
        return;
    if (FCodeView.Commit(*FScript, TScriptLines::splitText(EditorText(SynEditPascal)))) {
        FRebuildSections = true;
        FRebuildFunctions = true;
    }
    // What the editor holds is in the document now; whether that is a change the script
    // editor's save point tells.
    if (SynEditPascal->isModified())
        SynEditPascal->setModified(false);
}

void TfrmMain::MarkScriptSaved()
{
    FScript->SetChanged(false);
    SynEditInno->setModified(false);
    SynEditPascal->setModified(false);
}

void TfrmMain::ScriptSavePointReached()
{
    // Both editors are back at the text last loaded or saved: the document is too, unless the
    // file is gone.
    if (SynEditInno->isModified() || SynEditPascal->isModified() || ScriptFileDeleted())
        return;
    FScript->SetChanged(false);
    if (FShown) // not while the window is being built
        UpdateCommandStates();
}

void TfrmMain::ScriptEditorChanged()
{
    // Either way: typed (the link passed it to the document) or taken from the document.
    FRebuildSections = true;
    FRebuildFunctions = true;
    if (FUpdating > 0)
        return;
    UpdateUndoRedoStates();
    UpdateCommandStates();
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
    // The include file being edited counts as well, as it does for Save.
    const TInnoIncludeFile* include = FActivePage == TPageId::pageScript ? SelectedInclude() : nullptr;
    const bool changed = FScript->Changed() || (include && include->Changed());
    FStatusPanels[1]->setText(changed ? QStringLiteral("Modified") : QString());
    UpdateModifiedMarks();
    if (QsciScintilla* editor = ActiveSynEdit()) {
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        FStatusPanels[0]->setText(QStringLiteral("%1:   %2").arg(line + 1).arg(column + 1));
    }
}
