// The commands that open the preferences window on one of its pages, and what the window takes
// over from it after OK.
#include "mainwindow/MainWindow.h"

#include "language/ui/EditorHighlighting.h"
#include "mainwindow/MainActions.h"
#include "preferences/InnoPreferences.h"
#include "preferences/ui/PreferencesForm.h"

#include <QAction>

void TfrmMain::ConnectPreferencesCommands()
{
    TMainActions& a = *FActions;
    enum After { Everything, Editors, Highlighting, Nothing };
    const auto open = [this](QAction* command, const QString& tab, After after) {
        connect(command, &QAction::triggered, this, [this, tab, after] {
            Guarded([&] {
                const TInnoPreferences before = *FPreferences;
                bool highlighting = false;
                if (ExecutePreferences({FScript.get(), FPreferences.get(), this}, tab, this, &highlighting)
                        != QDialog::Accepted
                    || after == Nothing)
                    return;
                // OK without a change changes nothing: no file written, no editor restyled.
                const bool preferences = !(*FPreferences == before);
                if (!preferences && !highlighting)
                    return;
                if (preferences && after != Highlighting)
                    FPreferences->SavePreferences(PreferencesFile());
                if (highlighting)
                    TEditorHighlighting::Instance().LoadHighlighterFiles();
                ApplyAllEditorPreferences();
                if (after == Everything) {
                    ApplyTabPosition();
                    ApplyListFontSize();
                }
            });
        });
        FActions->Landed.insert(command);
        command->setEnabled(true);
    };
    open(a.actPreferences, QString(), Everything);
    open(a.actEditorOptions, QStringLiteral("Editor Options"), Editors);
    open(a.actScriptSyntaxHighlighting, QStringLiteral("Inno Setup Highlighting"), Highlighting);
    open(a.actCodeSyntaxHighlighting, QStringLiteral("Pascal Highlighting"), Highlighting);
    open(a.actConfigureCodeSigningTools, QStringLiteral("Code Signing"), Nothing);
}
