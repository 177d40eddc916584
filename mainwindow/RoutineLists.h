#pragma once

class TfrmMain;

// Clicking an item of the lists beside the editors (or Enter on it) moves the caret to its line;
// Ctrl and a click on a routine's name in the [Code] editor go to its declaration.
void ConnectRoutineLists(TfrmMain& window);
