#include "model/ClipboardPaste.h"

#include "model/EntryBatch.h"
#include "model/InnoScript.h"

#include <memory>
#include <vector>

void PasteFromClipboard(TInnoScript& script, const QString& section, const QString& clipboardText)
{
    const QString key = section.toLower();
    std::vector<std::unique_ptr<TInnoSectionListItem>> entries;
    for (const QString& line : TScriptLines::splitText(clipboardText)) {
        std::unique_ptr<TInnoSectionListItem> entry;
        if (key == QLatin1String("[files]")) {
            if (TInnoScriptDir::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptDir>();
            else if (TInnoScriptFile::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptFile>();
        } else if (key == QLatin1String("[icons]")) {
            if (TInnoScriptIcon::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptIcon>();
        } else if (key == QLatin1String("[ini]")) {
            if (TInnoScriptIniEntry::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptIniEntry>();
        } else if (key == QLatin1String("[registry]")) {
            if (TInnoScriptRegistryEntry::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptRegistryEntry>();
        } else if (key == QLatin1String("[messages]")) {
            if (TInnoScriptMessage::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptStandardMessage>();
        } else if (key == QLatin1String("[custommessages]")) {
            if (TInnoScriptMessage::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptCustomMessage>();
        } else if (key == QLatin1String("[languages]")) {
            if (TInnoScriptLanguage::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptLanguage>();
        } else if (key == QLatin1String("[types]")) {
            if (TInnoScriptType::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptType>();
        } else if (key == QLatin1String("[components]")) {
            if (TInnoScriptComponent::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptComponent>();
        } else if (key == QLatin1String("[tasks]")) {
            if (TInnoScriptTask::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptTask>();
        } else if (key == QLatin1String("[installactions]")) {
            if (TInnoScriptBaseDeleteAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptInstallDeleteAction>();
            else if (TInnoScriptBaseRunAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptInstallRunAction>();
        } else if (key == QLatin1String("[uninstallactions]")) {
            if (TInnoScriptBaseDeleteAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptUninstallDeleteAction>();
            else if (TInnoScriptBaseRunAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptUninstallRunAction>();
        } else if (key == QLatin1String("[corvane_precompile]")) {
            if (TInnoScriptBaseCompileAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptPreCompileAction>();
        } else if (key == QLatin1String("[corvane_postcompile]")) {
            if (TInnoScriptBaseCompileAction::IsEntryLine(line))
                entry = std::make_unique<TInnoScriptPostCompileAction>();
        }
        if (entry) {
            entry->SetAsText(line);
            entry->SetLine(0);
            entries.push_back(std::move(entry));
        }
    }
    TEntryBatch batch(script);
    for (const auto& entry : entries)
        batch.Add(*entry);
    batch.Flush();
}
