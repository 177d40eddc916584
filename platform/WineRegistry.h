#pragma once

#include "platform/WineRegistryFile.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

// The registry of the Wine prefix (platform::WinePrefix) as a 32-bit Windows program sees it.
// Reads go straight to the prefix's registry files; writes go through Wine's own reg tool, so a
// running Wine server keeps a consistent registry and saves the change itself. The reg tool runs
// in the background (a second or so, minutes on a prefix's first use), so a key written here is
// read as written from the write on: while the tool runs, and after it, until the files agree or
// were saved after the write (a server kept running by another Wine program, the kept compiler
// host, saves its files only later). A write the tool failed to make is forgotten.
namespace platform {

enum class TRegistryRoot { LocalMachine, CurrentUser };

// The key with its values; a key that does not exist when the prefix or the key is missing.
TWineRegistryKey ReadRegistryKey(TRegistryRoot root, const QString& key);
// A string (or DWORD, in decimal) value; empty when the prefix, the key or the value is missing.
QString ReadRegistryString(TRegistryRoot root, const QString& key, const QString& name);

// What became of a write: empty when Wine made the change, else why it did not.
using TRegistryWriteDone = std::function<void(const QString& error)>;

// Deletes the key with its values and sub-keys, then, when values are given, creates it again
// holding them as string values (name, data), in order. Returns at once; reads see the change
// from here on. Wine's reg tool makes the writes one after the other in the order given (the last
// write wins), in the prefix named when each was asked for. done is then called from the event
// loop of the calling thread, which must run one (the application's main thread); on an error the
// write is forgotten first, so reads show what the registry holds. Writes still running when the
// application ends are finished first.
void ReplaceRegistryKey(TRegistryRoot root, const QString& key, const QList<std::pair<QString, QString>>& values,
                        TRegistryWriteDone done = {});

// Whether a write asked for has not yet ended.
bool RegistryWritesPending();

} // namespace platform
