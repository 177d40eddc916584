// Registry files from any bytes: a registry export imported as [Registry] entries whose lines
// read back as the same entries, and a Wine registry file read for a key named in its own text.
#include "fuzz/FuzzCheck.h"
#include "model/RegistryImport.h"
#include "platform/TextFileCodec.h"
#include "platform/WineRegistryFile.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text;
    TTextFormat format;
    if (!platform::DecodeTextFile(FuzzBytes(data, size), text, format))
        return 0;

    const TRegistryImport imported = ImportRegistryText(text);
    for (const auto& entry : imported.entries) {
        TInnoScriptRegistryEntry copy;
        copy.SetAsText(entry->AsText());
        FUZZ_CHECK(copy.AsText() == entry->AsText());
    }

    // The Wine reader, for the first key the text names and for a fixed one.
    static const QRegularExpression keyLine(QStringLiteral("^\\[([^\\]\\r\\n]*)\\]"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = keyLine.match(text);
    QStringList keys{QStringLiteral("Software\\Wine")};
    if (match.hasMatch())
        keys.append(match.captured(1).replace(QLatin1String("\\\\"), QLatin1String("\\")));
    for (const QString& path : keys) {
        const TWineRegistryKey key = TWineRegistryKey::FromText(text, path);
        if (key.Exists()) {
            (void)key.StringValue(QString());
            (void)key.StringValue(QStringLiteral("InstallLocation"));
        }
    }
    return 0;
}
