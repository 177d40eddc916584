#include "settings/SettingsWriter.h"

#include "model/InnoScript.h"
#include "model/LineDiff.h"
#include "model/ScriptText.h"

namespace {

bool IsBlank(const QString& line)
{
    return TrimView(line).isEmpty();
}

} // namespace

void WriteSectionLines(TInnoScript& script, const QString& header, QStringList lines)
{
    lines.removeIf(IsBlank);
    TCollectedLines old;
    const int headerIndex = script.SectionStrings(header, old);
    if (headerIndex < 0) {
        if (!lines.isEmpty())
            script.ReplaceSection(header, lines);
        return;
    }
    if (!lines.isEmpty() && !old.isEmpty() && IsBlank(old.last().text))
        lines.append(QString());

    QStringList oldTexts;
    oldTexts.reserve(old.size());
    for (const TCollectedLine& line : old)
        oldTexts.append(line.text);
    const QList<TLineHunk> hunks = DiffLines(oldTexts, lines);
    if (hunks.isEmpty())
        return;

    TScriptLines& text = script.Script();
    const auto docIndex = [&old](int k) { return old[k].lineNumber - 1; };
    script.BeginEdit();
    // Last hunk first, so the document lines of the earlier ones stay where they were.
    for (auto hunk = hunks.crbegin(); hunk != hunks.crend(); ++hunk) {
        const int paired = std::min(hunk->oldCount, hunk->newCount);
        if (hunk->oldCount > paired) {
            QList<int> removed;
            for (int k = hunk->oldFirst + paired; k < hunk->oldFirst + hunk->oldCount; ++k)
                removed.append(docIndex(k));
            text.removeLines(removed);
        } else if (hunk->newCount > paired) {
            int at;
            if (hunk->oldCount > 0)
                at = docIndex(hunk->oldFirst + hunk->oldCount - 1) + 1;
            else if (hunk->oldFirst < old.size())
                at = docIndex(hunk->oldFirst);
            else
                at = old.isEmpty() ? headerIndex + 1 : docIndex(int(old.size()) - 1) + 1;
            text.insertLines(at, lines.mid(hunk->newFirst + paired, hunk->newCount - paired));
        }
        // Changed lines keep their line break.
        for (int i = paired - 1; i >= 0; --i)
            if (oldTexts[hunk->oldFirst + i] != lines[hunk->newFirst + i])
                text.replace(docIndex(hunk->oldFirst + i), lines[hunk->newFirst + i]);
    }
    script.EndEdit();
}

void WriteSettingsSections(TInnoScript& script, const QStringList& setup, const QStringList& corvaneSettings)
{
    script.BeginEdit();
    WriteSectionLines(script, QStringLiteral("[Setup]"), setup);
    WriteSectionLines(script, QStringLiteral("[Corvane_Settings]"), corvaneSettings);
    script.EndEdit();
}
