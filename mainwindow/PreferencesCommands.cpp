// The commands that open the preferences window on one of its pages, and what the window takes
// over from it after OK.
#include "mainwindow/WindowCommands.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/TextEditing.h"
#include "model/ScriptSession.h"

#include "language/ui/EditorHighlighting.h"
#include "mainwindow/MainActions.h"
#include "preferences/InnoPreferences.h"
#include "preferences/ui/PreferencesForm.h"

#include <QAction>

void ConnectPreferencesCommands(ICommandWindow& window, std::function<void(bool everything)> applyToWindow)
{
    TMainActions& a = *window.Actions();
    QWidget* const parent = window.Widget();
    ICommandWindow* const self = &window;
    enum After { Everything, Editors, Highlighting, Nothing };
    const auto open = [self, parent, applyToWindow](QAction* command, const QString& tab, After after) {
        QObject::connect(command, &QAction::triggered, parent, [self, parent, applyToWindow, tab, after] {
            RunGuarded(parent, [&] {
                TInnoPreferences* const store = self->SelectedPreferences();
                const TInnoPreferences before = *store;
                bool highlighting = false;
                if (ExecutePreferences({&self->Session().Document(), store, self->Requests()}, tab, parent,
                                       &highlighting)
                        != QDialog::Accepted
                    || after == Nothing)
                    return;
                // OK without a change changes nothing: no file written, no editor restyled.
                const bool preferences = !(*store == before);
                if (!preferences && !highlighting)
                    return;
                if (preferences && after != Highlighting)
                    store->SavePreferences(PreferencesFileName());
                if (highlighting)
                    TEditorHighlighting::Instance().LoadHighlighterFiles();
                applyToWindow(after == Everything);
            });
        });
        self->Actions()->Landed.insert(command);
        command->setEnabled(true);
    };
    open(a.actPreferences, QString(), Everything);
    open(a.actEditorOptions, QStringLiteral("Editor Options"), Editors);
    open(a.actScriptSyntaxHighlighting, QStringLiteral("Inno Setup Highlighting"), Highlighting);
    open(a.actCodeSyntaxHighlighting, QStringLiteral("Pascal Highlighting"), Highlighting);
    open(a.actConfigureCodeSigningTools, QStringLiteral("Code Signing"), Nothing);
}
