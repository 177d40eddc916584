// Find, Find Next, Find Previous and Replace in the active editor, and the lists beside the
// editors.
#include "mainwindow/MainWindow.h"

#include "mainwindow/EditorSearch.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/RoutineLists.h"

#include <QAction>

void TfrmMain::ConnectFindAndListCommands()
{
    FSearch = new TEditorSearch(this, {.script = FScript.get(), .preferences = FPreferences.get(), .requests = this});
    TMainActions& a = *FActions;
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] {
            if (QsciScintilla* editor = ActiveSynEdit())
                Guarded([&] { command(editor); });
        });
    };
    on(a.actScriptFind, [this](QsciScintilla* editor) { FSearch->ShowSearchDialog(editor, false); });
    on(a.actScriptReplace, [this](QsciScintilla* editor) { FSearch->ShowSearchDialog(editor, true); });
    // Find Next goes forwards whatever direction the dialog chose; Find Previous backwards.
    on(a.actScriptFindNext, [this](QsciScintilla* editor) { FSearch->SearchAgain(editor, false, false); });
    on(a.actScriptFindPrevious, [this](QsciScintilla* editor) { FSearch->SearchAgain(editor, false, true); });
    for (QAction* action : {a.actScriptFind, a.actScriptReplace, a.actScriptFindNext, a.actScriptFindPrevious})
        a.Landed.insert(action);
    ConnectRoutineLists(*this);
}
