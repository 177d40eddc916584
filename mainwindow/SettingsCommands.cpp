// The Settings command, the "Setup Options..." items and the Project menu's Log File item: the
// [Setup] settings dialog on one of its pages, its result written as one change.
#include "mainwindow/WindowCommands.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "model/ScriptSession.h"

#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWriter.h"

#include <QAction>

void ConnectSettingsCommands(ICommandWindow& window)
{
    TMainActions& a = *window.Actions();
    QWidget* const parent = window.Widget();
    ICommandWindow* const self = &window;
    const auto showSettings = [self, parent](const QString& page) {
        RunGuarded(parent, [self, parent, page] {
            TInnoScript& script = self->Session().Document();
            QStringList setup;
            QStringList corvane;
            script.SectionStrings(QStringLiteral("[setup]"), setup);
            script.SectionStrings(QStringLiteral("[corvane_settings]"), corvane);
            if (ExecuteSettings({&script, self->SelectedPreferences(), self->Requests()}, setup, corvane, page, parent)
                != QDialog::Accepted)
                return;
            WriteSettingsSections(script, setup, corvane);
            self->RefreshPage(self->ActivePage());
        });
    };
    QObject::connect(a.actSettings, &QAction::triggered, parent, [showSettings] { showSettings(QString()); });
    QObject::connect(a.actLogFile, &QAction::triggered, parent, [showSettings] { showSettings(QStringLiteral("Log File")); });
    for (QAction* item : a.setupOptions)
        QObject::connect(item, &QAction::triggered, parent,
                         [showSettings, item] { showSettings(item->text().remove(QLatin1Char('&'))); });

    QList<QAction*> commands = a.setupOptions;
    commands << a.actSettings << a.actLogFile;
    for (QAction* command : commands) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
}
