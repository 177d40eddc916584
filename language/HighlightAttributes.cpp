#include "language/HighlightAttributes.h"

#include "platform/IniDocument.h"

#include <QFileInfo>

namespace {

const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kStyle = QStringLiteral("Style");
constexpr int kAllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

} // namespace

void LoadHighlightAttributes(THighlightAttributes& attributes, const TIniDocument& ini)
{
    for (THighlightAttribute& a : attributes) {
        if (!ini.HasSection(a.StorageName))
            continue;
        // An absent key or one that is no number leaves that part as it was.
        a.Background = ini.ReadInteger(a.StorageName, kBackground, a.Background);
        a.Foreground = ini.ReadInteger(a.StorageName, kForeground, a.Foreground);
        a.Style = ini.ReadInteger(a.StorageName, kStyle, a.Style) & kAllStyles;
    }
}

void SaveHighlightAttributes(const THighlightAttributes& attributes, TIniDocument& ini)
{
    for (const THighlightAttribute& a : attributes) {
        ini.WriteInteger(a.StorageName, kBackground, a.Background);
        ini.WriteInteger(a.StorageName, kForeground, a.Foreground);
        ini.WriteInteger(a.StorageName, kStyle, a.Style);
    }
}

void LoadHighlightAttributes(THighlightAttributes& attributes, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    LoadHighlightAttributes(attributes, TIniDocument::FromFile(path));
}

void SaveHighlightAttributes(const THighlightAttributes& attributes, const QString& path)
{
    TIniDocument ini = TIniDocument::FromFileIfExists(path);
    SaveHighlightAttributes(attributes, ini);
    ini.SaveToFile(path);
}
