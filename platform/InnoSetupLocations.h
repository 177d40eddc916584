#pragma once

#include <QString>
#include <QStringList>

// Where Inno Setup is, and the code-signing tools its own compiler environment keeps in the
// registry ("SignTool0", "SignTool1", ... under HKEY_CURRENT_USER, each "name=command").
namespace platform {

// Inno Setup's install folder from its uninstall registration, as a host path ending in "/";
// "/" alone when no Inno Setup is registered (callers take that for "no folder known").
QString InnoSetupDirFromRegistry();

// The Inno Setup copy that the program's own setup installs, ending in "/"; empty when it is
// not there.
QString BundledInnoSetupDir();

// The compiler folder to use when the preferences name none: the registered Inno Setup, else
// the bundled copy, else "/" alone.
QString DefaultCompilerDir();

// The stored tools in number order, up to the first missing or empty number.
QStringList GetSignTools();
// Replaces the stored tools by the lines of the list, as given. Throws ECorvaneError.
void SetSignTools(const QStringList& tools);

} // namespace platform
