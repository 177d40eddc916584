// An INI text read from any bytes: writing it out and reading that again gives the same text,
// and every value reads as a number without harm.
#include "fuzz/FuzzCheck.h"
#include "platform/IniDocument.h"
#include "platform/TextFileCodec.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text;
    TTextFormat format;
    if (!platform::DecodeTextFile(FuzzBytes(data, size), text, format))
        return 0;
    const TIniDocument ini = TIniDocument::FromText(text);
    const QString written = ini.ToText();
    const TIniDocument again = TIniDocument::FromText(written);
    FUZZ_CHECK(again.ToText() == written);
    FUZZ_CHECK(again.SectionNames() == ini.SectionNames());
    for (const TIniDocument::Section& section : ini.Sections())
        for (const TIniDocument::Entry& entry : section.entries) {
            (void)ini.ReadInteger(section.name, entry.key, 0);
            FUZZ_CHECK(again.Value(section.name, entry.key) == ini.Value(section.name, entry.key));
        }

    // A value set back to what it reads changes nothing. Only the first section and key of a
    // name are read, so later ones of the same name are left out.
    TIniDocument edited = ini;
    QSet<QString> sections;
    for (const TIniDocument::Section& section : ini.Sections()) {
        if (!sections.contains(section.name.toCaseFolded()))
            for (const TIniDocument::Entry& entry : section.entries)
                edited.SetValue(section.name, entry.key, ini.Value(section.name, entry.key));
        sections.insert(section.name.toCaseFolded());
    }
    FUZZ_CHECK(edited.ToText() == written);
    return 0;
}
