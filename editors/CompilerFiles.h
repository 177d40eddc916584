#pragma once

#include <QString>
#include <QStringList>

class TInnoPreferences;
class TInnoScript;

// Inno Setup's own files the dialogs offer: the language files of the compiler folder.
namespace compilerfiles {

// The compiler folder of the preferences as a host path ending in "/"; empty when none is set.
QString Folder(const TInnoPreferences* preferences);

// The language files as a script names them: "compiler:Default.isl" first, then
// "compiler:Languages\<name>.isl" for each file of the folder's Languages/, by name.
QStringList LanguageFiles(const QString& compilerDir);

// A file chosen in a file dialog as a script names it: "compiler:" and the path inside the
// compiler folder when it lies there, else as the script names picked files
// (PathForScript; the Windows path the compiler under Wine sees without a script).
QString ScriptPath(const QString& hostPath, const QString& compilerDir, const TInnoScript* script);

} // namespace compilerfiles
