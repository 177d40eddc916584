#pragma once

class ICommandWindow;
class QsciPrinter;
class QsciScintilla;

// Prints an editor's text, or the lines its selection touches, in the highlighter's colours as a
// light window shows them (also while the window is dark) on white paper, with line numbers as
// its margin shows them. False when the printer could not print.
bool PrintEditorText(QsciScintilla* source, QsciPrinter& printer, bool selectionOnly);

// File > Print...: the active editor (the script's on a list page) through the print dialog,
// which offers the selection when there is one.
void ConnectPrintCommand(ICommandWindow& window, QsciScintilla* scriptEditor);
