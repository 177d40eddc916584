#include "model/CodeSectionView.h"

#include "model/InnoScript.h"
#include "model/LineDiff.h"
#include "model/ScriptText.h"
#include "model/SectionLines.h"
#include "platform/TextFileCodec.h"

#include <algorithm>

namespace {

const QString kCodeSection = QStringLiteral("[code]");

bool IsBlank(const QString& line)
{
    return TrimText(line).isEmpty();
}

bool IsCodeHeader(const QString& line)
{
    return TrimText(line).startsWith(kCodeSection, Qt::CaseInsensitive);
}

// How many of the [first, end) lists' indexes lie in [from, to).
int CountIn(const std::vector<int>& sorted, int from, int to)
{
    return int(std::lower_bound(sorted.begin(), sorted.end(), to) - std::lower_bound(sorted.begin(), sorted.end(), from));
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

TCodeSectionView::TChange TCodeSectionView::Difference(const QStringList& before, const QStringList& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {int(prefix), int(before.size() - prefix - suffix), after.mid(prefix, after.size() - prefix - suffix)};
}

void TCodeSectionView::Load(const TInnoScript& script)
{
    Load(script.Script());
}

void TCodeSectionView::Load(const TScriptLines& lines)
{
    FIndexes.clear();
    FMadeSection = {};
    FFirstHeader = ForEachSectionLine(kCodeSection, lines, [this](int index, const QString&) { FIndexes.push_back(index); });
    FHeaders = lines.headerIndexes();
    const int all = AllCount();
    FHiddenBefore = 0;
    while (FHiddenBefore < all && IsBlank(lines.at(FIndexes[size_t(FHiddenBefore)])))
        ++FHiddenBefore;
    FHiddenAfter = 0;
    while (FHiddenAfter < all - FHiddenBefore && IsBlank(lines.at(FIndexes[size_t(all - 1 - FHiddenAfter)])))
        ++FHiddenAfter;
    FLines.clear();
    FLines.reserve(all - FHiddenBefore - FHiddenAfter);
    // In the editor's form: a line the user did not touch never counts as edited.
    for (int i = FHiddenBefore; i < all - FHiddenAfter; ++i)
        FLines.append(platform::EditorShownForm(lines.at(FIndexes[size_t(i)])));
}

TCodeSectionView::TChange TCodeSectionView::Reload(const TScriptLines& lines)
{
    const QStringList before = FLines;
    Load(lines);
    TChange change = Difference(before, FLines);
    change.reloaded = true;
    return change;
}

TCodeSectionView::TChange TCodeSectionView::FollowChange(const TScriptLines& lines, int first, int removed, int added)
{
    // A header that came or went moves lines into or out of [Code]: read the sections again.
    if (CountIn(FHeaders, first, first + removed) > 0 || CountIn(lines.headerIndexes(), first, first + added) > 0)
        return Reload(lines);
    const int delta = added - removed;
    if (FFirstHeader >= first + removed)
        FFirstHeader += delta;
    if (delta != 0) // typing within a line moves nothing
        for (auto it = std::lower_bound(FHeaders.begin(), FHeaders.end(), first + removed); it != FHeaders.end(); ++it)
            *it += delta;

    const int lo = int(std::lower_bound(FIndexes.begin(), FIndexes.end(), first) - FIndexes.begin());
    const int hi = int(std::lower_bound(FIndexes.begin(), FIndexes.end(), first + removed) - FIndexes.begin());
    // The added lines are [Code] lines when the section they stand in is [Code].
    bool inCode = lo < hi;
    if (!inCode && added > 0) {
        const std::vector<int>& headers = lines.headerIndexes();
        const auto above = std::lower_bound(headers.begin(), headers.end(), first);
        inCode = above != headers.begin() && IsCodeHeader(lines.at(*(above - 1)));
    }
    const int shownEnd = AllCount() - FHiddenAfter;
    if (inCode && (lo < FHiddenBefore || hi > shownEnd)) // the blank lines around the code: trimmed anew
        return Reload(lines);

    if (delta != 0)
        for (size_t i = size_t(hi); i < FIndexes.size(); ++i)
            FIndexes[i] += delta;
    if (!inCode)
        return {};
    QStringList shown;
    shown.reserve(added);
    for (int i = 0; i < added; ++i)
        shown.append(platform::EditorShownForm(lines.at(first + i)));
    const int at = lo - FHiddenBefore;
    const QStringList before = FLines.mid(at, hi - lo);
    // The lines replaced in place where as many came as went (a typed character), else moved.
    const int kept = std::min(hi - lo, added);
    for (int i = 0; i < kept; ++i) {
        FIndexes[size_t(lo + i)] = first + i;
        FLines[at + i] = shown[i];
    }
    if (added > kept) {
        std::vector<int> indexes;
        for (int i = kept; i < added; ++i)
            indexes.push_back(first + i);
        FIndexes.insert(FIndexes.begin() + lo + kept, indexes.begin(), indexes.end());
        FLines = FLines.first(at + kept) + shown.mid(kept) + FLines.sliced(at + kept);
    } else if (hi - lo > kept) {
        FIndexes.erase(FIndexes.begin() + lo + kept, FIndexes.begin() + hi);
        FLines.remove(at + kept, hi - lo - kept);
    }
    TChange change = Difference(before, shown);
    change.first += at;
    return change;
}

void TCodeSectionView::Write(TInnoScript& script, int first, int removed, const QStringList& lines)
{
    Q_ASSERT(first >= 0 && removed >= 0 && first + removed <= Count());
    if (Count() == 0) {
        if (std::all_of(lines.begin(), lines.end(), IsBlank))
            return;
        TEditScope edit(script);
        const TMadeSection made = WriteNewSection(script, lines);
        FMadeSection = made;
        return;
    }
    const QList<TLineHunk> hunks = DiffLines(FLines.mid(first, removed), lines);
    if (hunks.isEmpty())
        return;
    TEditScope edit(script);
    // From the last hunk to the first: a change moves only the lines after it, so the document
    // lines of the earlier ones hold.
    for (auto it = hunks.crbegin(); it != hunks.crend(); ++it)
        WriteHunk(script, lines, first + it->oldFirst, it->oldCount, it->newFirst, it->newCount);
    if (AllCount() == 0)
        RemoveMadeSection(script);
}

void TCodeSectionView::RemoveMadeSection(TInnoScript& script)
{
    // The section made for the first lines typed goes again with the last of them (an undo
    // gives back the text as it was), when nothing came into it meanwhile.
    TScriptLines& lines = script.Script();
    const TMadeSection made = std::exchange(FMadeSection, {});
    const int header = FFirstHeader;
    if (!made.made || header < 0 || header != lines.count() - 1 || !IsCodeHeader(lines.at(header)))
        return;
    const int first = made.blankLine && header > 0 && lines.at(header - 1).isEmpty() ? header - 1 : header;
    if (first == 0) {
        lines.replaceLines(0, lines.count(), TScriptLineList{});
        return;
    }
    TScriptLineList last{{lines.at(first - 1), made.lastBreak}};
    lines.replaceLines(first - 1, lines.count() - first + 1, last);
}

void TCodeSectionView::WriteHunk(TInnoScript& script, const QStringList& edited, int oldFirst, int oldCount,
                                 int newFirst, int newCount) const
{
    TScriptLines& lines = script.Script();
    const int paired = std::min(oldCount, newCount);
    // Lines beyond the paired ones: added ones go after their upper neighbour (before the first
    // shown line when they come first), removed ones are deleted where they are.
    if (newCount > paired) {
        int at = 0;
        if (paired > 0)
            at = DocumentLine(oldFirst + paired - 1) + 1;
        else if (oldFirst > 0)
            at = DocumentLine(oldFirst - 1) + 1;
        else
            at = DocumentLine(0);
        InsertLines(script, at, NewLines(edited, newFirst + paired, newCount - paired, lines.defaultBreak()));
    }
    for (int i = oldFirst + oldCount - 1; i >= oldFirst + paired;) {
        // A run of adjacent document lines goes in one change.
        int first = i;
        while (first > oldFirst + paired && DocumentLine(first - 1) == DocumentLine(first) - 1)
            --first;
        script.ReplaceLines(DocumentLine(first), i - first + 1, TScriptLineList{});
        i = first - 1;
    }
    // Paired lines take the new text in place and keep their own break.
    auto differs = [&](int k) { return edited[newFirst + (k - oldFirst)] != FLines[k]; };
    for (int i = oldFirst + paired - 1; i >= oldFirst; --i) {
        if (!differs(i))
            continue;
        int first = i;
        while (first > oldFirst && DocumentLine(first - 1) == DocumentLine(first) - 1 && differs(first - 1))
            --first;
        TScriptLineList replacement;
        for (int k = first; k <= i; ++k)
            replacement.append(TScriptLine{edited[newFirst + (k - oldFirst)], lines.lineBreakAt(DocumentLine(k))});
        KeepEmptyLinesApart(lines, DocumentLine(first), replacement, i - first + 1);
        script.ReplaceLines(DocumentLine(first), i - first + 1, replacement);
        i = first;
    }
}

TCodeSectionView::TMadeSection TCodeSectionView::WriteNewSection(TInnoScript& script, const QStringList& edited) const
{
    TScriptLines& lines = script.Script();
    const TLineBreak brk = lines.defaultBreak();
    if (FFirstHeader >= 0) {
        InsertLines(script, FFirstHeader + 1, NewLines(edited, 0, int(edited.size()), brk));
        return {};
    }
    TMadeSection made;
    made.made = true;
    made.lastBreak = lines.count() > 0 ? lines.lineBreakAt(lines.count() - 1) : TLineBreak::None;
    TScriptLineList added;
    made.blankLine = lines.count() > 0 && !IsBlank(lines.at(lines.count() - 1));
    if (made.blankLine)
        added.append(TScriptLine{QString(), brk});
    added.append(TScriptLine{QStringLiteral("[Code]"), brk});
    added.append(NewLines(edited, 0, int(edited.size()), brk));
    InsertLines(script, lines.count(), added);
    return made;
}

int TCodeSectionView::ShownLine(int documentLine) const
{
    // The shown lines are in document order.
    const auto first = FIndexes.begin() + FHiddenBefore;
    const auto last = FIndexes.end() - FHiddenAfter;
    const auto found = std::lower_bound(first, last, documentLine);
    return found != last && *found == documentLine ? int(found - first) : -1;
}
