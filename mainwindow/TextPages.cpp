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

namespace {

// Bytes without leading and trailing characters up to the space, as TrimText does for text.
QByteArrayView TrimmedBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.sliced(begin, end - begin);
}

} // namespace

void TfrmMain::RefreshScriptText()
{
    BeginUpdate();
    int line = 0;
    int column = 0;
    SynEditInno->getCursorPosition(&line, &column);
    const int top = SynEditInno->firstVisibleLine();
    if (FEditorRevision != FScript->TextRevision()) {
        // Compared in the editor's own UTF-8 bytes, read in place: a large script is not copied
        // out of the editor just to learn that it is unchanged.
        const QByteArray text = FScript->TextUtf8();
        const auto* bytes = reinterpret_cast<const char*>(SynEditInno->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
        const auto length = qsizetype(SynEditInno->SendScintilla(QsciScintilla::SCI_GETLENGTH));
        if (TrimmedBytes(QByteArrayView(bytes, length)) != TrimmedBytes(text)) {
            // What setText does, without converting the text a second time.
            const bool readOnly = SynEditInno->isReadOnly();
            SynEditInno->setReadOnly(false);
            SynEditInno->SendScintilla(QsciScintilla::SCI_SETTEXT, text.constData());
            SynEditInno->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
            SynEditInno->setReadOnly(readOnly);
            FRebuildSections = true;
            FRebuildFunctions = true;
        }
        FEditorRevision = FScript->TextRevision();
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

void TfrmMain::CommitScriptText()
{
    // Every edit already reached the document; only a text changed behind the editor's back needs
    // the comparison.
    if (FEditorRevision == FScript->TextRevision())
        return;
    const QString text = SynEditInno->text();
    if (FScript->Text() != text)
        FScript->SetText(text);
    FEditorRevision = FScript->TextRevision();
}

void TfrmMain::ScriptEditorChanged()
{
    if (FUpdating > 0)
        return;
    FScript->SetText(SynEditInno->text());
    FEditorRevision = FScript->TextRevision();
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
