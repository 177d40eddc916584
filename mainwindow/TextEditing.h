#pragma once

#include <QString>

class ICommandWindow;
class QWidget;
class QsciScintilla;
class TInnoPreferences;

// The editors' commands and behaviour: comment/uncomment, block indent and un-indent, go to line,
// Insert GUID, the message box generator, and the keys and the mouse wheel of every editor.
void ConnectTextEditing(ICommandWindow& window, QsciScintilla* scriptEditor, QsciScintilla* codeEditor);

// Gives every editor of the window (the script editor, the [Code] editor and every include
// file's editor) the preferences' look.
void ApplyAllEditorPreferences(QWidget* window, QsciScintilla* codeEditor, const TInnoPreferences& preferences);

// The file the preferences are kept in.
QString PreferencesFileName();
