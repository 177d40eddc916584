#include "model/ScriptLines.h"

#include "model/ScriptText.h"
#include "platform/TextFileCodec.h"

#include <QStringEncoder>

#include <algorithm>

QLatin1String LineBreakText(TLineBreak brk)
{
    switch (brk) {
    case TLineBreak::CrLf: return QLatin1String("\r\n");
    case TLineBreak::Lf: return QLatin1String("\n");
    case TLineBreak::Cr: return QLatin1String("\r");
    case TLineBreak::None: break;
    }
    return QLatin1String("");
}

TLineBreak LineBreakOf(const QString& text)
{
    if (text == QLatin1String("\n"))
        return TLineBreak::Lf;
    if (text == QLatin1String("\r"))
        return TLineBreak::Cr;
    return TLineBreak::CrLf;
}

TScriptLines::Line::Line(QString t, TLineBreak b, Binding binding)
    : text(std::move(t)), binding(binding), brk(b), header(IsSectionHeader(text))
{
}

namespace {

// Calls add(line, break) for every line of the text: breaks at CR LF, CR and LF; a final break
// makes no empty line, and a last line without a break gets None.
template <typename Add>
void forEachLine(const QString& text, Add add)
{
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('\n')) {
            add(QString(data + start, i - start), TLineBreak::Lf);
            start = i + 1;
        } else if (c == QLatin1Char('\r')) {
            const bool crlf = i + 1 < n && data[i + 1] == QLatin1Char('\n');
            add(QString(data + start, i - start), crlf ? TLineBreak::CrLf : TLineBreak::Cr);
            if (crlf)
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        add(QString(data + start, n - start), TLineBreak::None);
}

} // namespace

TScriptLineList TScriptLines::splitLines(const QString& text)
{
    TScriptLineList lines;
    forEachLine(text, [&lines](QString line, TLineBreak brk) { lines.append({std::move(line), brk}); });
    return lines;
}

QStringList TScriptLines::splitText(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&lines](QString line, TLineBreak) { lines.append(std::move(line)); });
    return lines;
}

QString TScriptLines::text() const
{
    qsizetype size = 0;
    for (const Line& l : FLines)
        size += l.text.size() + 2;
    QString result;
    result.reserve(size);
    for (const Line& l : FLines) {
        result += l.text;
        result += LineBreakText(l.brk);
    }
    return result;
}

QByteArray TScriptLines::toUtf8() const
{
    return platform::EncodeEditorUtf8(text());
}

QStringList TScriptLines::toStringList() const
{
    QStringList result;
    result.reserve(qsizetype(FLines.size()));
    for (const Line& l : FLines)
        result.append(l.text);
    return result;
}

void TScriptLines::setText(const QString& text)
{
    // Split straight into the line list: a large script is not held twice on the way.
    const int removed = count();
    FLines.clear();
    size_t counts[3] = {0, 0, 0};
    forEachLine(text, [this, &counts](QString line, TLineBreak brk) {
        if (brk != TLineBreak::None)
            ++counts[size_t(brk)];
        FLines.emplace_back(std::move(line), brk);
    });
    // The break most of the text uses; CR LF on a tie or when there is none.
    FDefaultBreak = TLineBreak::CrLf;
    if (counts[size_t(TLineBreak::Lf)] > counts[size_t(FDefaultBreak)])
        FDefaultBreak = TLineBreak::Lf;
    if (counts[size_t(TLineBreak::Cr)] > counts[size_t(FDefaultBreak)])
        FDefaultBreak = TLineBreak::Cr;
    rebuildHeaderIndexes();
    contentsChanged(0, removed, count());
}

void TScriptLines::clear()
{
    setText(QString());
}

void TScriptLines::replaceLines(int first, int removed, const QStringList& lines)
{
    TScriptLineList withBreaks;
    withBreaks.reserve(lines.size());
    for (const QString& l : lines)
        withBreaks.append({l, FDefaultBreak});
    // A text that ends without a break keeps ending so when lines are put at its end.
    if (!withBreaks.isEmpty() && first + removed == count() && !FLines.empty() && FLines.back().brk == TLineBreak::None)
        withBreaks.last().brk = TLineBreak::None;
    replaceLines(first, removed, withBreaks);
}

void TScriptLines::replaceLines(int first, int removed, const TScriptLineList& lines)
{
    Q_ASSERT(first >= 0 && removed >= 0 && first + removed <= count());
    first = std::clamp(first, 0, count());
    removed = std::clamp(removed, 0, count() - first);
    const int added = int(lines.size());
    if (removed == 0 && added == 0)
        return;

    // An entry whose run of lines the change cuts into is no longer what its lines say: it loses
    // its binding (the lists read it again), so an edit of it cannot leave half a run behind.
    QSet<Binding> touched;
    bool headersChanged = false;
    for (int i = first; i < first + removed; ++i) {
        if (FLines[size_t(i)].binding != 0)
            touched.insert(FLines[size_t(i)].binding);
        headersChanged = headersChanged || FLines[size_t(i)].header;
    }
    if (removed == 0 && first > 0 && first < count() && FLines[size_t(first)].binding != 0
        && FLines[size_t(first - 1)].binding == FLines[size_t(first)].binding)
        touched.insert(FLines[size_t(first)].binding);

    const int kept = std::min(removed, added);
    for (int i = 0; i < kept; ++i)
        FLines[size_t(first + i)] = Line(lines[i].text, lines[i].brk);
    if (removed > added) {
        FLines.erase(FLines.begin() + first + added, FLines.begin() + first + removed);
    } else if (added > removed) {
        std::vector<Line> extra;
        extra.reserve(size_t(added - removed));
        for (int i = kept; i < added; ++i)
            extra.emplace_back(lines[i].text, lines[i].brk);
        FLines.insert(FLines.begin() + first + kept, std::make_move_iterator(extra.begin()),
                      std::make_move_iterator(extra.end()));
    }

    // What the change did, as a window of new lines [lo, hi) that replaced oldCount old ones; the
    // window grows when a line beside it has to change too.
    int lo = first;
    int hi = first + added;
    int oldCount = removed;
    const auto takeLineBefore = [&] { --lo; ++oldCount; };

    // Only the last line may end without a break; one that no longer is last takes the default.
    for (int i = lo; i < hi && i + 1 < count(); ++i)
        if (FLines[size_t(i)].brk == TLineBreak::None)
            FLines[size_t(i)].brk = FDefaultBreak;
    if (lo > 0 && added > 0 && FLines[size_t(lo - 1)].brk == TLineBreak::None) {
        FLines[size_t(lo - 1)].brk = FDefaultBreak;
        takeLineBefore();
    }
    // A line ending in a lone CR before an empty line ending in LF is the bytes of one CR LF
    // break: they become that one line, so that the document counts lines as every reader of
    // the bytes (an editor, a re-read) does.
    for (int k = std::max(lo - 1, 0); k < hi && k + 1 < count();) {
        Line& upper = FLines[size_t(k)];
        const Line& lower = FLines[size_t(k + 1)];
        if (upper.brk != TLineBreak::Cr || !lower.text.isEmpty() || lower.brk != TLineBreak::Lf) {
            ++k;
            continue;
        }
        if (k < lo)
            takeLineBefore();
        if (k + 1 >= hi) { // the empty line was an old one after the window
            ++oldCount;
            ++hi;
            if (lower.binding != 0)
                touched.insert(lower.binding);
        }
        upper.brk = TLineBreak::CrLf;
        FLines.erase(FLines.begin() + k + 1);
        --hi;
    }

    for (int upper = lo - 1; upper < hi; ++upper)
        unbindJoinedPair(upper);
    for (int i = lo; i < hi && !headersChanged; ++i)
        headersChanged = FLines[size_t(i)].header;
    // A header put in or taken out moves the lines below it, up to the next header, into
    // another section: they are no longer the entries of the list that read them.
    if (headersChanged)
        for (int i = hi; i < count() && !FLines[size_t(i)].header; ++i)
            FLines[size_t(i)].binding = 0;
    if (!touched.isEmpty()) {
        // Runs are contiguous, so what is left of them lies next to the range.
        for (int i = lo - 1; i >= 0 && touched.contains(FLines[size_t(i)].binding); --i)
            FLines[size_t(i)].binding = 0;
        for (int i = hi; i < count() && touched.contains(FLines[size_t(i)].binding); ++i)
            FLines[size_t(i)].binding = 0;
    }

    // Header indexes: drop those of the replaced lines, shift the later ones, add the new ones.
    auto from = std::lower_bound(FHeaderIndexes.begin(), FHeaderIndexes.end(), lo);
    auto to = std::lower_bound(from, FHeaderIndexes.end(), lo + oldCount);
    from = FHeaderIndexes.erase(from, to);
    for (auto it = from; it != FHeaderIndexes.end(); ++it)
        *it += (hi - lo) - oldCount;
    std::vector<int> newHeaders;
    for (int i = lo; i < hi; ++i)
        if (FLines[size_t(i)].header)
            newHeaders.push_back(i);
    FHeaderIndexes.insert(from, newHeaders.begin(), newHeaders.end());

    contentsChanged(lo, oldCount, hi - lo);
}

void TScriptLines::rewriteRun(int first, int count, const QString& line)
{
    Q_ASSERT(first >= 0 && count >= 1 && first + count <= this->count());
    const Binding binding = FLines[size_t(first)].binding;
    const TLineBreak brk = FLines[size_t(first + count - 1)].brk;
    Line& l = FLines[size_t(first)];
    if (count == 1 && !l.header && !line.isEmpty() && !IsSectionHeader(line) && !IsSpanningLine(line)) {
        // In place: the common edit of one entry shifts nothing.
        l.text = line;
        contentsChanged(first, 1, 1);
        return;
    }
    beginUpdate();
    replaceLines(first, count, TScriptLineList{{line, brk}});
    bind(first, binding);
    endUpdate();
}

void TScriptLines::removeLines(QList<int> indexes)
{
    if (indexes.isEmpty())
        return;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    beginUpdate();
    // Runs of adjacent lines, last run first, so the indexes of the earlier ones stay valid.
    qsizetype runEnd = indexes.size();
    while (runEnd > 0) {
        qsizetype runStart = runEnd - 1;
        while (runStart > 0 && indexes[runStart - 1] == indexes[runStart] - 1)
            --runStart;
        replaceLines(indexes[runStart], int(runEnd - runStart), TScriptLineList{});
        runEnd = runStart;
    }
    endUpdate();
}

void TScriptLines::exchangeRuns(int a, int aCount, int b, int bCount)
{
    Q_ASSERT(a >= 0 && aCount > 0 && a + aCount <= b && bCount > 0 && b + bCount <= count());
    const int end = b + bCount;
    const TLineBreak lastBreak = FLines[size_t(end - 1)].brk;
    // A B-run, the lines between, the A-run: two rotations.
    auto base = FLines.begin();
    std::rotate(base + a, base + a + aCount, base + end);      // middle, B, A
    std::rotate(base + a, base + a + (b - a - aCount), base + a + (b - a - aCount) + bCount); // B, middle, A
    if (lastBreak == TLineBreak::None) {
        // The text still ends without a break, on whichever line is last now.
        for (int i = a; i < end; ++i)
            if (FLines[size_t(i)].brk == TLineBreak::None)
                FLines[size_t(i)].brk = FLines[size_t(end - 1)].brk;
        FLines[size_t(end - 1)].brk = TLineBreak::None;
    }
    for (const int upper : {a - 1, a + bCount - 1, end - aCount - 1, end - 1})
        unbindJoinedPair(upper);
    rebuildHeaderIndexes();
    contentsChanged(a, end - a, end - a);
}

void TScriptLines::exchange(int a, int b)
{
    if (a != b)
        a < b ? exchangeRuns(a, 1, b, 1) : exchangeRuns(b, 1, a, 1);
}

void TScriptLines::unbindJoinedPair(int upper)
{
    // A line ending in " \\" joins the next one: runs that now join other lines are no longer
    // what their lines say.
    const int lower = upper + 1;
    if (upper < 0 || lower >= count() || !IsSpanningLine(FLines[size_t(upper)].text))
        return;
    if (FLines[size_t(upper)].binding == FLines[size_t(lower)].binding)
        return;
    unbindRunAt(upper);
    unbindRunAt(lower);
}

void TScriptLines::unbindRunAt(int index)
{
    const Binding b = FLines[size_t(index)].binding;
    if (b == 0)
        return;
    int i = index;
    while (i > 0 && FLines[size_t(i - 1)].binding == b)
        --i;
    for (; i < count() && FLines[size_t(i)].binding == b; ++i)
        FLines[size_t(i)].binding = 0;
}

void TScriptLines::bind(int index, Binding binding)
{
    bindRun(index, 1, binding);
}

void TScriptLines::bindRun(int first, int count, Binding binding)
{
    Q_ASSERT(first >= 0 && count >= 0 && first + count <= this->count());
    // A binding is what a reader learned of the lines, not a change of the text: nothing to tell.
    for (int i = first; i < first + count; ++i)
        FLines[size_t(i)].binding = binding;
}

int TScriptLines::removeBound(const QSet<Binding>& bindings)
{
    if (bindings.isEmpty())
        return 0;
    QList<int> indexes;
    for (int i = 0; i < count(); ++i) {
        const Binding b = FLines[size_t(i)].binding;
        if (b != 0 && bindings.contains(b))
            indexes.append(i);
    }
    removeLines(indexes);
    return int(indexes.size());
}

int TScriptLines::indexOfBinding(Binding binding, int hint) const
{
    if (binding == 0)
        return -1;
    const int n = count();
    if (hint < 0 || hint >= n)
        hint = 0;
    // Bindings are unique per entry and a run is contiguous: the nearest match is in the run;
    // walk back to its first line.
    int found = -1;
    for (int d = 0; hint - d >= 0 || hint + d < n; ++d) {
        if (hint - d >= 0 && FLines[size_t(hint - d)].binding == binding) {
            found = hint - d;
            break;
        }
        if (d > 0 && hint + d < n && FLines[size_t(hint + d)].binding == binding) {
            found = hint + d;
            break;
        }
    }
    while (found > 0 && FLines[size_t(found - 1)].binding == binding)
        --found;
    return found;
}

int TScriptLines::runLength(int first) const
{
    const Binding b = FLines[size_t(first)].binding;
    int n = 1;
    if (b == 0)
        return n;
    while (first + n < count() && FLines[size_t(first + n)].binding == b)
        ++n;
    return n;
}

void TScriptLines::beginUpdate()
{
    if (FUpdateDepth++ == 0 && FOnBatch)
        FOnBatch(true);
}

void TScriptLines::endUpdate()
{
    Q_ASSERT(FUpdateDepth > 0);
    if (FUpdateDepth <= 0 || --FUpdateDepth > 0)
        return;
    if (FPendingChange) {
        FPendingChange = false;
        changed();
    }
    if (FOnBatch)
        FOnBatch(false);
}

const std::vector<int>& TScriptLines::headerIndexes() const
{
    return FHeaderIndexes;
}

void TScriptLines::rebuildHeaderIndexes()
{
    FHeaderIndexes.clear();
    for (int i = 0; i < count(); ++i)
        if (FLines[size_t(i)].header)
            FHeaderIndexes.push_back(i);
}

void TScriptLines::contentsChanged(int first, int removed, int added)
{
    ++FTextRevision;
    if (FOnContentsChange)
        FOnContentsChange(first, removed, added);
    changed();
}

void TScriptLines::changed()
{
    if (FUpdateDepth > 0) {
        FPendingChange = true;
        return;
    }
    if (FOnChange)
        FOnChange();
}
