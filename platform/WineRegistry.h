#pragma once

#include "platform/WineRegistryFile.h"

#include <QList>
#include <QString>

#include <utility>

// The registry of the Wine prefix (platform::WinePrefix) as a 32-bit Windows program sees it.
// Reads go straight to the prefix's registry files; writes go through Wine's own reg tool, so a
// running Wine server keeps a consistent registry and saves the change itself. A server kept
// running by another Wine program (the kept compiler host) saves its files only later, so a key
// written here is read as written until the files agree or were saved after the write.
namespace platform {

enum class TRegistryRoot { LocalMachine, CurrentUser };

// The key with its values; a key that does not exist when the prefix or the key is missing.
TWineRegistryKey ReadRegistryKey(TRegistryRoot root, const QString& key);
// A string (or DWORD, in decimal) value; empty when the prefix, the key or the value is missing.
QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& name);

// Deletes the key with its values and sub-keys, then, when values are given, creates it again
// holding them as string values (name, data), in order. Returns once Wine's reg tool has made the
// change, without waiting for the server to save its files: reads see the change at once.
// Throws ECorvaneError when Wine cannot do it.
void ReplaceRegistryKey(TRegistryRoot root, const QString& key, const QList<std::pair<QString, QString>>& values);

} // namespace platform
