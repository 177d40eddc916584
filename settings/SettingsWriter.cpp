#include "settings/SettingsWriter.h"

#include "model/InnoScript.h"
#include "model/LineDiff.h"
#include "model/ScriptText.h"

#include <utility>

namespace {

bool IsBlank(const QString& line)
{
    return TrimView(line).isEmpty();
}

// Whether the line counts for the comparison: not blank, or a blank line that a line ending in
// " \\" continues onto (it is part of that line).
bool Counts(const QStringList& lines, int i)
{
    return !IsBlank(lines[i]) || (i > 0 && IsSpanningLine(lines[i - 1]));
}

// The section's lines as they are and as they are to be, both without their blank lines: the
// dialog drops them, and the document keeps its own where they stand, so that only the lines the
// user changed are touched.
struct TSectionChange {
    int header = -1;
    TCollectedLines old; // the lines that count, with their places in the document
    QStringList oldTexts;
    QStringList lines;

    TSectionChange(const TInnoScript& script, const QString& section, const QStringList& newLines)
    {
        for (int i = 0; i < newLines.size(); ++i)
            if (Counts(newLines, i))
                lines.append(newLines[i]);
        TCollectedLines all;
        header = script.SectionStrings(section, all);
        QStringList allTexts;
        for (const TCollectedLine& line : all)
            allTexts.append(line.text);
        for (int i = 0; i < all.size(); ++i) {
            if (!Counts(allTexts, i))
                continue;
            old.append(all[i]);
            oldTexts.append(all[i].text);
        }
    }
    bool Changes() const { return header < 0 ? !lines.isEmpty() : oldTexts != lines; }
};

} // namespace

void WriteSectionLines(TInnoScript& script, const QString& header, QStringList newLines)
{
    const TSectionChange change(script, header, std::move(newLines));
    if (!change.Changes())
        return;
    const QStringList& lines = change.lines;
    const TCollectedLines& old = change.old;
    const QStringList& oldTexts = change.oldTexts;
    const int headerIndex = change.header;
    if (headerIndex < 0) {
        script.ReplaceSection(header, lines);
        return;
    }
    const QList<TLineHunk> hunks = DiffLines(oldTexts, lines);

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
    // No change, no edit step.
    if (!TSectionChange(script, QStringLiteral("[Setup]"), setup).Changes()
        && !TSectionChange(script, QStringLiteral("[Corvane_Settings]"), corvaneSettings).Changes())
        return;
    script.BeginEdit();
    WriteSectionLines(script, QStringLiteral("[Setup]"), setup);
    WriteSectionLines(script, QStringLiteral("[Corvane_Settings]"), corvaneSettings);
    script.EndEdit();
}
