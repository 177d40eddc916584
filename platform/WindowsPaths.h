#pragma once

#include <QString>

// Paths written inside scripts are Windows paths: drive letters, backslashes, "..\" steps.
// On Linux the compiler runs under Wine, so these map to host paths through the Wine prefix's
// drive links (dosdevices/), and host paths map back to the form the compiler will see.
// On Windows every mapping is the identity (apart from separators).
namespace platform {

// $WINEPREFIX, else ~/.wine. The prefix need not exist.
QString WinePrefix();

// True for "C:\..." and "C:" forms.
bool HasDriveLetter(const QString& path);

// The host folder a drive letter stands for, without trailing separator ("/" for Z:);
// empty when the prefix maps no such drive.
QString DriveRoot(QChar letter);

// A path from a script to a host path. Relative paths are joined with baseDir (a host folder).
// Returns an empty string when the drive is unknown.
QString HostPathFromWindows(const QString& windowsPath, const QString& baseDir);

// A host path in the form the compiler will see: the most specific mapped drive, backslashes.
QString WindowsPathFromHost(const QString& hostPath);

// The drive letter (upper case) under which the compiler sees a host path.
QChar DriveOfHostPath(const QString& hostPath);

// Windows, and Wine for the compiler, ignore letter case in file names; a host file system may
// not. Returns the existing host path that matches the given absolute path without regard to case
// (the path itself when it exists as written), or an empty string when there is none.
QString FindPathIgnoringCase(const QString& hostPath);

} // namespace platform
