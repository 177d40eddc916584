#pragma once

#include <QStringList>

class QWidget;

// What other windows ask of the main window. The main window implements it and hands itself to
// the windows it opens (see TFormContext); the queued requests run after the handler that asked,
// in order.
class IInnoMainWindow {
public:
    virtual ~IInnoMainWindow() = default;

    // Queued: re-evaluate the command states.
    virtual void PostCommandStates() = 0;
    // Queued: select the script page and put the caret on a 1-based line and a column of the file:
    // the script itself when the file is empty or the script's, else that #include file in its tab.
    virtual void PostGotoScriptPosition(const QString& file, int line, int column) = 0;
    // Queued: give the focus to an editor.
    virtual void PostFocusEditor(QWidget* editor) = 0;
    // The setup program a compile produced: the first line of the list.
    virtual void SetOutputFile(const QStringList& lines) = 0;
    // The [Code] functions usable as a Check parameter (parameterless, Boolean), in text order.
    virtual QStringList RequestCheckFunctions() = 0;
    // The [Code] procedures, for BeforeInstall and AfterInstall, in text order.
    virtual QStringList RequestCodeProcedures() = 0;
};
