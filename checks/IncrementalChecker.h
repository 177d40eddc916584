#pragma once

#include "checks/GapVector.h"
#include "checks/LineCheck.h"
#include "checks/Problem.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The local checks of one script (TScriptChecker tells what they find), kept per line so that an
// edit costs the lines it touched, not the whole text: a line is read again when it changed or
// when the walk reaches it in another state (a new section header above it, an "#if" opened).
// What a line finds about names defined elsewhere (components, tasks, custom messages, [Code]
// routines...), a [Files] source on disk or a directive set twice waits on those; the checker
// keeps each such finding under its name and judges it again only when that name comes or goes.
// #include files and messages files are read from the disk when their line is read, and kept.
class TSourceLookup;

class TIncrementalChecker {
public:
    using LineSource = std::function<QString(int line)>;

    // fileName: the script's path (empty for an unnamed one: it gets no file checks); compilerDir:
    // the compiler folder, for "compiler:" paths. The catalogue must outlive the checker.
    TIncrementalChecker(const TLanguageCatalogue& catalogue, const QString& fileName, const QString& compilerDir);
    ~TIncrementalChecker();
    TIncrementalChecker(const TIncrementalChecker&) = delete;
    TIncrementalChecker& operator=(const TIncrementalChecker&) = delete;

    // The script now has `count` lines, all to be read; files are read again from the disk.
    void Reset(int count) { Reset(count, -1); }
    // Lines [first, first + removed) became `added` lines.
    void LinesChanged(int first, int removed, int added);
    // Reads the lines changed since the last update, and those after them whose state changed.
    void Update(const LineSource& line);
    // Reset and Update in one: the script's whole text.
    void SetLines(const QStringList& lines);

    // Every problem, in the order the compiler reads the lines (an include's where it is included).
    TProblemList Problems() const;
    int LineCount() const { return int(FLines.size()); }
    // The [Code] routines the script and its includes declare, lower case.
    QStringList Routines() const;

private:
    struct TRecord;
    class TRecordBlock;
    // Where a problem listed stands.
    struct TListedPlace {
        int record;
        bool ownLine; // on a line of the script, not of an include file
    };
    using TKey = QPair<int, QString>; // a condition and its key
    struct TSlot {
        TCheckedLine* line;
        int finding;
    };

    // What the verdicts of many findings wait on.
    struct TFlags {
        bool definitions, customMessages, routines, noLanguages, noTypes, sourceDirKnown;
        QString sourceDir;
        bool operator==(const TFlags&) const = default;
    };
    TFlags Flags() const;

    // Reads the logical line that starts at line i, from `state`, into the records of its lines;
    // what they held goes first (taken back from the names and findings when it was remembered).
    // Returns the line after it. Remembers nothing, so a thread of its own may read other lines.
    int Read(TLineWalker& walker, const LineSource& source, int i, TWalkState& state,
             QList<QPair<int, int>>& pieces, bool remembered);
    // split: where the records' second block starts, -1 for where a second reader would start; a
    // split given leaves the records to be made as their lines are read (MakeRecords).
    void Reset(int count, int split);
    // The record of line i, made first while the records of a reading afresh are made as they are
    // read: each thread makes those of its own half.
    TRecord& RecordAt(int i);
    // Makes the records not made yet, after a reading afresh stopped on a failure.
    void MakeRecords();
    // Where the second half of a script read in two starts.
    int SecondHalf(const LineSource& source, int count) const;
    // Reads the second half, telling how far it got in `progress`: the lines before it are read,
    // and -(n + 1) once it stopped at line n (at the end, or on a failure).
    // The sources it finds missing are added to `missing`.
    void ReadSecondHalf(TLineWalker& walker, TSourceLookup& lookup, const LineSource& source, int half,
                        std::atomic<int>& progress, std::vector<TSlot>& missing);
    // How far the reader got once it read `line` or stopped.
    static int WaitForReader(std::atomic<int>& progress, int line);
    // Looks for the record's sources in the script's folder; adds those missing there to `missing`.
    static void LookUpSources(const TLineWalker& walker, TSourceLookup& lookup, TRecord& record,
                              std::vector<TSlot>& missing);
    void Forget(TRecord& record);
    // A record in its first state for a line added, a spare one when there is one.
    TRecord* NewRecord();
    void FreeBlocks();
    void Remember(TRecord& record);
    void ForgetLine(TCheckedLine& line);
    void RememberLine(TCheckedLine& line, TRecord& record);
    void Define(TCondition kind, const QString& name, int delta);
    // Sets a finding's verdict; keeps its record's count of shown problems.
    void Judge(TCheckedLine& line, TFinding& finding);
    void Show(TCheckedLine& line, TFinding& finding, bool shown);
    // Judges the findings that wait on one name.
    void JudgeName(const std::vector<TSlot>& findings);
    // The findings that wait on the finding's name, made when there are none yet.
    std::vector<TSlot>& FindingsOf(const TFinding& finding);
    bool Holds(TFinding& finding) const;
    bool SourceMissing(TFinding& finding) const;
    // Whether a source exists, looked for again when it was last looked for in another folder.
    static void LookUp(TFinding& finding, const QString& sourceDir, const QString& compilerDir, TSourceLookup* lookup);
    // Judges again what the changes of this update touched.
    void JudgeChanges();
    void JudgeAll(const std::function<bool(TCondition)>& wanted);
    void JudgeDuplicates(const QString& key);
    void FindSourceDir();
    void Number() const;
    // The record's line, numbered again first when it may have moved.
    int IndexOf(const TRecord& record) const;
    // Counts the record's problems shown now; keeps the list of lines with problems.
    void AddShown(TRecord& record, int delta);
    // Where a line stands in the order of the walk.
    QPair<int, int> Place(const TCheckedLine& line) const;
    // The problems of some lines listed, and where each stands; duplicates: whether one names the
    // line of another. fileName: the script's, the listing's own copy when another thread lists
    // at the same time (a shared string's count would go back and forth between them).
    struct TListing {
        QString fileName;
        TProblemList problems;
        std::vector<TListedPlace> places;
        bool duplicates = false;
    };
    // Lists the problems of the lines FShownAt holds from `first` to `last`.
    void List(size_t first, size_t last, TListing& listing) const;
    void Append(const TCheckedLine& line, int recordLine, TListing& listing) const;
    // The lines from `from` on moved by delta: so do the problems listed on them.
    void ShiftListed(int from, int delta);

    QString FFileName;
    TLineWalker FWalker;
    TGapVector<TRecord*> FLines;
    // The records: those of the last reset in two blocks (its halves), those of lines added since
    // one by one. A line taken away leaves its record for the next line added.
    std::unique_ptr<TRecordBlock> FBlocks[2];
    int FSplit = 0;            // the line the second block starts at
    bool FMaking = false;      // the records are made as they are read
    std::deque<TRecord> FAdded;
    std::vector<TRecord*> FSpare;
    int FDirtyFirst = -1;
    int FDirtyLast = -1;
    mutable int FUnnumbered = -1; // records from here on may have moved
    quint64 FLayout = 0;          // counts the changes that moved lines
    std::vector<int> FShownAt;    // the lines with problems shown now, in order
    bool FShownAtStale = false;   // to be made again when the judging is done
    std::vector<TRecord*> FShownChanged; // meanwhile, the records that got or lost all their problems

    // A defined name with its hash, so that a growing table never reads the names again: a whole
    // script's definitions are spread over memory the lines were read into.
    struct TName {
        QString text;
        size_t hash;
        explicit TName(const QString& name) : text(name), hash(qHash(name)) {}
        friend bool operator==(const TName& a, const TName& b) { return a.hash == b.hash && a.text == b.text; }
        friend size_t qHash(const TName& name, size_t seed) { return name.hash ^ seed; }
    };
    QHash<TName, int> FDefined[kNameKinds]; // how many lines define each name
    int FIncomplete[3] = {0, 0, 0}; // how many lines make each kind of definition unknown
    QHash<TKey, std::vector<TSlot>> FFindings; // the findings that wait on a name, by name
    std::vector<TSlot> FSources;               // the findings that wait on a source on disk
    // The list FindingsOf gave last, while no name has been taken from FFindings since.
    std::vector<TSlot>* FLastFindings = nullptr;
    TCondition FLastCondition = TCondition::None;
    QString FLastKey;
    QHash<QString, std::vector<TCheckedLine*>> FDirectives; // the [Setup] lines setting each directive
    QSet<TRecord*> FSourceDirLines; // records whose lines set SourceDir
    QString FSourceDir;  // where [Files] sources are looked for
    bool FSourceDirKnown = true;
    mutable std::unique_ptr<TSourceLookup> FSourceLookup; // while all sources are judged at once
    // After a reset read in two halves that looked for every source as they read it: those missing.
    std::optional<std::vector<TSlot>> FMissingSources;

    // The problems as last listed, kept while no line's problems change; where each stands.
    mutable TProblemList FListed;
    mutable std::vector<TListedPlace> FListedPlaces;
    mutable bool FListedValid = false;
    mutable bool FListedDuplicates = false; // some name the line of another

    // What an update touched.
    QSet<TKey> FChangedNames;
    QSet<QString> FChangedDirectives;
    std::vector<TSlot> FNewFindings;
    bool FSourceDirChanged = false;
    bool FJudgeEverything = true; // after a reset: every finding is new
    bool FMaySplit = false;       // the lines may be read by two threads at once
    TFlags FJudged{};             // the flags the findings were last judged with
};
