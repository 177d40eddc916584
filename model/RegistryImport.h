#pragma once

#include "model/IniRegistryEntries.h"

#include <QStringList>
#include <memory>
#include <vector>

// [Registry] entries read from a registry export file (".reg": "REGEDIT4" in the ANSI code page
// or "Windows Registry Editor Version 5.00" in UTF-16), in file order: one per value, a deleted
// value ("name"=-) and a deleted key ([-key]) as entries that delete them at install time.
// Values are written as the compiler reads them back: strings with their escapes decoded and
// braces doubled, DWORD and QWORD values in hexadecimal with "$", REG_EXPAND_SZ and
// REG_MULTI_SZ bytes decoded to text (the strings of a multi-string joined by {break}), other
// bytes as hexadecimal pairs separated by spaces. The default value ("@") has no ValueName.
struct TRegistryImport {
    std::vector<std::unique_ptr<TInnoScriptRegistryEntry>> entries;
    // One sentence per value or key that could not be read ("Line 7: ..."); what was readable
    // is still in entries.
    QStringList problems;
};

TRegistryImport ImportRegistryText(const QString& text);
// Reads the file by the script reading rules. A file that cannot be read, is not text or is no
// registry export gives no entries and the reason as the only problem.
TRegistryImport ImportRegistryFile(const QString& path);

// The abbreviation of a key path's root (HKEY_CURRENT_USER\Software: HKCU); empty when unknown.
QString RegistryRootAbbreviation(const QString& keyPath);
