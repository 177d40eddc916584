#pragma once

#include "platform/IniDocument.h"

#include <QString>

class QWidget;

// A window's position and size in the data folder's "forms.ini", under the window's name (keys
// Left, Top, Width, Height of its normal state). A saved place that no screen shows enough of is
// not used, so the window never opens out of sight. A file that cannot be written is reported
// and left as it was.
void RestoreFormPlacement(QWidget* form, const QString& name);
void SaveFormPlacement(QWidget* form, const QString& name);
// The layout file's keys; a missing or unreadable file reads as empty.
TIniDocument ReadFormsFile(const QString& path);
