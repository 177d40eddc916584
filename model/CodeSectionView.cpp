#include "model/CodeSectionView.h"

#include "model/InnoScript.h"
#include "model/LineDiff.h"
#include "model/ScriptText.h"
#include "platform/TextFileCodec.h"

#include <algorithm>

namespace {

const QString kCodeSection = QStringLiteral("[code]");

bool IsBlank(const QString& line)
{
    return TrimText(line).isEmpty();
}

void TrimBlankEnds(QStringList& lines)
{
    while (!lines.isEmpty() && IsBlank(lines.last()))
        lines.removeLast();
    qsizetype leading = 0;
    while (leading < lines.size() && IsBlank(lines[leading]))
        ++leading;
    lines.remove(0, leading);
}

// Lines [first, first + count) of lines, each with the given break.
TScriptLineList NewLines(const QStringList& lines, int first, int count, TLineBreak brk)
{
    TScriptLineList result;
    result.reserve(count);
    for (int i = first; i < first + count; ++i)
        result.append(TScriptLine{lines[i], brk});
    return result;
}

// A line ending in a lone CR and an empty line ending in LF below it are the bytes of one CR LF
// break, so the empty line would be gone: the lines that are to replace [at, at + replaced) end in
// CR LF where one of them would make such a pair with its neighbour.
void KeepEmptyLinesApart(const TScriptLines& lines, int at, TScriptLineList& added, int replaced = 0)
{
    TLineBreak above = at > 0 ? lines.lineBreakAt(at - 1) : TLineBreak::None;
    for (TScriptLine& line : added) {
        if (above == TLineBreak::Cr && line.text.isEmpty() && line.brk == TLineBreak::Lf)
            line.brk = TLineBreak::CrLf;
        above = line.brk;
    }
    const int below = at + replaced;
    if (!added.isEmpty() && added.last().brk == TLineBreak::Cr && below < lines.count() && lines.at(below).isEmpty()
        && lines.lineBreakAt(below) == TLineBreak::Lf)
        added.last().brk = TLineBreak::CrLf;
}

// Inserts the lines at the given index with the script's default break. At the end of a text
// without a final break the text keeps having none.
void InsertLines(TInnoScript& script, int at, TScriptLineList added)
{
    const TScriptLines& lines = script.Script();
    if (!added.isEmpty() && at == lines.count() && at > 0 && lines.lineBreakAt(at - 1) == TLineBreak::None)
        added.last().brk = TLineBreak::None;
    KeepEmptyLinesApart(lines, at, added);
    script.ReplaceLines(at, 0, added);
}

// Keeps the script's edit open until the scope ends, however it ends.
class TEditScope {
public:
    explicit TEditScope(TInnoScript& script) : FScript(script) { FScript.BeginEdit(); }
    ~TEditScope() { FScript.EndEdit(); }
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

private:
    TInnoScript& FScript;
};

} // namespace

void TCodeSectionView::Load(const TInnoScript& script)
{
    FLines.clear();
    FIndexes.clear();
    FFirstHeader = ForEachSectionLine(kCodeSection, script.Script(), [this](int index, const QString& line) {
        if (FLines.isEmpty() && IsBlank(line))
            return;
        // Compared in the editor's form, a line the user did not touch never counts as edited.
        FLines.append(platform::EditorShownForm(line));
        FIndexes.append(index);
    });
    while (!FLines.isEmpty() && IsBlank(FLines.last())) {
        FLines.removeLast();
        FIndexes.removeLast();
    }
    FRevision = script.Script().textRevision();
    FLoaded = true;
}

bool TCodeSectionView::Shows(const QStringList& lines) const
{
    QStringList trimmed = lines;
    TrimBlankEnds(trimmed);
    return trimmed == FLines;
}

bool TCodeSectionView::Commit(TInnoScript& script, QStringList editedLines)
{
    if (!FLoaded || FRevision != script.Script().textRevision())
        Load(script);
    TrimBlankEnds(editedLines);
    if (editedLines == FLines)
        return false;
    {
        TEditScope edit(script);
        if (FLines.isEmpty()) {
            WriteNewSection(script, editedLines);
        } else {
            // From the last hunk to the first, so the document indexes of the earlier ones hold.
            const QList<TLineHunk> hunks = DiffLines(FLines, editedLines);
            for (auto it = hunks.crbegin(); it != hunks.crend(); ++it)
                WriteHunk(script, editedLines, it->oldFirst, it->oldCount, it->newFirst, it->newCount);
        }
    }
    Load(script);
    return true;
}

void TCodeSectionView::WriteHunk(TInnoScript& script, const QStringList& editedLines, int oldFirst, int oldCount,
                                 int newFirst, int newCount) const
{
    TScriptLines& lines = script.Script();
    const int paired = std::min(oldCount, newCount);
    // Lines beyond the paired ones: added ones go after their upper neighbour (before the first
    // shown line when they come first), removed ones are deleted where they are.
    if (newCount > paired) {
        int at = 0;
        if (paired > 0)
            at = FIndexes[oldFirst + paired - 1] + 1;
        else if (oldFirst > 0)
            at = FIndexes[oldFirst - 1] + 1;
        else
            at = FIndexes[0];
        InsertLines(script, at, NewLines(editedLines, newFirst + paired, newCount - paired, lines.defaultBreak()));
    }
    for (int i = oldFirst + oldCount - 1; i >= oldFirst + paired;) {
        // A run of adjacent document lines goes in one change.
        int first = i;
        while (first > oldFirst + paired && FIndexes[first - 1] == FIndexes[first] - 1)
            --first;
        script.ReplaceLines(FIndexes[first], i - first + 1, TScriptLineList{});
        i = first - 1;
    }
    // Paired lines take the new text in place and keep their own break.
    auto differs = [&](int k) { return editedLines[newFirst + (k - oldFirst)] != FLines[k]; };
    for (int i = oldFirst + paired - 1; i >= oldFirst; --i) {
        if (!differs(i))
            continue;
        int first = i;
        while (first > oldFirst && FIndexes[first - 1] == FIndexes[first] - 1 && differs(first - 1))
            --first;
        TScriptLineList replacement;
        for (int k = first; k <= i; ++k)
            replacement.append(TScriptLine{editedLines[newFirst + (k - oldFirst)], lines.lineBreakAt(FIndexes[k])});
        KeepEmptyLinesApart(lines, FIndexes[first], replacement, i - first + 1);
        script.ReplaceLines(FIndexes[first], i - first + 1, replacement);
        i = first;
    }
}

void TCodeSectionView::WriteNewSection(TInnoScript& script, const QStringList& editedLines) const
{
    TScriptLines& lines = script.Script();
    const TLineBreak brk = lines.defaultBreak();
    if (FFirstHeader >= 0) {
        InsertLines(script, FFirstHeader + 1, NewLines(editedLines, 0, int(editedLines.size()), brk));
        return;
    }
    TScriptLineList added;
    if (lines.count() > 0 && !IsBlank(lines.at(lines.count() - 1)))
        added.append(TScriptLine{QString(), brk});
    added.append(TScriptLine{QStringLiteral("[Code]"), brk});
    added.append(NewLines(editedLines, 0, int(editedLines.size()), brk));
    InsertLines(script, lines.count(), added);
}
