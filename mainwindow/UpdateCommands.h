#pragma once

class ICommandWindow;

// Check For Update and About.
void ConnectUpdateCommands(ICommandWindow& window);

// Asks the update server for a newer version; when the user takes it, downloads and verifies it,
// hands it to the installer and closes the window (asking to save first).
void CheckForUpdate(ICommandWindow& window);
