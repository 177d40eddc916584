#include "references/ReferenceIndex.h"

#include "language/LineFacts.h"

#include <QSet>

#include <algorithm>

namespace {

using TRole = TNameOccurrence::TRole;

// Keys of the unresolved [Code] names, beside the kinds.
constexpr int kCodeNameKey = 100;
constexpr int kLocalKey = 101;
constexpr int kDefinitionKey = 200; // plus the kind: definitions apart from the uses

bool IsCodeKind(TNameKind kind)
{
    return kind == TNameKind::Routine || kind == TNameKind::Variable || kind == TNameKind::Constant;
}

} // namespace

struct TReferenceIndex::TLine {
    TFile* file = nullptr;
    int index = 0;
    bool read = false;
    TScanState start;
    TScanState end;
    std::vector<TNameOccurrence> names;
    std::vector<int> slots; // where each name stands in the index's list for it
};

struct TReferenceIndex::TFile {
    QString name;
    TScanState start;
    std::vector<std::unique_ptr<TLine>> lines; // on the heap: the name lists point at them
    int dirtyFirst = -1; // lines [dirtyFirst, dirtyLast] must be read; -1 when none
    int dirtyLast = -1;
    int order = 0; // of the files: the script first, then its includes
    // Lines from here on may have moved: their numbers are set again before they are told.
    mutable int unnumbered = -1;

    int Count() const { return int(lines.size()); }
    void Moved(int from) { unnumbered = unnumbered < 0 ? from : std::min(unnumbered, from); }
    void Number() const
    {
        if (unnumbered < 0)
            return;
        for (int i = unnumbered; i < Count(); ++i)
            lines[size_t(i)]->index = i;
        unnumbered = -1;
    }
};

TReferenceIndex::TReferenceIndex() = default;
TReferenceIndex::~TReferenceIndex() = default;

TReferenceIndex::TKey TReferenceIndex::KeyOf(const TNameOccurrence& occurrence)
{
    const int kind = occurrence.role == TRole::CodeName     ? kCodeNameKey
                     : occurrence.role == TRole::Local      ? kLocalKey
                     : occurrence.role == TRole::Definition ? kDefinitionKey + int(occurrence.kind)
                                                            : int(occurrence.kind);
    return {kind, occurrence.name.toLower()};
}

TReferenceIndex::TFile* TReferenceIndex::FileOf(const QString& file) const
{
    for (const auto& f : FFiles)
        if (f->name == file)
            return f.get();
    return nullptr;
}

bool TReferenceIndex::HasFile(const QString& file) const
{
    return FileOf(file) != nullptr;
}

QStringList TReferenceIndex::Files() const
{
    QStringList files;
    for (const auto& f : FFiles)
        files.append(f->name);
    return files;
}

void TReferenceIndex::Forget(TLine& line)
{
    for (size_t i = 0; i < line.names.size(); ++i) {
        const auto it = FByName.find(KeyOf(line.names[i]));
        if (it == FByName.end())
            continue;
        // The last of the list takes the place of the one that goes.
        std::vector<TSlot>& list = it.value();
        const size_t at = size_t(line.slots[i]);
        list[at] = list.back();
        list[at].line->slots[size_t(list[at].name)] = int(at);
        list.pop_back();
        if (list.empty())
            FByName.erase(it);
    }
    line.names.clear();
    line.slots.clear();
    line.read = false;
}

void TReferenceIndex::Remember(TLine& line)
{
    line.slots.resize(line.names.size());
    for (size_t i = 0; i < line.names.size(); ++i) {
        std::vector<TSlot>& list = FByName[KeyOf(line.names[i])];
        line.slots[i] = int(list.size());
        list.push_back({&line, int(i)});
    }
}

void TReferenceIndex::Reset(const QString& name, int count)
{
    TFile* file = FileOf(name);
    if (!file) {
        FFiles.push_back(std::make_unique<TFile>());
        file = FFiles.back().get();
        file->name = name;
        file->order = int(FFiles.size()) - 1;
    }
    for (auto& line : file->lines)
        Forget(*line);
    file->lines.clear();
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<TLine>();
        line->file = file;
        line->index = i;
        file->lines.push_back(std::move(line));
    }
    file->dirtyFirst = count > 0 ? 0 : -1;
    file->dirtyLast = count - 1;
}

void TReferenceIndex::RemoveFile(const QString& name)
{
    for (auto it = FFiles.begin(); it != FFiles.end(); ++it) {
        if ((*it)->name != name)
            continue;
        for (auto& line : (*it)->lines)
            Forget(*line);
        FFiles.erase(it);
        for (size_t i = 0; i < FFiles.size(); ++i)
            FFiles[i]->order = int(i);
        return;
    }
}

void TReferenceIndex::LinesChanged(const QString& name, int first, int removed, int added)
{
    TFile* file = FileOf(name);
    if (!file)
        return;
    const int count = file->Count();
    first = std::clamp(first, 0, count);
    removed = std::clamp(removed, 0, count - first);
    added = std::max(0, added);
    // A line replaced in place keeps its record, names and all: reading it again forgets them
    // first. An edit over many entries then costs a flag per line here, not a lookup per name.
    const int kept = std::min(removed, added);
    for (int i = first; i < first + kept; ++i)
        file->lines[size_t(i)]->read = false;
    for (int i = first + kept; i < first + removed; ++i)
        Forget(*file->lines[size_t(i)]);
    const auto at = file->lines.begin() + first + kept;
    if (removed > kept) {
        file->lines.erase(at, at + (removed - kept));
    } else if (added > kept) {
        std::vector<std::unique_ptr<TLine>> inserted(size_t(added - kept));
        for (size_t i = 0; i < inserted.size(); ++i) {
            inserted[i] = std::make_unique<TLine>();
            inserted[i]->file = file;
            inserted[i]->index = first + kept + int(i);
        }
        file->lines.insert(at, std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
    }
    MarkLinesDirty(first, removed, added, file->dirtyFirst, file->dirtyLast);
    if (removed != added)
        file->Moved(first + added);
}

void TReferenceIndex::ReadFile(TFile& file, const LineSource& source)
{
    if (file.dirtyFirst < 0)
        return;
    const int count = file.Count();
    TScanState state = file.dirtyFirst > 0 ? file.lines[size_t(file.dirtyFirst - 1)]->end : file.start;
    for (int i = file.dirtyFirst; i < count; ++i) {
        TLine& line = *file.lines[size_t(i)];
        // A line read before that starts as it did before ends as it did before: between the
        // changed lines it is passed over, past them so are all after it.
        if (line.read && line.start == state) {
            if (i > file.dirtyLast)
                break;
            state = line.end;
            continue;
        }
        Forget(line);
        line.start = state;
        ScanReferenceLine(source(i), state, &line, line.names);
        line.end = state;
        line.read = true;
        Remember(line);
    }
    file.dirtyFirst = file.dirtyLast = -1;
}

void TReferenceIndex::Update(const QString& name, const LineSource& line)
{
    if (TFile* file = FileOf(name))
        ReadFile(*file, line);
}

void TReferenceIndex::SetLines(const QString& file, const QStringList& lines)
{
    Reset(file, int(lines.size()));
    Update(file, [&lines](int i) { return lines[i]; });
}

void TReferenceIndex::Swap(TReferenceIndex& other) noexcept
{
    // The lines point at their files and the name lists at the lines, all on the heap: they
    // move with the containers.
    FFiles.swap(other.FFiles);
    FByName.swap(other.FByName);
}

void TReferenceIndex::AdoptFiles(TReferenceIndex& other)
{
    for (auto& file : other.FFiles) {
        if (!file || FileOf(file->name))
            continue;
        file->order = int(FFiles.size());
        for (const auto& line : file->lines)
            Remember(*line); // its names as this index lists them; other's lists are dropped
        FFiles.push_back(std::move(file));
    }
    other.FFiles.clear();
    other.FByName.clear();
}

void TReferenceIndex::SetIncludeSite(const QString& includeFile, const QString& siteFile, int siteLine,
                                     const LineSource& line)
{
    TFile* include = FileOf(includeFile);
    const TFile* site = FileOf(siteFile);
    if (!include || !site || siteLine < 0 || siteLine >= site->Count())
        return;
    const TScanState start = site->lines[size_t(siteLine)]->end;
    if (start == include->start && include->dirtyFirst < 0)
        return;
    if (!(start == include->start)) {
        include->start = start;
        include->dirtyFirst = include->Count() > 0 ? 0 : -1;
        include->dirtyLast = include->Count() - 1;
    }
    ReadFile(*include, line);
}

TReference TReferenceIndex::ReferenceOf(const TLine& line, const TNameOccurrence& occurrence, TNameKind kind) const
{
    TReference reference;
    reference.kind = kind;
    reference.name = occurrence.name;
    reference.file = line.file->name;
    reference.line = line.index;
    reference.column = occurrence.column;
    reference.length = occurrence.length;
    reference.definition = occurrence.role == TRole::Definition;
    reference.language = occurrence.language;
    return reference;
}

QList<TReference> TReferenceIndex::Collect(const TKey& key, TNameKind kind,
                                           const std::function<bool(const TNameOccurrence&)>& wanted) const
{
    QList<TReference> found;
    const auto it = FByName.constFind(key);
    if (it == FByName.constEnd())
        return found;
    Number();
    std::vector<TSlot> slots = it.value();
    std::sort(slots.begin(), slots.end(), [](const TSlot& a, const TSlot& b) {
        if (a.line->file->order != b.line->file->order)
            return a.line->file->order < b.line->file->order;
        return a.line->index != b.line->index ? a.line->index < b.line->index : a.name < b.name;
    });
    found.reserve(qsizetype(slots.size()));
    for (const TSlot& slot : slots) {
        const TNameOccurrence& occurrence = slot.line->names[size_t(slot.name)];
        if (wanted(occurrence))
            found.append(ReferenceOf(*slot.line, occurrence, kind));
    }
    return found;
}

QList<TReference> TReferenceIndex::Definitions(TNameKind kind, const QString& name) const
{
    return Collect(TKey{kDefinitionKey + int(kind), name.toLower()}, kind, [](const TNameOccurrence&) { return true; });
}

std::optional<TReference> TReferenceIndex::Definition(TNameKind kind, const QString& name) const
{
    const QList<TReference> all = Definitions(kind, name);
    if (all.isEmpty())
        return std::nullopt;
    return kind == TNameKind::Routine ? all.last() : all.first();
}

std::optional<TNameKind> TReferenceIndex::GlobalKind(const QString& lower) const
{
    for (const TNameKind kind : {TNameKind::Routine, TNameKind::Variable, TNameKind::Constant})
        if (FByName.contains(TKey{kDefinitionKey + int(kind), lower}))
            return kind;
    return std::nullopt;
}

QSet<const void*> TReferenceIndex::OwnScopes(const QString& lower) const
{
    QSet<const void*> scopes;
    if (const auto locals = FByName.constFind(TKey{kLocalKey, lower}); locals != FByName.constEnd())
        for (const TSlot& slot : locals.value())
            scopes.insert(slot.line->names[size_t(slot.name)].scope);
    return scopes;
}

std::optional<TNameKind> TReferenceIndex::Resolve(const TNameOccurrence& occurrence) const
{
    const QString lower = occurrence.name.toLower();
    if (occurrence.scope && OwnScopes(lower).contains(occurrence.scope))
        return std::nullopt;
    return GlobalKind(lower);
}

QList<TReference> TReferenceIndex::Uses(TNameKind kind, const QString& name) const
{
    const QString lower = name.toLower();
    QList<TReference> found = Collect(TKey{int(kind), lower}, kind, [](const TNameOccurrence&) { return true; });
    // A [Code] identifier names the global only where its routine has no parameter or local of
    // that name.
    if (IsCodeKind(kind) && GlobalKind(lower) == kind) {
        const QSet<const void*> own = OwnScopes(lower);
        found += Collect(TKey{kCodeNameKey, lower}, kind,
                         [&own](const TNameOccurrence& occurrence) { return !own.contains(occurrence.scope); });
        SortByPlace(found);
    }
    return found;
}

void TReferenceIndex::SortByPlace(QList<TReference>& references) const
{
    std::stable_sort(references.begin(), references.end(), [this](const TReference& a, const TReference& b) {
        if (a.file != b.file)
            return FileOf(a.file)->order < FileOf(b.file)->order;
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

void TReferenceIndex::Number() const
{
    for (const auto& file : FFiles)
        file->Number();
}

std::optional<TReference> TReferenceIndex::NameAt(const QString& name, int line, int column) const
{
    const TFile* file = FileOf(name);
    if (!file || line < 0 || line >= file->Count())
        return std::nullopt;
    file->Number();
    const TLine& facts = *file->lines[size_t(line)];
    for (const TNameOccurrence& occurrence : facts.names) {
        if (column < occurrence.column || column > occurrence.column + occurrence.length)
            continue;
        if (occurrence.role == TRole::Local)
            return std::nullopt;
        if (occurrence.role == TRole::CodeName) {
            const std::optional<TNameKind> kind = Resolve(occurrence);
            if (!kind)
                return std::nullopt;
            return ReferenceOf(facts, occurrence, *kind);
        }
        return ReferenceOf(facts, occurrence, occurrence.kind);
    }
    return std::nullopt;
}

QStringList TReferenceIndex::Names(TNameKind kind) const
{
    QStringList names;
    for (auto it = FByName.constBegin(); it != FByName.constEnd(); ++it)
        if (it.key().first == int(kind) || it.key().first == kDefinitionKey + int(kind))
            names.append(it.key().second);
    names.sort();
    names.removeDuplicates();
    return names;
}

QList<TIncludeSite> TReferenceIndex::Includes() const
{
    QList<TReference> uses;
    for (const QString& name : Names(TNameKind::Include))
        uses += Uses(TNameKind::Include, name);
    SortByPlace(uses);
    QList<TIncludeSite> sites;
    for (const TReference& use : std::as_const(uses))
        sites.append({use.file, use.line, use.column, use.name});
    return sites;
}
