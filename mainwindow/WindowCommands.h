#pragma once

#include <functional>

class ICommandWindow;

// Find, Find Next, Find Previous and Replace in the active editor.
void ConnectFindCommands(ICommandWindow& window);

// The Settings command, the "Setup Options..." items and the Project menu's Log File item: the
// [Setup] settings dialog on one of its pages, its result written as one change.
void ConnectSettingsCommands(ICommandWindow& window);

// The commands that open the preferences window on one of its pages. applyToWindow: what the
// window takes over after OK (the editors' look always; with everything, the tab position and the
// list font too).
void ConnectPreferencesCommands(ICommandWindow& window, std::function<void(bool everything)> applyToWindow);
