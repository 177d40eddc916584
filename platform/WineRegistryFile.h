#pragma once

#include <QList>
#include <QString>

#include <utility>

// One key read from a Wine registry file (system.reg for HKEY_LOCAL_MACHINE, user.reg for
// HKEY_CURRENT_USER). The text format: "[escaped\\key\\path] time" opens a key; its values follow
// as "name"=data or @=data, the data being "string", str(N):"string", dword:hex, hex:bytes or
// hex(N):bytes (bytes continue on the next line after a trailing backslash). Strings use C-like
// escapes (\\, \", \n, \xNNNN, octal). A damaged line is skipped; the rest still reads.
class TWineRegistryKey {
public:
    // keyPath with single backslashes, relative to the file's root ("Software\Wine"), any case.
    // A missing file or key gives a key that does not exist.
    static TWineRegistryKey FromFile(const QString& regFile, const QString& keyPath);
    static TWineRegistryKey FromText(const QString& text, const QString& keyPath);
    // A key holding these string values (name, data); with none, a key that does not exist.
    static TWineRegistryKey FromValues(const QList<std::pair<QString, QString>>& values);

    bool Exists() const { return FExists; }
    // Values as text: strings (also when stored as hex(1) or hex(2) bytes) as they are, a DWORD
    // in decimal; values of other types count as absent. The empty name is the key's default
    // value ("@").
    bool HasValue(const QString& name) const;
    QString StringValue(const QString& name) const;
    // Both exist with the same values (names in any case and order), or neither exists.
    bool SameValues(const TWineRegistryKey& other) const;

private:
    struct Value {
        QString name;
        QString text;
    };
    const Value* Find(const QString& name) const;

    bool FExists = false;
    QList<Value> FValues;
};

// True when the registry file belongs to a 64-bit prefix ("#arch=win64" in its header); there a
// 32-bit program's HKEY_LOCAL_MACHINE\Software lies under Software\Wow6432Node.
bool IsWin64RegistryFile(const QString& regFile);
