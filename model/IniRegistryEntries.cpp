#include "model/IniRegistryEntries.h"

#include "model/CompilerRules.h"
#include "platform/IniDocument.h"

#include <QSet>

bool TInnoScriptIniEntry::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"filename:", "section:"});
}

bool TInnoScriptRegistryEntry::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"root:", "subkey:"});
}

void TInnoScriptIniEntries::Import(const QString& file, QList<TInnoScriptIniEntry*>& list, QStringList* leftOut)
{
    const TIniDocument ini = TIniDocument::FromFile(file);
    for (const TIniDocument::Section& section : ini.Sections()) {
        for (const TIniDocument::Entry& entry : section.entries) {
            if (HoldsLineBreak(section.name) || HoldsLineBreak(entry.key) || HoldsLineBreak(entry.value)) {
                if (leftOut)
                    leftOut->append(LeftOutForLineBreak(QStringLiteral("The key %1 of [%2]")
                                                            .arg(ShownWithBreaks(entry.key), ShownWithBreaks(section.name))));
                continue;
            }
            auto* item = new TInnoScriptIniEntry;
            item->SetIndexedParameter(27, file);
            // Section, key and value expand constants: their braces are literal here.
            item->SetIndexedParameter(28, compiler_rules::LiteralInConstants(section.name));
            item->SetIndexedParameter(29, compiler_rules::LiteralInConstants(entry.key));
            item->SetIndexedParameter(30, compiler_rules::LiteralInConstants(entry.value));
            list.append(item);
        }
    }
}

void TInnoScriptIniEntries::PopulateFilenames(QStringList& filenames) const
{
    QStringList result;
    QSet<QString> seen;
    for (int i = 0; i < Count(); ++i) {
        const QString name = Items(i)->Filename();
        if (seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        result.append(name);
    }
    std::sort(result.begin(), result.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    filenames = result;
}
