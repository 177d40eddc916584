#pragma once

#include <QStringList>

class TInnoPreferences;
class QWidget;
class TInnoScript;

// What other windows ask of the main window. The main window implements it and registers
// itself; answering requests are direct calls, the others are queued by the main window so that
// they run after the handler that asked, in order.
class IInnoMainWindow {
public:
    virtual ~IInnoMainWindow() = default;

    virtual TInnoScript* SelectedScript() = 0;
    virtual TInnoPreferences* SelectedPreferences() = 0;
    // Queued: re-evaluate the command states.
    virtual void PostCommandStates() = 0;
    // Queued: select the script page and put the caret on a 1-based line and a column.
    virtual void PostGotoScriptPosition(int line, int column) = 0;
    // Queued: give the focus to an editor.
    virtual void PostFocusEditor(QWidget* editor) = 0;
    // The setup program a compile produced: the first line of the list.
    virtual void SetOutputFile(const QStringList& lines) = 0;

    // The registered main window, or nullptr when none exists.
    static IInnoMainWindow* Instance();
    static void Register(IInnoMainWindow* window);
};
