#pragma once

#include <QString>

// The folders the program keeps its own files in. Folder results end in "/".
namespace platform {

// The per-user data folder ("corvane" in the user's XDG data folder), made to exist. On first
// run it is seeded with a copy of the machine-wide folder: the first "corvane" folder of the XDG
// data folders that holds a "settings.ini". When it cannot be created its path still comes back;
// reads from it then find nothing and writes fail where they are made.
QString CommonAppData();
QString HighlightInnoFile();
QString HighlightPasFile();

// Copies a folder with everything in it into `to` (made when missing); false at the first
// failure, leaving what was copied so far.
bool CopyFolder(const QString& from, const QString& to);

// The system's temporary folder.
QString TempDir();

} // namespace platform
