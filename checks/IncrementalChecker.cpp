#include "checks/IncrementalChecker.h"

#include "checks/EntryParameters.h"
#include "checks/SourceLookup.h"
#include "language/LineFacts.h"
#include "model/ScriptText.h"
#include "platform/WindowsPaths.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

namespace {

// A script read afresh from this many lines on is read in two halves at once.
constexpr int kSplitLines = 8192;
// The first half hears of the lines the second read in batches of this many: it wakes up less often.
constexpr int kBatch = 2048;

// The lines of the first of the halves a script is read in, about.
int FirstHalfLines(int count)
{
    return int(qint64(count) * 3 / 10);
}

int NameIndex(TCondition kind)
{
    return int(kind) - int(TCondition::Component);
}

bool IsName(TCondition kind)
{
    return kind >= TCondition::Component && kind <= TCondition::Routine;
}

} // namespace

// One physical line of the script. The first line of a logical line keeps what the walk found
// in it (and in the include files it names); the lines " \" joins to it keep nothing.
struct TIncrementalChecker::TRecord {
    bool read = false;
    bool continues = false; // the logical line goes on past this line
    int span = 1;           // the physical lines of the logical line it starts; 0 when it continues one
    int index = 0;
    int shown = 0; // the problems of its lines shown now
    quint64 numberedAt = 0; // the layout of lines its index was set in
    TWalkState start;
    TWalkState end;
    TCheckedLine line;
    std::vector<TCheckedLine> included; // the lines of the include files it names, in walk order
};

// The records of a block of lines read afresh, in one piece of memory. They may be made one after
// another as their lines are first read, by the thread that reads them: made all at once, each
// would be brought into the cache only to leave it before its line is read.
class TIncrementalChecker::TRecordBlock {
public:
    TRecordBlock(int size, bool made) : FData(std::allocator<TRecord>().allocate(size_t(size))), FSize(size)
    {
        if (made)
            MakeTo(size);
    }
    ~TRecordBlock()
    {
        std::destroy_n(FData, FMade.load(std::memory_order_acquire));
        std::allocator<TRecord>().deallocate(FData, size_t(FSize));
    }
    TRecordBlock(const TRecordBlock&) = delete;
    TRecordBlock& operator=(const TRecordBlock&) = delete;

    TRecord* At(int i) const { return FData + i; }
    // Makes the records before n that are not made yet.
    void MakeTo(int n)
    {
        int made = FMade.load(std::memory_order_acquire);
        if (made >= n)
            return;
        for (; made < n; ++made)
            new (FData + made) TRecord();
        FMade.store(made, std::memory_order_release);
    }

private:
    TRecord* FData;
    int FSize;
    // Those before it are made; only the thread reading the block makes more.
    std::atomic<int> FMade{0};
};

TIncrementalChecker::TIncrementalChecker(const TLanguageCatalogue& catalogue, const QString& fileName,
                                         const QString& compilerDir)
    : FFileName(fileName), FWalker(catalogue, fileName, compilerDir)
{
    FSourceDir = FWalker.ScriptDir();
}

TIncrementalChecker::~TIncrementalChecker()
{
    FreeBlocks();
}

void TIncrementalChecker::FreeBlocks()
{
    // Many records go in two halves at once, as they were read: those of the second half, with
    // the fewer findings, are as quick to take apart as the first.
    std::jthread freeing;
    if (FLines.size() >= size_t(kSplitLines) && std::thread::hardware_concurrency() > 1) {
        try {
            freeing = std::jthread([block = std::move(FBlocks[1])]() mutable { block.reset(); });
        } catch (const std::system_error&) {
            // No thread to be had: this one frees them all.
        }
    }
    FBlocks[0].reset();
    FBlocks[1].reset();
}

void TIncrementalChecker::Reset(int count, int split)
{
    FreeBlocks();
    FLines.clear();
    for (QHash<TName, int>& names : FDefined)
        names.clear();
    std::fill(std::begin(FIncomplete), std::end(FIncomplete), 0);
    FFindings.clear();
    FLastFindings = nullptr;
    FSources.clear();
    FMissingSources.reset();
    FDirectives.clear();
    FSourceDirLines.clear();
    FChangedNames.clear();
    FChangedDirectives.clear();
    FNewFindings.clear();
    FSourceDirChanged = true;
    FWalker.ForgetFiles();
    FSpare.clear();
    FAdded.clear();
    count = std::max(0, count);
    // In the halves the lines may be read in, to be freed as they were read.
    FMaking = split >= 0;
    FSplit = FMaking ? std::min(split, count) : FirstHalfLines(count);
    FBlocks[0] = std::make_unique<TRecordBlock>(FSplit, !FMaking);
    FBlocks[1] = std::make_unique<TRecordBlock>(count - FSplit, !FMaking);
    FLines.resize(size_t(count));
    // A record gets its index when its line is read: another pass over them all would only bring
    // them into the cache to leave them again.
    for (int i = 0; i < FSplit; ++i)
        FLines[size_t(i)] = FBlocks[0]->At(i);
    for (int i = FSplit; i < count; ++i)
        FLines[size_t(i)] = FBlocks[1]->At(i - FSplit);
    FUnnumbered = -1;
    FListedValid = false;
    FShownAt.clear();
    FDirtyFirst = count > 0 ? 0 : -1;
    FDirtyLast = count - 1;
    FJudgeEverything = true;
}

void TIncrementalChecker::SetLines(const QStringList& lines)
{
    const int count = int(lines.size());
    const LineSource source = [&lines](int i) { return lines[i]; };
    // A long script is read in two halves at once, the second on a thread of its own, each making
    // its own records.
    Reset(count, count >= kSplitLines && std::thread::hardware_concurrency() > 1 ? SecondHalf(source, count) : count);
    // The list stays as it is while it is read: a second thread may read from it too.
    FMaySplit = true;
    try {
        Update(source);
    } catch (...) {
        FMaySplit = false;
        MakeRecords();
        throw;
    }
    FMaySplit = false;
    FMaking = false;
}

TIncrementalChecker::TRecord& TIncrementalChecker::RecordAt(int i)
{
    if (FMaking) {
        if (i < FSplit)
            FBlocks[0]->MakeTo(i + 1);
        else
            FBlocks[1]->MakeTo(i - FSplit + 1);
    }
    return *FLines[size_t(i)];
}

void TIncrementalChecker::MakeRecords()
{
    if (!FMaking)
        return;
    FMaking = false;
    FBlocks[0]->MakeTo(FSplit);
    FBlocks[1]->MakeTo(int(FLines.size()) - FSplit);
}

void TIncrementalChecker::LinesChanged(int first, int removed, int added)
{
    const int count = int(FLines.size());
    first = std::clamp(first, 0, count);
    removed = std::clamp(removed, 0, count - first);
    added = std::max(0, added);
    // The lines that go take their place among those with problems along.
    const auto from = std::lower_bound(FShownAt.begin(), FShownAt.end(), first);
    const auto to = std::lower_bound(from, FShownAt.end(), first + removed);
    if (from != to)
        FListedValid = false;
    for (auto it = FShownAt.erase(from, to); it != FShownAt.end(); ++it)
        *it += added - removed;
    for (int i = first; i < first + removed; ++i) {
        FLines[size_t(i)]->shown = 0;
        Forget(*FLines[size_t(i)]);
        FSpare.push_back(FLines[size_t(i)]);
    }
    // The records after them stay where they are, but for a gap: lines typed in one after another
    // move only those between them.
    const int kept = std::min(removed, added);
    if (removed > kept)
        FLines.erase(size_t(first + kept), size_t(removed - kept));
    else if (added > kept)
        FLines.insert(size_t(first + kept), size_t(added - kept), nullptr);
    MarkLinesDirty(first, removed, added, FDirtyFirst, FDirtyLast);
    if (removed != added) {
        ++FLayout;
        FUnnumbered = FUnnumbered < 0 ? first : std::min(FUnnumbered, first);
        ShiftListed(first + removed, added - removed);
    }
    for (int i = first; i < first + added; ++i) {
        TRecord* record = NewRecord();
        record->index = i;
        record->numberedAt = FLayout;
        FLines[size_t(i)] = record;
    }
}

TIncrementalChecker::TRecord* TIncrementalChecker::NewRecord()
{
    if (FSpare.empty())
        return &FAdded.emplace_back();
    TRecord* record = FSpare.back();
    FSpare.pop_back();
    *record = TRecord();
    return record;
}

int TIncrementalChecker::IndexOf(const TRecord& record) const
{
    // A line before every change since the lines were last numbered has not moved.
    if (FUnnumbered >= 0 && record.numberedAt != FLayout && record.index >= FUnnumbered)
        Number();
    return record.index;
}

void TIncrementalChecker::AddShown(TRecord& record, int delta)
{
    const bool before = record.shown > 0;
    record.shown += delta;
    if (delta != 0)
        FListedValid = false;
    if (before == (record.shown > 0))
        return;
    if (FShownAtStale) {
        FShownChanged.push_back(&record);
        return;
    }
    const int index = IndexOf(record);
    const auto at = std::lower_bound(FShownAt.begin(), FShownAt.end(), index);
    if (record.shown > 0)
        FShownAt.insert(at, index);
    else if (at != FShownAt.end() && *at == index)
        FShownAt.erase(at);
}

void TIncrementalChecker::ShiftListed(int from, int delta)
{
    // A problem that names the line another was set on first would have to tell its new number.
    if (!FListedValid || FListedDuplicates) {
        FListedValid = false;
        return;
    }
    for (qsizetype i = 0; i < FListed.size(); ++i) {
        TListedPlace& place = FListedPlaces[size_t(i)];
        if (place.record < from)
            continue;
        place.record += delta;
        if (place.ownLine)
            FListed[i].line += delta;
    }
}

void TIncrementalChecker::Update(const LineSource& source)
{
    const int count = int(FLines.size());
    if (FDirtyFirst >= 0) {
        int i = std::min(FDirtyFirst, count);
        // A change inside a logical line reads it again from its first line.
        while (i > 0 && FLines[size_t(i - 1)]->continues)
            --i;
        TWalkState state = i > 0 ? FLines[size_t(i - 1)]->end : TWalkState{};
        QList<QPair<int, int>> pieces;
        // A long script read afresh has its second half read at the same time, on a thread of its
        // own, from the state it guesses; what it read stands from the first line the first half
        // reaches in the state that line was read in.
        const int half = FMaySplit && FMaking && i == 0 && FDirtyLast == count - 1 ? FSplit : count;
        std::optional<TLineWalker> walker;
        std::optional<TSourceLookup> readerLookup;
        // The sources each half found missing; whether every source was looked for as it was read.
        std::vector<TSlot> missing;
        std::vector<TSlot> readerMissing;
        bool sourcesLookedUp = true;
        // The lines before it are read by the reader of the second half; -(n + 1) once it stopped at n.
        std::atomic<int> progress{half};
        std::jthread reader;
        if (half < count) {
            walker.emplace(FWalker);
            walker->Detach();
            // Each half looks for its sources as it reads them, in folders both read once.
            FSourceLookup = std::make_unique<TSourceLookup>();
            readerLookup.emplace(FSourceLookup->Listings());
            reader = std::jthread([&] { ReadSecondHalf(*walker, *readerLookup, source, half, progress, readerMissing); });
        }
        // Whether what the reader read stands: its lines are remembered as it reads them.
        bool joined = false;
        while (i < count) {
            if (i >= half) {
                if (i < WaitForReader(progress, i)) {
                    TRecord& record = *FLines[size_t(i)];
                    if (joined || record.start == state) {
                        joined = true;
                        Remember(record);
                        i += record.span;
                        continue;
                    }
                    // Read from a wrong guess: nothing of it was remembered.
                }
                // Or the reader stopped before this line.
                const int first = i;
                i = Read(FWalker, source, i, state, pieces, false);
                sourcesLookedUp = false;
                Remember(*FLines[size_t(first)]);
                continue;
            }
            TRecord& record = RecordAt(i);
            const int last = i + record.span - 1;
            // A logical line read before, whole and unchanged, that starts as it did before ends as
            // it did before; past the changed lines, so do all after it.
            bool intact = record.read && record.span > 0 && record.start == state && last < count
                          && !(FLines[size_t(last)]->continues && last + 1 < count);
            for (int k = i + 1; intact && k <= last; ++k)
                intact = FLines[size_t(k)]->read && FLines[size_t(k)]->span == 0;
            if (intact) {
                if (i > FDirtyLast)
                    break;
                state = FLines[size_t(last)]->end;
                i = last + 1;
                continue;
            }
            i = Read(FWalker, source, i, state, pieces, true);
            if (half < count)
                LookUpSources(FWalker, *FSourceLookup, record, missing);
            Remember(record);
        }
        if (reader.joinable()) {
            reader.join();
            if (sourcesLookedUp) {
                missing.insert(missing.end(), readerMissing.begin(), readerMissing.end());
                FMissingSources = std::move(missing);
            }
        }
        FDirtyFirst = FDirtyLast = -1;
    }
    JudgeChanges();
}

int TIncrementalChecker::Read(TLineWalker& walker, const LineSource& source, int i, TWalkState& state,
                              QList<QPair<int, int>>& pieces, bool remembered)
{
    const int count = int(FLines.size());
    // What a record holds goes: its findings and names are taken back when they were remembered.
    const auto clear = [this, remembered](TRecord& record) {
        if (remembered) {
            Forget(record);
        } else {
            record.line = TCheckedLine();
            record.included.clear();
            record.continues = false;
        }
    };
    TRecord& record = RecordAt(i);
    record.index = i;
    record.numberedAt = FLayout;
    clear(record);
    QString text = source(i);
    pieces.clear();
    pieces.append({0, 0});
    int end = i;
    // The preprocessor joins a line ending in " \" with the next one.
    while (IsSpanningLine(text) && end + 1 < count) {
        FLines[size_t(end)]->continues = true;
        text.chop(1);
        ++end;
        RecordAt(end).index = end;
        FLines[size_t(end)]->numberedAt = FLayout;
        clear(*FLines[size_t(end)]);
        pieces.append({int(text.size()), 0});
        text += source(end);
    }
    FLines[size_t(end)]->continues = IsSpanningLine(text); // only at the end of the text
    record.read = true;
    record.start = state;
    record.span = end - i + 1;
    walker.Walk(text, pieces, QString(), i + 1, state, record.line, record.included);
    for (int k = i; k <= end; ++k) {
        TRecord& piece = *FLines[size_t(k)];
        piece.end = state;
        if (k > i) {
            piece.read = true;
            piece.span = 0;
            piece.start = record.start;
        }
    }
    return end + 1;
}

int TIncrementalChecker::SecondHalf(const LineSource& source, int count) const
{
    // Where a logical line starts: the halves join no line. The first half is the smaller: its
    // reader also takes in what the other reads, and judges it all afterwards.
    int half = FirstHalfLines(count);
    while (half < count && IsSpanningLine(source(half - 1)))
        ++half;
    return half;
}

void TIncrementalChecker::LookUpSources(const TLineWalker& walker, TSourceLookup& lookup, TRecord& record,
                                        std::vector<TSlot>& missing)
{
    const auto look = [&](TCheckedLine& line) {
        for (int i = 0; i < int(line.findings.size()); ++i) {
            TFinding& finding = line.findings[size_t(i)];
            if (finding.condition != TCondition::Source)
                continue;
            LookUp(finding, walker.ScriptDir(), walker.CompilerDir(), &lookup);
            if (!finding.exists)
                missing.push_back({&line, i});
        }
    };
    look(record.line);
    for (TCheckedLine& line : record.included)
        look(line);
}

void TIncrementalChecker::ReadSecondHalf(TLineWalker& walker, TSourceLookup& lookup, const LineSource& source,
                                         int half, std::atomic<int>& progress, std::vector<TSlot>& missing)
{
    int i = half;
    try {
        // Most lines are entries of a section opened above and left by nothing since.
        TWalkState state;
        for (int k = half - 1; k >= 0; --k) {
            const QString line = source(k);
            const QStringView trimmed = TrimView(line);
            if (!trimmed.startsWith(QLatin1Char('[')))
                continue;
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            state.section = close > 1 ? trimmed.sliced(1, close - 1).trimmed().toString() : QString();
            state.sectionKnown = !state.section.isEmpty();
            break;
        }
        // Its sources are looked for in the script's folder, where they mostly are: they need no
        // look of their own unless a SourceDir sends the sources elsewhere.
        QList<QPair<int, int>> pieces;
        for (int told = i; i < int(FLines.size());) {
            const int first = i;
            i = Read(walker, source, i, state, pieces, false);
            LookUpSources(walker, lookup, *FLines[size_t(first)], missing);
            if (i - told >= kBatch) {
                progress.store(i, std::memory_order_release);
                progress.notify_one();
                told = i;
            }
        }
    } catch (...) {
        // The first half reads on from the line it stopped at.
    }
    progress.store(-i - 1, std::memory_order_release);
    progress.notify_one();
}

int TIncrementalChecker::WaitForReader(std::atomic<int>& progress, int line)
{
    int value = progress.load(std::memory_order_acquire);
    while (value >= 0 && value <= line) {
        progress.wait(value, std::memory_order_acquire);
        value = progress.load(std::memory_order_acquire);
    }
    return value >= 0 ? value : -value - 1;
}

void TIncrementalChecker::Forget(TRecord& record)
{
    ForgetLine(record.line);
    for (TCheckedLine& line : record.included)
        ForgetLine(line);
    record.line = TCheckedLine();
    record.included.clear();
    AddShown(record, -record.shown);
    record.continues = false;
    if (FSourceDirLines.remove(&record))
        FSourceDirChanged = true;
}

void TIncrementalChecker::ForgetLine(TCheckedLine& line)
{
    for (const auto& [kind, name] : line.defines)
        Define(kind, name, -1);
    for (int bit = 0; bit < 3; ++bit)
        if (line.incomplete & (1 << bit))
            --FIncomplete[bit];
    for (TFinding& finding : line.findings) {
        if (finding.condition == TCondition::Duplicate) {
            std::vector<TCheckedLine*>& lines = FDirectives[finding.key];
            lines.erase(std::remove(lines.begin(), lines.end(), &line), lines.end());
            if (lines.empty())
                FDirectives.remove(finding.key);
            FChangedDirectives.insert(finding.key);
        } else if (finding.condition == TCondition::Source && finding.slot >= 0) {
            // The last of the list takes the place of the one that goes.
            const size_t at = size_t(finding.slot);
            FSources[at] = FSources.back();
            FSources[at].line->findings[size_t(FSources[at].finding)].slot = int(at);
            FSources.pop_back();
            finding.slot = -1;
        } else if (finding.condition != TCondition::None && finding.slot >= 0) {
            const TKey key{int(finding.condition), finding.key};
            const auto it = FFindings.find(key);
            if (it == FFindings.end())
                continue;
            // The last of the list takes the place of the one that goes.
            std::vector<TSlot>& list = it.value();
            const size_t at = size_t(finding.slot);
            list[at] = list.back();
            list[at].line->findings[size_t(list[at].finding)].slot = int(at);
            list.pop_back();
            if (list.empty()) {
                FFindings.erase(it);
                FLastFindings = nullptr;
            }
            finding.slot = -1;
        }
    }
}

void TIncrementalChecker::Remember(TRecord& record)
{
    RememberLine(record.line, record);
    for (TCheckedLine& line : record.included)
        RememberLine(line, record);
}

void TIncrementalChecker::RememberLine(TCheckedLine& line, TRecord& record)
{
    line.owner = &record;
    for (const auto& [kind, name] : line.defines)
        Define(kind, name, 1);
    for (int bit = 0; bit < 3; ++bit)
        if (line.incomplete & (1 << bit))
            ++FIncomplete[bit];
    if (line.setsSourceDir) {
        FSourceDirLines.insert(&record);
        FSourceDirChanged = true;
    }
    for (int i = 0; i < int(line.findings.size()); ++i) {
        TFinding& finding = line.findings[size_t(i)];
        if (finding.condition == TCondition::None) {
            AddShown(record, 1);
            continue;
        }
        finding.shown = false;
        if (finding.condition == TCondition::Duplicate) {
            FDirectives[finding.key].push_back(&line);
            FChangedDirectives.insert(finding.key);
            continue;
        }
        // Sources are judged all together, never by name: a plain list keeps them.
        std::vector<TSlot>& list = finding.condition == TCondition::Source ? FSources : FindingsOf(finding);
        finding.slot = int(list.size());
        list.push_back({&line, i});
        if (!FJudgeEverything)
            FNewFindings.push_back({&line, i});
    }
}

std::vector<TIncrementalChecker::TSlot>& TIncrementalChecker::FindingsOf(const TFinding& finding)
{
    // Lines in a row mostly wait on the same name ("Components: main" on every entry).
    if (FLastFindings && FLastCondition == finding.condition && FLastKey == finding.key)
        return *FLastFindings;
    FLastCondition = finding.condition;
    FLastKey = finding.key;
    FLastFindings = &FFindings[TKey{int(finding.condition), finding.key}];
    return *FLastFindings;
}

void TIncrementalChecker::Define(TCondition kind, const QString& name, int delta)
{
    QHash<TName, int>& names = FDefined[NameIndex(kind)];
    if (delta > 0) {
        int& count = names[TName(name)];
        count += delta;
        if (count > delta)
            return;
    } else {
        const auto it = names.find(TName(name));
        if (it == names.end())
            return;
        *it += delta;
        if (*it > 0)
            return;
        names.erase(it);
    }
    // After a reset every finding is judged anyway.
    if (!FJudgeEverything)
        FChangedNames.insert({int(kind), name});
}

void TIncrementalChecker::LookUp(TFinding& finding, const QString& sourceDir, const QString& compilerDir,
                                  TSourceLookup* lookup)
{
    const bool fromCompiler =
        finding.key.size() >= 9 && IsWordIgnoringCase(QStringView(finding.key).first(9), QLatin1String("compiler:"));
    const QString& dir = fromCompiler ? compilerDir : sourceDir;
    if (!finding.checkedDir.isNull() && finding.checkedDir == dir)
        return;
    const QStringView written = fromCompiler ? QStringView(finding.key).sliced(9) : QStringView(finding.key);
    finding.exists = lookup ? lookup->Exists(written, dir) : TSourceLookup::ExistsOnDisk(written, dir);
    finding.checkedDir = dir.isNull() ? QStringLiteral("") : dir;
}

bool TIncrementalChecker::SourceMissing(TFinding& finding) const
{
    LookUp(finding, FSourceDir, FWalker.CompilerDir(), FSourceLookup.get());
    return !finding.exists;
}

bool TIncrementalChecker::Holds(TFinding& finding) const
{
    const bool definitions = FIncomplete[0] == 0;
    const QHash<TName, int>* names = IsName(finding.condition) ? &FDefined[NameIndex(finding.condition)] : nullptr;
    switch (finding.condition) {
    case TCondition::None:
        return true;
    case TCondition::Component:
    case TCondition::Task:
        return definitions && !names->contains(TName(finding.key));
    case TCondition::Type:
    case TCondition::Language:
        return definitions && !names->isEmpty() && !names->contains(TName(finding.key));
    case TCondition::CustomMessage:
        return FIncomplete[1] == 0 && !names->contains(TName(finding.key));
    case TCondition::Routine:
        return FIncomplete[2] == 0 && (definitions || !finding.needsDefinitions) && !names->contains(TName(finding.key));
    case TCondition::Source:
        return definitions && FSourceDirKnown && SourceMissing(finding);
    case TCondition::Duplicate:
        return finding.shown; // set with the other lines of its directive
    }
    return false;
}

void TIncrementalChecker::Judge(TCheckedLine& line, TFinding& finding)
{
    Show(line, finding, Holds(finding));
}

void TIncrementalChecker::Show(TCheckedLine& line, TFinding& finding, bool shown)
{
    if (shown == finding.shown)
        return;
    finding.shown = shown;
    AddShown(*static_cast<TRecord*>(line.owner), shown ? 1 : -1);
}

void TIncrementalChecker::JudgeAll(const std::function<bool(TCondition)>& wanted)
{
    // Many lines may change their problems: the list of those that have some is made again after.
    FShownAtStale = true;
    for (auto it = FFindings.begin(); it != FFindings.end(); ++it)
        if (wanted(TCondition(it.key().first)))
            JudgeName(it.value());
    if (!wanted(TCondition::Source))
        return;
    // Every source is looked for: each folder is read once for all of them, afresh (or by the
    // halves of a reading just before).
    if (!FSourceLookup)
        FSourceLookup = std::make_unique<TSourceLookup>();
    // Sources all looked for in the script's folder as they were read after a reset, where they are
    // looked for now: those there stay hidden, untouched.
    const bool onlyMissing = FJudgeEverything && FMissingSources && FSourceDir == FWalker.ScriptDir();
    for (const TSlot& slot : onlyMissing ? *FMissingSources : FSources)
        Judge(*slot.line, slot.line->findings[size_t(slot.finding)]);
    FSourceLookup.reset();
}

void TIncrementalChecker::JudgeName(const std::vector<TSlot>& findings)
{
    // After a reset no finding shows yet: those of a name that does not hold stay as they are,
    // untouched (a whole script's entries mostly name a few components).
    if (FJudgeEverything && !findings.empty()) {
        TFinding& first = findings.front().line->findings[size_t(findings.front().finding)];
        if ((first.condition != TCondition::Routine || FIncomplete[0] == 0) && !Holds(first))
            return;
    }
    // The findings of one name share their verdict, but for whether they need every definition.
    std::optional<bool> verdicts[2];
    for (const TSlot& slot : findings) {
        TFinding& finding = slot.line->findings[size_t(slot.finding)];
        std::optional<bool>& verdict = verdicts[finding.needsDefinitions ? 1 : 0];
        if (!verdict)
            verdict = Holds(finding);
        Show(*slot.line, finding, *verdict);
    }
}

TIncrementalChecker::TFlags TIncrementalChecker::Flags() const
{
    return TFlags{FIncomplete[0] == 0,
                  FIncomplete[1] == 0,
                  FIncomplete[2] == 0,
                  FDefined[NameIndex(TCondition::Language)].isEmpty(),
                  FDefined[NameIndex(TCondition::Type)].isEmpty(),
                  FSourceDirKnown,
                  FSourceDir};
}

void TIncrementalChecker::JudgeChanges()
{
    const TFlags before = FJudged;
    if (FSourceDirChanged)
        FindSourceDir();
    const TFlags after = Flags();
    FJudged = after;
    if (FJudgeEverything) {
        JudgeAll([](TCondition) { return true; });
    } else {
        if (before.definitions != after.definitions) {
            JudgeAll([](TCondition c) { return c != TCondition::CustomMessage; });
        } else {
            if (before.noLanguages != after.noLanguages)
                JudgeAll([](TCondition c) { return c == TCondition::Language; });
            if (before.noTypes != after.noTypes)
                JudgeAll([](TCondition c) { return c == TCondition::Type; });
            if (before.sourceDirKnown != after.sourceDirKnown || before.sourceDir != after.sourceDir)
                JudgeAll([](TCondition c) { return c == TCondition::Source; });
        }
        if (before.customMessages != after.customMessages)
            JudgeAll([](TCondition c) { return c == TCondition::CustomMessage; });
        if (before.routines != after.routines)
            JudgeAll([](TCondition c) { return c == TCondition::Routine; });
        for (const TKey& key : std::as_const(FChangedNames)) {
            const auto it = FFindings.constFind(key);
            if (it != FFindings.constEnd())
                JudgeName(it.value());
        }
        for (const TSlot& slot : FNewFindings)
            Judge(*slot.line, slot.line->findings[size_t(slot.finding)]);
    }
    for (const QString& key : std::as_const(FChangedDirectives))
        JudgeDuplicates(key);
    if (FShownAtStale) {
        // The lines that had problems and those whose problems came or went: those that have some now.
        FShownAtStale = false;
        Number();
        std::erase_if(FShownAt, [this](int index) { return FLines[size_t(index)]->shown == 0; });
        const auto kept = qsizetype(FShownAt.size());
        for (const TRecord* record : FShownChanged)
            if (record->shown > 0)
                FShownAt.push_back(record->index);
        FShownChanged.clear();
        // The changes mostly come in the order of the lines.
        const auto added = FShownAt.begin() + kept;
        if (!std::is_sorted(added, FShownAt.end()))
            std::sort(added, FShownAt.end());
        std::inplace_merge(FShownAt.begin(), added, FShownAt.end());
        FShownAt.erase(std::unique(FShownAt.begin(), FShownAt.end()), FShownAt.end());
    }
    FChangedNames.clear();
    FChangedDirectives.clear();
    FNewFindings.clear();
    FJudgeEverything = false;
    FSourceLookup.reset();
    FMissingSources.reset();
}

void TIncrementalChecker::JudgeDuplicates(const QString& key)
{
    const auto it = FDirectives.find(key);
    if (it == FDirectives.end())
        return;
    std::vector<TCheckedLine*>& lines = it.value();
    Number();
    std::sort(lines.begin(), lines.end(),
              [this](const TCheckedLine* a, const TCheckedLine* b) { return Place(*a) < Place(*b); });
    for (size_t i = 0; i < lines.size(); ++i) {
        for (TFinding& finding : lines[i]->findings) {
            if (finding.condition != TCondition::Duplicate)
                continue;
            const TCheckedLine* first = i > 0 ? lines.front() : nullptr;
            const bool shown = i > 0;
            if (first != finding.first)
                FListedValid = false;
            finding.first = first;
            if (shown != finding.shown) {
                finding.shown = shown;
                AddShown(*static_cast<TRecord*>(lines[i]->owner), shown ? 1 : -1);
            }
        }
    }
}

void TIncrementalChecker::FindSourceDir()
{
    FSourceDirChanged = false;
    FSourceDir = FWalker.ScriptDir();
    FSourceDirKnown = true;
    Number();
    // The last SourceDir the compiler reads counts; one it cannot know makes all unknown.
    const TRecord* lastRecord = nullptr;
    for (const TRecord* record : std::as_const(FSourceDirLines))
        if (!lastRecord || record->index > lastRecord->index)
            lastRecord = record;
    QString value;
    for (const TRecord* record : std::as_const(FSourceDirLines)) {
        const auto look = [&](const TCheckedLine& line) {
            if (!line.setsSourceDir)
                return;
            if (line.sourceDirUnknown)
                FSourceDirKnown = false;
            if (record == lastRecord)
                value = line.sourceDir;
        };
        look(record->line);
        for (const TCheckedLine& line : record->included)
            look(line);
    }
    if (!value.isEmpty() && FSourceDirKnown && !FWalker.ScriptDir().isEmpty()) {
        FSourceDir = platform::HostPathFromWindows(value, FWalker.ScriptDir());
        FSourceDirKnown = !FSourceDir.isEmpty();
    }
}

void TIncrementalChecker::Number() const
{
    if (FUnnumbered < 0)
        return;
    for (size_t i = size_t(FUnnumbered); i < FLines.size(); ++i)
        FLines[i]->index = int(i);
    FUnnumbered = -1;
}

QPair<int, int> TIncrementalChecker::Place(const TCheckedLine& line) const
{
    const TRecord* record = static_cast<const TRecord*>(line.owner);
    const int inner = &line == &record->line ? 0 : int(&line - record->included.data()) + 1;
    return {record->index, inner};
}

void TIncrementalChecker::Append(const TCheckedLine& line, int recordLine, TListing& listing) const
{
    for (const TFinding& finding : line.findings) {
        if (!finding.shown)
            continue;
        TProblem problem;
        problem.severity = finding.severity;
        problem.file = line.file.isEmpty() ? listing.fileName : line.file;
        problem.line = line.file.isEmpty() ? recordLine + 1 + finding.line : finding.line;
        problem.column = finding.column + 1;
        problem.endColumn = problem.column + finding.length;
        problem.message = finding.Message();
        if (finding.condition == TCondition::Duplicate && finding.first) {
            const TCheckedLine& first = *finding.first;
            const QString firstFile = first.file.isEmpty() ? listing.fileName : first.file;
            const int firstLine =
                first.file.isEmpty() ? IndexOf(*static_cast<const TRecord*>(first.owner)) + 1 : first.line;
            problem.message += QStringLiteral(" (line %1%2)")
                                   .arg(firstLine)
                                   .arg(firstFile == problem.file ? QString() : QStringLiteral(" of ") + firstFile);
            listing.duplicates = true;
        }
        listing.problems.append(std::move(problem));
        listing.places.push_back({recordLine, line.file.isEmpty()});
    }
}

void TIncrementalChecker::List(size_t first, size_t last, TListing& listing) const
{
    // Each line listed has a problem at least: the list grows seldom past that.
    listing.problems.reserve(qsizetype(last - first));
    listing.places.reserve(last - first);
    for (size_t i = first; i < last; ++i) {
        const int index = FShownAt[i];
        const TRecord& record = *FLines[size_t(index)];
        Append(record.line, index, listing);
        for (const TCheckedLine& line : record.included)
            Append(line, index, listing);
    }
}

TProblemList TIncrementalChecker::Problems() const
{
    Q_ASSERT(FDirtyFirst < 0);
    if (FListedValid)
        return FListed;
    const size_t count = FShownAt.size();
    TListing listing;
    listing.fileName = FFileName;
    TListing second;
    second.fileName = QString(FFileName.constData(), FFileName.size());
    bool listed = true; // by the other thread
    std::jthread lister;
    size_t half = count;
    if (count >= size_t(kSplitLines) && std::thread::hardware_concurrency() > 1) {
        // Numbered first, the lines stay as they are while two threads list them.
        Number();
        try {
            lister = std::jthread([this, &second, &listed, from = count / 2, count] {
                try {
                    List(from, count, second);
                } catch (...) {
                    listed = false;
                }
            });
            half = count / 2;
        } catch (const std::system_error&) {
            // No thread to be had: this one lists them all.
        }
    }
    List(0, half, listing);
    if (lister.joinable()) {
        lister.join();
        if (!listed) {
            second = TListing();
            second.fileName = listing.fileName;
            List(half, count, second);
        }
        listing.problems.append(std::move(second.problems));
        listing.places.insert(listing.places.end(), second.places.begin(), second.places.end());
        listing.duplicates = listing.duplicates || second.duplicates;
    }
    FListed = std::move(listing.problems);
    FListedPlaces = std::move(listing.places);
    FListedDuplicates = listing.duplicates;
    FListedValid = true;
    return FListed;
}

QStringList TIncrementalChecker::Routines() const
{
    QStringList routines;
    const QHash<TName, int>& names = FDefined[NameIndex(TCondition::Routine)];
    routines.reserve(names.size());
    for (auto it = names.keyBegin(); it != names.keyEnd(); ++it)
        routines.append(it->text);
    return routines;
}
