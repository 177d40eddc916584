#pragma once

#include "editors/MessageBoxes.h"
#include "mainwindow/PageTable.h"

#include <QAction>

#include <functional>

class IInnoMainWindow;
class QWidget;
class QsciScintilla;
class TInnoPreferences;
class TScriptSession;
class TSectionListView;
struct TMainActions;

// What the command modules need of the main window besides the script session: where dialogs
// open, the commands, the page shown and its rows, and the refreshes after a command.
class ICommandWindow {
public:
    virtual ~ICommandWindow() = default;

    // The parent of the dialogs and message boxes a command opens.
    virtual QWidget* Widget() = 0;
    virtual TScriptSession& Session() const = 0;
    virtual TInnoPreferences* SelectedPreferences() const = 0;
    // What the windows a command opens ask of the main window.
    virtual IInnoMainWindow* Requests() = 0;
    virtual TMainActions* Actions() const = 0;

    virtual TPageId ActivePage() const = 0;
    // The list of a list page; nullptr for the text pages.
    virtual TSectionListView* PageList(TPageId page) const = 0;
    TSectionListView* ActivePageList() const { return PageList(ActivePage()); }
    // The editor shown on the active page (the script's, an include's or the [Code] editor).
    virtual QsciScintilla* ActiveSynEdit() const = 0;
    // Selects the page in the navigation bar and shows it.
    virtual void SelectPage(TPageId page) = 0;
    // Shows the page's rows as the document holds them now.
    virtual void RefreshPage(TPageId page) = 0;
    virtual void UpdateCommandStates() = 0;
    // Closes the window without asking the save question again: the caller asked it just before.
    virtual void CloseAfterSaveQuestion() = 0;
};

// Runs the command when the action triggers, telling a model error to the user over parent; the
// connection lives as long as receiver.
inline void OnCommand(QAction* action, QObject* receiver, QWidget* parent, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, receiver, [parent, command = std::move(command)] { RunGuarded(parent, command); });
}
