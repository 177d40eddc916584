#pragma once

#include "platform/WineRegistry.h"

#include <QString>
#include <QStringList>

// Where Inno Setup is, and the code-signing tools its own compiler environment keeps in the
// registry ("SignTool0", "SignTool1", ... under HKEY_CURRENT_USER, each "name=command").
namespace platform {

// Inno Setup's install folder from its uninstall registration, as a host path ending in "/";
// "/" alone when no Inno Setup is registered (callers take that for "no folder known").
QString InnoSetupDirFromRegistry();

// Whether the folder holds Inno Setup's compiler library ("ISCmplr.dll").
bool HoldsCompiler(const QString& dir);

// The places an Inno Setup copy may be found at run time besides the registration; each ends in
// "/" and is empty when that place holds no compiler library.
// The folder named by CORVANE_INNOSETUP_DIR in the environment.
QString InnoSetupDirFromEnvironment();
// "innosetup" in the per-user data folder, where "corvane-cli setup-compiler" puts its copy.
QString UserInnoSetupDir();
// "share/corvane/innosetup" of the installation the program runs from (its folder's parent).
QString InstalledInnoSetupDir(const QString& programDir);

// The compiler folder to use when the preferences name none: the registered Inno Setup, else
// the environment's folder, else the user's copy, else the one installed beside the program,
// else "/" alone.
QString DefaultCompilerDir();

// Whether the compiler library of the folder is Inno Setup 6 or newer, which takes no Windows
// 9x version limits. A folder without a readable version counts as modern: Corvane is made for 6.
bool IsModernCompiler(const QString& dir);

// What the user can do when no compiler is found, for the window and the command line.
QString MissingCompilerAdvice();

// The stored tools in number order, up to the first missing or empty number.
QStringList GetSignTools();
// Replaces the stored tools by the lines of the list, as given: read back at once, written by Wine
// in the background, done told of the outcome (see platform::ReplaceRegistryKey).
void SetSignTools(const QStringList& tools, TRegistryWriteDone done = {});

} // namespace platform
