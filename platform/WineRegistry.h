#pragma once

#include "platform/WineRegistryFile.h"

#include <QList>
#include <QString>

#include <utility>

// The registry of the Wine prefix (platform::WinePrefix) as a 32-bit Windows program sees it.
// Reads go straight to the prefix's registry files; writes go through Wine's own reg tool, so a
// running Wine server keeps a consistent registry and saves the change itself.
namespace platform {

enum class TRegistryRoot { LocalMachine, CurrentUser };

// The key with its values; a key that does not exist when the prefix or the key is missing.
TWineRegistryKey ReadRegistryKey(TRegistryRoot root, const QString& key);
// A string (or DWORD, in decimal) value; empty when the prefix, the key or the value is missing.
QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& name);

// Deletes the key with its values and sub-keys, then, when values are given, creates it again
// holding them as string values (name, data), in order. Waits until the Wine server has saved
// the registry files, so that reads see the change. Throws ECorvaneError when Wine cannot do it.
void ReplaceRegistryKey(TRegistryRoot root, const QString& key, const QList<std::pair<QString, QString>>& values);

} // namespace platform
