#include "references/ReferenceIndex.h"

#include "language/LineFacts.h"

#include <QSet>

#include <algorithm>

namespace {

using TRole = TNameOccurrence::TRole;

// Keys of the unresolved [Code] names, beside the kinds.
constexpr int kCodeNameKey = 100;
constexpr int kLocalKey = 101;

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
};

struct TReferenceIndex::TFile {
    QString name;
    TScanState start;
    std::vector<std::shared_ptr<TLine>> lines; // shared only so that the line helper can copy empty ones
    int dirtyFirst = -1; // lines [dirtyFirst, dirtyLast] must be read; -1 when none
    int dirtyLast = -1;

    int Count() const { return int(lines.size()); }
    void Renumber(int from)
    {
        for (int i = from; i < Count(); ++i)
            lines[size_t(i)]->index = i;
    }
};

TReferenceIndex::TReferenceIndex() = default;
TReferenceIndex::~TReferenceIndex() = default;

TReferenceIndex::TKey TReferenceIndex::KeyOf(const TNameOccurrence& occurrence)
{
    const int kind = occurrence.role == TRole::CodeName ? kCodeNameKey
                     : occurrence.role == TRole::Local  ? kLocalKey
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
    for (const TNameOccurrence& occurrence : line.names) {
        const auto it = FByName.find(KeyOf(occurrence));
        if (it == FByName.end())
            continue;
        std::vector<TLine*>& lines = it.value();
        const auto at = std::find(lines.begin(), lines.end(), &line);
        if (at != lines.end()) {
            *at = lines.back();
            lines.pop_back();
        }
        if (lines.empty())
            FByName.erase(it);
    }
    line.names.clear();
    line.read = false;
}

void TReferenceIndex::Remember(TLine& line)
{
    for (const TNameOccurrence& occurrence : line.names)
        FByName[KeyOf(occurrence)].push_back(&line);
}

void TReferenceIndex::Reset(const QString& name, int count)
{
    TFile* file = FileOf(name);
    if (!file) {
        FFiles.push_back(std::make_unique<TFile>());
        file = FFiles.back().get();
        file->name = name;
    }
    for (auto& line : file->lines)
        Forget(*line);
    file->lines.clear();
    for (int i = 0; i < count; ++i) {
        auto line = std::make_shared<TLine>();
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
    for (int i = first; i < first + removed; ++i)
        Forget(*file->lines[size_t(i)]);
    ReplaceLineFacts(file->lines, first, removed, added, file->dirtyFirst, file->dirtyLast);
    for (int i = first; i < first + std::max(0, added); ++i) {
        file->lines[size_t(i)] = std::make_shared<TLine>();
        file->lines[size_t(i)]->file = file;
        file->lines[size_t(i)]->index = i;
    }
    if (removed != added)
        file->Renumber(first + std::max(0, added));
}

void TReferenceIndex::ReadFile(TFile& file, const LineSource& source)
{
    if (file.dirtyFirst < 0)
        return;
    const int count = file.Count();
    TScanState state = file.dirtyFirst > 0 ? file.lines[size_t(file.dirtyFirst - 1)]->end : file.start;
    for (int i = file.dirtyFirst; i < count; ++i) {
        TLine& line = *file.lines[size_t(i)];
        // Past the changed lines, a line that starts as it did before ends as it did before, and
        // so do all after it.
        if (i > file.dirtyLast && line.read && line.start == state)
            break;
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

void TReferenceIndex::Sort(QList<TReference>& references) const
{
    QHash<QString, int> order;
    for (size_t i = 0; i < FFiles.size(); ++i)
        order.insert(FFiles[i]->name, int(i));
    std::sort(references.begin(), references.end(), [&order](const TReference& a, const TReference& b) {
        const int fa = order.value(a.file), fb = order.value(b.file);
        if (fa != fb)
            return fa < fb;
        if (a.line != b.line)
            return a.line < b.line;
        return a.column < b.column;
    });
}

QList<TReference> TReferenceIndex::Definitions(TNameKind kind, const QString& name) const
{
    QList<TReference> found;
    const TKey key{int(kind), name.toLower()};
    const auto it = FByName.constFind(key);
    if (it == FByName.constEnd())
        return found;
    QSet<const TLine*> seen;
    for (const TLine* line : it.value()) {
        if (seen.contains(line))
            continue;
        seen.insert(line);
        for (const TNameOccurrence& occurrence : line->names)
            if (occurrence.role == TRole::Definition && occurrence.kind == kind && KeyOf(occurrence) == key)
                found.append(ReferenceOf(*line, occurrence, kind));
    }
    Sort(found);
    return found;
}

std::optional<TReference> TReferenceIndex::Definition(TNameKind kind, const QString& name) const
{
    const QList<TReference> all = Definitions(kind, name);
    if (all.isEmpty())
        return std::nullopt;
    return kind == TNameKind::Routine ? all.last() : all.first();
}

std::optional<TNameKind> TReferenceIndex::Resolve(const TNameOccurrence& occurrence) const
{
    const QString lower = occurrence.name.toLower();
    if (occurrence.scope) {
        const auto locals = FByName.constFind(TKey{kLocalKey, lower});
        if (locals != FByName.constEnd()) {
            for (const TLine* line : locals.value())
                for (const TNameOccurrence& local : line->names)
                    if (local.role == TRole::Local && local.scope == occurrence.scope
                        && local.name.compare(occurrence.name, Qt::CaseInsensitive) == 0)
                        return std::nullopt;
        }
    }
    for (const TNameKind kind : {TNameKind::Routine, TNameKind::Variable, TNameKind::Constant})
        if (FByName.contains(TKey{int(kind), lower}) && !Definitions(kind, lower).isEmpty())
            return kind;
    return std::nullopt;
}

QList<TReference> TReferenceIndex::Uses(TNameKind kind, const QString& name) const
{
    QList<TReference> found;
    const QString lower = name.toLower();
    const TKey key{int(kind), lower};
    QSet<const TLine*> seen;
    if (const auto it = FByName.constFind(key); it != FByName.constEnd()) {
        for (const TLine* line : it.value()) {
            if (seen.contains(line))
                continue;
            seen.insert(line);
            for (const TNameOccurrence& occurrence : line->names)
                if (occurrence.role == TRole::Use && occurrence.kind == kind && KeyOf(occurrence) == key)
                    found.append(ReferenceOf(*line, occurrence, kind));
        }
    }
    if (IsCodeKind(kind)) {
        const auto codeNames = FByName.constFind(TKey{kCodeNameKey, lower});
        if (codeNames != FByName.constEnd()) {
            // Which kind the global name is, once; then which routines declare it as their own.
            std::optional<TNameKind> global;
            for (const TNameKind k : {TNameKind::Routine, TNameKind::Variable, TNameKind::Constant})
                if (!global && FByName.contains(TKey{int(k), lower}) && !Definitions(k, lower).isEmpty())
                    global = k;
            if (global == kind) {
                QSet<const void*> ownScopes;
                if (const auto locals = FByName.constFind(TKey{kLocalKey, lower}); locals != FByName.constEnd())
                    for (const TLine* line : locals.value())
                        for (const TNameOccurrence& local : line->names)
                            if (local.role == TRole::Local && local.name.compare(name, Qt::CaseInsensitive) == 0)
                                ownScopes.insert(local.scope);
                seen.clear();
                for (const TLine* line : codeNames.value()) {
                    if (seen.contains(line))
                        continue;
                    seen.insert(line);
                    for (const TNameOccurrence& occurrence : line->names)
                        if (occurrence.role == TRole::CodeName && !ownScopes.contains(occurrence.scope)
                            && occurrence.name.compare(name, Qt::CaseInsensitive) == 0)
                            found.append(ReferenceOf(*line, occurrence, kind));
                }
            }
        }
    }
    Sort(found);
    return found;
}

std::optional<TReference> TReferenceIndex::NameAt(const QString& name, int line, int column) const
{
    const TFile* file = FileOf(name);
    if (!file || line < 0 || line >= file->Count())
        return std::nullopt;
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
        if (it.key().first == int(kind))
            names.append(it.key().second);
    names.sort();
    return names;
}

QList<TIncludeSite> TReferenceIndex::Includes() const
{
    QList<TReference> uses;
    for (const QString& name : Names(TNameKind::Include))
        uses += Uses(TNameKind::Include, name);
    Sort(uses);
    QList<TIncludeSite> sites;
    for (const TReference& use : std::as_const(uses))
        sites.append({use.file, use.line, use.column, use.name});
    return sites;
}
