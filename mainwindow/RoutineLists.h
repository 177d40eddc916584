#pragma once

class TfrmMain;

// Clicking an item of the lists beside the editors (or Enter on it) moves the caret to its line.
void ConnectRoutineLists(TfrmMain& window);
