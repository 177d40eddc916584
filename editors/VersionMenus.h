#pragma once

#include <QString>

class QMenu;

// The Windows and Windows NT version lists, as INI text: each section a sub-menu, each
// name=value line an item whose hint is the version number.
QString WindowsVersionsText();
QString WindowsNTVersionsText();

// Clears menu and fills it from INI text; each item carries its version number as data and hint.
void BuildVersionMenu(QMenu* menu, const QString& iniText);
