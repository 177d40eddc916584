#include "mainwindow/ScriptFileCommands.h"

#include "editors/FileDialogs.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/MainActions.h"
#include "model/ScriptSession.h"
#include "preferences/InnoPreferences.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

namespace {

// Restores the normal cursor however the load ends.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TScriptFileCommands::TScriptFileCommands(ICommandWindow& window, QMenu* recentMenu)
    : QObject(window.Widget())
    , FWindow(window)
    , FRecentMenu(recentMenu)
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    const auto on = [this, parent](QAction* action, auto command) { OnCommand(action, this, parent, command); };
    on(a.actNewProject, [this] { New(); });
    on(a.actCloseCurrent, [this] { New(); });
    on(a.actOpen, [this] { Open(); });
    on(a.actSave, [this] { Save(); });
    on(a.actSaveAs, [this] { SaveAs(); });
    connect(&window.Session(), &TScriptSession::FileUsed, this, [this](const QString& file) {
        FWindow.SelectedPreferences()->AddRecentFile(file);
        RebuildRecentMenu();
    });
}

void TScriptFileCommands::Load(const QString& path)
{
    TBusyCursor busy;
    FWindow.Session().Open(path);
}

void TScriptFileCommands::New(bool askToSave)
{
    if (askToSave && !FWindow.Session().QuerySaveChanges())
        return;
    FWindow.Session().New();
}

void TScriptFileCommands::Open()
{
    if (!FWindow.Session().QuerySaveChanges())
        return;
    const QString chosen = TFileDialogs::Current().OpenFileName(FWindow.Widget(), QStringLiteral("Open Inno Setup Script File..."),
                                                                QString(), QStringLiteral("Inno Setup Scripts (*.iss);;All Files (*.*)"));
    if (!chosen.isEmpty())
        Load(chosen);
}

bool TScriptFileCommands::Save()
{
    return FWindow.Session().Save();
}

bool TScriptFileCommands::SaveAs()
{
    return FWindow.Session().SaveAs();
}

void TScriptFileCommands::RebuildRecentMenu()
{
    FRecentMenu->clear();
    QWidget* parent = FWindow.Widget();
    for (const QString& file : FWindow.SelectedPreferences()->RecentFiles()) {
        QString caption = file;
        QAction* item = FRecentMenu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setToolTip(file);
        connect(item, &QAction::triggered, this, [this, parent, file] {
            RunGuarded(parent, [&] {
                if (!FWindow.Session().QuerySaveChanges())
                    return;
                if (QFileInfo(file).isFile())
                    Load(file);
                else
                    TMessageBoxes::Current().Error(parent, QStringLiteral("Unable to load project...\r\n\r\n") + file
                                                               + QStringLiteral("\r\n\r\nFile not found."));
            });
        });
    }
}
