#pragma once

#include <QColor>
#include <QString>

// The look of the whole program: light, dark, or the desktop's own.
namespace theme {

enum class TTheme { Light, Dark, System };

// "Light", "Dark" or "System" (any letter case); anything else is System.
TTheme FromName(const QString& name);
QString NameOf(TTheme theme);

// Gives the application the palette of the theme (for Dark also the Fusion style, whose drawing
// follows the palette). System takes the desktop's palette and style as they were before the
// first call. Windows open now follow at once.
void Apply(TTheme theme);
// Whether the palette in use has dark text backgrounds.
bool IsDark();

// The colours of the program's own panels in the palette in use: the page headers and dialog
// title panels, the navigation bar, and the captions and links drawn on them. A widget that uses
// them takes them again on QEvent::ApplicationPaletteChange.
QColor PanelBackground();
QColor BarBackground();
QColor AccentText();

} // namespace theme
