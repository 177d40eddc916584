// The Settings command, the "Setup Options..." items and the Project menu's Log File item: the
// [Setup] settings dialog on one of its pages, its result written as one change.
#include "mainwindow/MainWindow.h"

#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsWriter.h"

#include <QAction>

void TfrmMain::ConnectSettingsCommands()
{
    TMainActions& a = *FActions;
    const auto showSettings = [this](const QString& page) {
        Guarded([this, page] {
            QStringList setup;
            QStringList corvane;
            FScript->SectionStrings(QStringLiteral("[setup]"), setup);
            FScript->SectionStrings(QStringLiteral("[corvane_settings]"), corvane);
            if (ExecuteSettings({FScript.get(), FPreferences.get(), this}, setup, corvane, page, this) != QDialog::Accepted)
                return;
            WriteSettingsSections(*FScript, setup, corvane);
            RefreshPage(FActivePage);
        });
    };
    connect(a.actSettings, &QAction::triggered, this, [showSettings] { showSettings(QString()); });
    connect(a.actLogFile, &QAction::triggered, this, [showSettings] { showSettings(QStringLiteral("Log File")); });
    for (QAction* item : a.setupOptions)
        connect(item, &QAction::triggered, this, [showSettings, item] { showSettings(item->text().remove(QLatin1Char('&'))); });

    QList<QAction*> commands = a.setupOptions;
    commands << a.actSettings << a.actLogFile;
    for (QAction* command : commands) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
}
