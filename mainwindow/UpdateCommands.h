#pragma once

class TfrmMain;

// Check For Update and About.
void ConnectUpdateCommands(TfrmMain& window);

// Asks the update server for a newer version; when the user takes it, downloads and verifies it,
// hands it to the installer and closes the window (asking to save first).
void CheckForUpdate(TfrmMain& window);
