#include "mainwindow/WindowCommands.h"

#include "editors/InnoMainWindow.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "model/ScriptSession.h"
#include "widgets/Scintilla.h"

#include "mainwindow/EditorSearch.h"
#include "mainwindow/MainActions.h"

#include <QAction>

void ConnectFindCommands(ICommandWindow& window)
{
    QWidget* const parent = window.Widget();
    ICommandWindow* const self = &window;
    auto* search = new TEditorSearch(
        parent, {.script = &window.Session().Document(), .preferences = window.SelectedPreferences(), .requests = window.Requests()});
    TMainActions& a = *window.Actions();
    const auto on = [self, parent](QAction* action, auto command) {
        QObject::connect(action, &QAction::triggered, parent, [self, parent, command] {
            if (QsciScintilla* editor = self->ActiveSynEdit())
                RunGuarded(parent, [&] { command(editor); });
        });
    };
    on(a.actScriptFind, [search](QsciScintilla* editor) { search->ShowSearchDialog(editor, false); });
    on(a.actScriptReplace, [search](QsciScintilla* editor) { search->ShowSearchDialog(editor, true); });
    // Find Next goes forwards whatever direction the dialog chose; Find Previous backwards.
    on(a.actScriptFindNext, [search](QsciScintilla* editor) { search->SearchAgain(editor, false, false); });
    on(a.actScriptFindPrevious, [search](QsciScintilla* editor) { search->SearchAgain(editor, false, true); });
    for (QAction* action : {a.actScriptFind, a.actScriptReplace, a.actScriptFindNext, a.actScriptFindPrevious})
        a.Landed.insert(action);
}
