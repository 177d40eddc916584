#pragma once

#include <QString>

class QWidget;

// A window's position and size in the data folder's "forms.ini", under the window's name (keys
// Left, Top, Width, Height of its normal state). A saved place that no screen shows enough of is
// not used, so the window never opens out of sight.
void RestoreFormPlacement(QWidget* form, const QString& name);
void SaveFormPlacement(const QWidget* form, const QString& name);
