#include "mainwindow/MainWindow.h"

#include "mainwindow/CommandKeys.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/SectionListView.h"

#include <QMenu>
#include "widgets/Scintilla.h"

void TfrmMain::ConnectCommands()
{
    TMainActions& a = *FActions;
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
    };
    on(a.actNewProject, [this] { ResetScript(); });
    on(a.actCloseCurrent, [this] { ResetScript(); });
    on(a.actOpen, [this] { OpenScript(); });
    on(a.actSave, [this] { Save(); });
    on(a.actSaveAs, [this] { SaveAs(); });
    on(a.actExit, [this] { close(); }); // closing asks the save question
    on(a.actFindInScript, [this] { FindInScript(); });
    on(a.actScriptUndo, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->undo();
        UpdateUndoRedoStates();
    });
    on(a.actScriptRedo, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->redo();
        UpdateUndoRedoStates();
    });
    on(a.actCut, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->cut();
    });
    on(a.actCopy, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->copy();
    });
    on(a.actPaste, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->paste();
    });
    on(a.actSelectAll, [this] {
        if (QsciScintilla* editor = ActiveSynEdit()) {
            editor->selectAll();
        } else if (TSectionListView* list = ActivePageList()) {
            list->selectAll();
        }
        UpdateCommandStates();
    });

    auto* keys = new TCommandKeys(this, a);
    keys->Watch(SynEditInno, TCommandContext::ScriptEditor);
    keys->Watch(SynEditPascal, TCommandContext::CodeEditor);
    for (TSectionListView* list : FLists)
        if (list)
            keys->Watch(list, TCommandContext::ListPage);
    for (QsciScintilla* editor : {SynEditInno, SynEditPascal}) {
        connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
            UpdateCommandStates();
            popupGrid->popup(editor->mapToGlobal(pos));
        });
        connect(editor, &QsciScintilla::selectionChanged, this, [this] { UpdateCommandStates(); });
        connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatusBar(); });
    }
    ConnectScriptFileCommands();
    ConnectEditorCommands();
    ConnectFindAndListCommands();
    ConnectSettingsCommands();
    ConnectEntryCommands();
    ConnectToolCommands();
    ConnectPreferencesCommands();
}
