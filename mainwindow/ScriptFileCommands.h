#pragma once

#include <QObject>
#include <QString>

class ICommandWindow;
class QMenu;

// New, Open, the recent projects, Save, Save As and Close: the script session's file commands,
// with the busy cursor, the file dialog and the recent files around them.
class TScriptFileCommands final : public QObject {
    Q_OBJECT
public:
    // recentMenu: the menu that lists the recent projects.
    TScriptFileCommands(ICommandWindow& window, QMenu* recentMenu);

    // Loads the script; a path that is gone opens nothing. Throws ECorvaneError when the file
    // cannot be read.
    void Load(const QString& path);
    // A new, empty script; askToSave off when the caller has asked already.
    void New(bool askToSave = true);
    void Open();
    bool Save();
    bool SaveAs();
    void RebuildRecentMenu();

private:
    ICommandWindow& FWindow;
    QMenu* FRecentMenu;
};
