#pragma once

#include <QString>

// "corvane-cli setup-compiler": fetches Inno Setup from the npm package "innosetup" with npm and
// puts its compiler folder into the user's data folder ("innosetup"), where Corvane looks for it.
// The version is fixed and the package's archive must match its known SHA-512 digest before
// anything of it is unpacked; the folder is replaced only once the new copy is complete.
class TCompilerSetup {
public:
    static const char* const kVersion;

    // Returns the folder that now holds the compiler; throws ECorvaneError with the reason.
    // Progress lines go to standard error.
    QString Run();

private:
    QString FetchPackage(const QString& workDir) const;
};
