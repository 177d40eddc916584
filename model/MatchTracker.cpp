#include "model/MatchTracker.h"

#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

bool SameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a) == QFileInfo(b);
}

qsizetype CommonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The common end, not reaching into what the common start took of either text.
qsizetype CommonSuffix(QStringView a, QStringView b, qsizetype prefix)
{
    const qsizetype n = std::min(a.size(), b.size()) - prefix;
    qsizetype i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// The line of [from, to) holding exactly the text, nearest to near; -1 when none does.
int FindLine(const TScriptLines& lines, int from, int to, const QString& text, int near)
{
    int best = -1;
    for (int i = from; i < to; ++i)
        if (lines.at(i) == text && (best < 0 || std::abs(i - near) < std::abs(best - near)))
            best = i;
    return best;
}

} // namespace

TMatchTracker::TMatchTracker(TScriptSession& session, QObject* parent)
    : QObject(parent)
    , FSession(session)
{
    connect(&session, &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        for (int i = 0; i < FFiles.size(); ++i)
            if (SameFile(FFiles[i].file, include->Filename()))
                Attach(i, &include->Document());
    });
    connect(&session, &TScriptSession::IncludeClosing, this,
            [this](TIncludeDocument* include) { Detach(&include->Document()); });
    // Another script: the rows of its file (if any) follow the document from now on.
    connect(&session, &TScriptSession::Opened, this, [this] {
        Detach(&FSession.Document());
        for (int i = 0; i < FFiles.size(); ++i)
            if (SameFile(FFiles[i].file, FSession.Document().Filename()))
                Attach(i, &FSession.Document());
    });
}

int TMatchTracker::MatchCount() const
{
    int count = 0;
    for (const TFile& file : FFiles)
        count += int(file.rows.size());
    return count;
}

void TMatchTracker::SetResults(const QList<TFileMatches>& results)
{
    for (TLink& link : FLinks)
        for (const auto& connection : link.connections)
            disconnect(connection);
    FLinks.clear();
    FFiles.clear();
    for (const TFileMatches& found : results) {
        TFile file{found.file, found.problem, {}};
        for (const TTextMatch& match : found.matches)
            file.rows.append({match, false});
        FillLineTexts(file);
        FFiles.append(file);
    }
    FLinks.resize(FFiles.size());
    AttachAll();
    Q_EMIT Reset();
}

void TMatchTracker::FillLineTexts(TFile& file)
{
    const bool missing = std::any_of(file.rows.begin(), file.rows.end(), [](const TRow& row) { return row.match.lineText.isNull(); });
    if (!missing)
        return;
    QStringList lines;
    const TInnoScript* document = nullptr;
    if (file.file.isEmpty() || SameFile(file.file, FSession.Document().Filename()))
        document = &FSession.Document();
    else if (const int index = FSession.IndexOfInclude(file.file); index >= 0)
        document = &FSession.Include(index)->Document();
    if (document) {
        lines = document->Script().toStringList();
    } else {
        try {
            lines = TScriptLines::splitText(platform::ReadTextFile(file.file));
        } catch (const ECorvaneError&) {
            // The rows stay without their text; they still open their places.
        }
    }
    for (TRow& row : file.rows)
        if (row.match.lineText.isNull() && row.match.line >= 0 && row.match.line < lines.size())
            row.match.lineText = lines.at(row.match.line);
}

void TMatchTracker::AttachAll()
{
    TInnoScript& script = FSession.Document();
    for (int i = 0; i < FFiles.size(); ++i) {
        const QString& file = FFiles[i].file;
        if (file.isEmpty() || SameFile(file, script.Filename())) {
            Attach(i, &script);
            continue;
        }
        for (int k = 0; k < FSession.IncludeCount(); ++k)
            if (SameFile(file, FSession.Include(k)->Filename()))
                Attach(i, &FSession.Include(k)->Document());
    }
}

void TMatchTracker::Attach(int fileIndex, TInnoScript* document)
{
    TLink& link = FLinks[fileIndex];
    if (link.document == document)
        return;
    for (const auto& connection : link.connections)
        disconnect(connection);
    link = TLink{document, {}, false};
    link.connections.append(connect(document, &TInnoScript::OnContentsChange, this,
                                    [this, fileIndex](int first, int removed, int added) {
                                        if (!FLinks[fileIndex].reloading)
                                            Follow(fileIndex, first, removed, added);
                                    }));
    // A text loaded whole (a reload from disk) is compared with the rows once it is in.
    link.connections.append(connect(document, &TInnoScript::OnReloadBegin, this,
                                    [this, fileIndex] { FLinks[fileIndex].reloading = true; }));
    link.connections.append(connect(document, &TInnoScript::OnReloadEnd, this, [this, fileIndex, document] {
        FLinks[fileIndex].reloading = false;
        // The script's document took another file: the rows stay with theirs.
        if (!FFiles[fileIndex].file.isEmpty() && !SameFile(FFiles[fileIndex].file, document->Filename()))
            Detach(document);
        else
            Verify(fileIndex);
    }));
    Verify(fileIndex);
}

void TMatchTracker::Detach(const TInnoScript* document)
{
    for (TLink& link : FLinks) {
        if (link.document != document)
            continue;
        for (const auto& connection : link.connections)
            disconnect(connection);
        link = TLink{};
    }
}

void TMatchTracker::Verify(int fileIndex)
{
    const TInnoScript* document = FLinks[fileIndex].document;
    if (!document)
        return;
    const TScriptLines& lines = document->Script();
    QHash<QString, QList<int>> byText; // built once, when a row's line moved
    bool changed = false;
    for (TRow& row : FFiles[fileIndex].rows) {
        const int line = row.match.line;
        if (line >= 0 && line < lines.count() && lines.at(line) == row.match.lineText) {
            changed = changed || row.edited;
            row.edited = false;
            continue;
        }
        if (byText.isEmpty())
            for (int i = 0; i < lines.count(); ++i)
                byText[lines.at(i)].append(i);
        const QList<int> candidates = byText.value(row.match.lineText);
        if (candidates.isEmpty()) {
            row.edited = true;
        } else {
            row.match.line = *std::min_element(candidates.begin(), candidates.end(),
                                               [line](int a, int b) { return std::abs(a - line) < std::abs(b - line); });
            row.edited = false;
        }
        changed = true;
    }
    if (changed)
        Q_EMIT FileChanged(fileIndex, 0);
}

void TMatchTracker::Follow(int fileIndex, int first, int removed, int added)
{
    const TScriptLines& lines = FLinks[fileIndex].document->Script();
    const int delta = added - removed;
    // A keystroke costs the rows it moves: none for a line typed on without matches.
    int firstChanged = -1;
    QList<TRow>& rows = FFiles[fileIndex].rows;
    for (int r = 0; r < rows.size(); ++r) {
        TRow& row = rows[r];
        TTextMatch& match = row.match;
        if (match.line < first || (match.line >= first + removed && delta == 0))
            continue;
        if (firstChanged < 0)
            firstChanged = r;
        if (match.line >= first + removed) {
            match.line += delta;
            continue;
        }
        if (row.edited) {
            // It stays near where its line was; it is whole again when its line comes back.
            match.line = std::max(first, std::min(match.line, first + added - 1));
            if (match.line < lines.count() && lines.at(match.line) == match.lineText)
                row.edited = false;
            continue;
        }
        const QString old = match.lineText;
        const int end = match.column + match.length;
        // Its own line, changed before or after the match: compare old and new from both ends.
        int placed = -1;
        int column = match.column;
        if (added > 0 && (match.line == first || removed == added)) {
            const int candidate = removed == added ? match.line : first;
            const QString& now = lines.at(candidate);
            const qsizetype prefix = CommonPrefix(old, now);
            const qsizetype suffix = CommonSuffix(old, now, prefix);
            if (end <= prefix) {
                placed = candidate;
            } else if (match.column >= old.size() - suffix && removed == added) {
                placed = candidate;
                column = int(match.column + now.size() - old.size());
            }
        }
        if (placed < 0 && added > 0 && match.line == first + removed - 1) {
            // The last line of the range: a break typed before the match moved it down.
            const QString& now = lines.at(first + added - 1);
            const qsizetype suffix = CommonSuffix(old, now, 0);
            if (match.column >= old.size() - suffix) {
                placed = first + added - 1;
                column = int(match.column + now.size() - old.size());
            }
        }
        if (placed < 0) {
            // A line rewritten as a whole (a block put back): found again by its text.
            const int found = FindLine(lines, first, first + added, old, match.line);
            if (found >= 0)
                placed = found;
        }
        if (placed < 0) {
            row.edited = true;
            match.line = std::max(first, std::min(match.line, first + added - 1));
            continue;
        }
        match.line = placed;
        match.column = column;
        match.lineText = lines.at(placed);
    }
    if (firstChanged >= 0)
        Q_EMIT FileChanged(fileIndex, firstChanged);
}
