/*
 * Reads and writes a list of highlight attributes through an INI document. Each attribute gets one
 * section, named prefix plus storage name, holding integer keys for the two colours and the style.
 * The path overloads wrap the document ones: loading a missing file returns at once, and saving
 * starts from the file's current contents so that its other sections are kept.
 */
#include "language/HighlightAttributes.h"

#include "platform/IniDocument.h"

#include <QFileInfo>

namespace {

const QString kBackground = QStringLiteral("Background");
const QString kForeground = QStringLiteral("Foreground");
const QString kStyle = QStringLiteral("Style");
// The mask of every defined style flag (15), so a stored Style of 19 loads as 3, bold plus italic.
constexpr int kAllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

} // namespace

void LoadHighlightAttributes(THighlightAttributes& attributes, const TIniDocument& ini, const QString& prefix)
{
    for (THighlightAttribute& a : attributes) {
        const QString section = prefix + a.StorageName;
        // Without a section the attribute's defaults stand; the key reads below only fill in what
        // the section holds.
        if (!ini.HasSection(section))
            continue;
        // An absent key or one that is no number leaves that part as it was.
        a.Background = ini.ReadInteger(section, kBackground, a.Background);
        a.Foreground = ini.ReadInteger(section, kForeground, a.Foreground);
        a.Style = ini.ReadInteger(section, kStyle, a.Style) & kAllStyles;
    }
}

void SaveHighlightAttributes(const THighlightAttributes& attributes, TIniDocument& ini, const QString& prefix)
{
    for (const THighlightAttribute& a : attributes) {
        const QString section = prefix + a.StorageName;
        // All three keys are written for every attribute, even ones still at their defaults.
        ini.WriteInteger(section, kBackground, a.Background);
        ini.WriteInteger(section, kForeground, a.Foreground);
        ini.WriteInteger(section, kStyle, a.Style);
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
