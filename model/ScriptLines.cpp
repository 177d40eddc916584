#include "model/ScriptLines.h"

#include "model/ScriptText.h"

#include <QStringEncoder>

#include <algorithm>

TScriptLines::Line::Line(QString t, Binding b)
    : text(std::move(t)), binding(b), header(IsSectionHeader(text))
{
}

namespace {

// Calls add(line) for every line of the text: breaks at CR LF, CR and LF; a final break makes no
// empty line.
template <typename Add>
void splitLines(const QString& text, Add add)
{
    const qsizetype n = text.size();
    const QChar* data = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            add(QString(data + start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && data[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        add(QString(data + start, n - start));
}

} // namespace

QStringList TScriptLines::splitText(const QString& text)
{
    QStringList lines;
    splitLines(text, [&lines](QString line) { lines.append(std::move(line)); });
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
        result += QLatin1String("\r\n");
    }
    return result;
}

QByteArray TScriptLines::toUtf8() const
{
    qsizetype chars = 0;
    for (const Line& l : FLines)
        chars += l.text.size() + 2;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray result(encoder.requiredSpace(chars), Qt::Uninitialized);
    char* out = result.data();
    for (const Line& l : FLines) {
        out = encoder.appendToBuffer(out, l.text);
        *out++ = '\r';
        *out++ = '\n';
    }
    result.truncate(out - result.constData());
    return result;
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
    FLines.clear();
    splitLines(text, [this](QString line) { FLines.emplace_back(std::move(line)); });
    restructured();
}

void TScriptLines::clear()
{
    FLines.clear();
    restructured();
}

void TScriptLines::append(const QString& line)
{
    FLines.emplace_back(line);
    restructured();
}

void TScriptLines::insert(int index, const QString& line)
{
    Q_ASSERT(index >= 0 && index <= count());
    FLines.insert(FLines.begin() + index, Line(line));
    restructured();
}

void TScriptLines::removeAt(int index)
{
    Q_ASSERT(index >= 0 && index < count());
    FLines.erase(FLines.begin() + index);
    restructured();
}

void TScriptLines::insertLines(int index, const QStringList& lines)
{
    Q_ASSERT(index >= 0 && index <= count());
    if (lines.isEmpty())
        return;
    std::vector<Line> added;
    added.reserve(size_t(lines.size()));
    for (const QString& l : lines)
        added.emplace_back(l);
    FLines.insert(FLines.begin() + index, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    restructured();
}

void TScriptLines::removeLines(QList<int> indexes)
{
    if (indexes.isEmpty())
        return;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<Line> kept;
    kept.reserve(FLines.size() - size_t(indexes.size()));
    qsizetype next = 0;
    for (int i = 0; i < count(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        kept.push_back(std::move(FLines[size_t(i)]));
    }
    FLines = std::move(kept);
    restructured();
}

void TScriptLines::replace(int index, const QString& line)
{
    Q_ASSERT(index >= 0 && index < count());
    Line& l = FLines[size_t(index)];
    l.text = line;
    const bool header = IsSectionHeader(line);
    if (header != l.header) {
        l.header = header;
        FHeaderIndexesValid = false;
    }
    textChanged();
}

void TScriptLines::exchange(int a, int b)
{
    Q_ASSERT(a >= 0 && a < count() && b >= 0 && b < count());
    std::swap(FLines[size_t(a)], FLines[size_t(b)]);
    restructured();
}

void TScriptLines::bind(int index, Binding binding)
{
    Q_ASSERT(index >= 0 && index < count());
    FLines[size_t(index)].binding = binding;
    changed();
}

int TScriptLines::removeBound(const QSet<Binding>& bindings)
{
    if (bindings.isEmpty())
        return 0;
    const auto oldSize = FLines.size();
    std::erase_if(FLines, [&](const Line& l) { return l.binding != 0 && bindings.contains(l.binding); });
    const int removed = int(oldSize - FLines.size());
    if (removed > 0)
        restructured();
    return removed;
}

int TScriptLines::indexOfBinding(Binding binding, int hint) const
{
    if (binding == 0)
        return -1;
    const int n = count();
    if (hint < 0 || hint >= n)
        hint = 0;
    // Bindings are unique per entry, so the nearest match is the first one.
    for (int d = 0; hint - d >= 0 || hint + d < n; ++d) {
        if (hint - d >= 0 && FLines[size_t(hint - d)].binding == binding)
            return hint - d;
        if (d > 0 && hint + d < n && FLines[size_t(hint + d)].binding == binding)
            return hint + d;
    }
    return -1;
}

void TScriptLines::endUpdate()
{
    Q_ASSERT(FUpdateDepth > 0);
    if (FUpdateDepth > 0 && --FUpdateDepth == 0 && FPendingChange) {
        FPendingChange = false;
        changed();
    }
}

void TScriptLines::restructured()
{
    FHeaderIndexesValid = false;
    textChanged();
}

void TScriptLines::textChanged()
{
    ++FTextRevision;
    changed();
}

const std::vector<int>& TScriptLines::headerIndexes() const
{
    if (!FHeaderIndexesValid) {
        FHeaderIndexes.clear();
        for (int i = 0; i < count(); ++i)
            if (FLines[size_t(i)].header)
                FHeaderIndexes.push_back(i);
        FHeaderIndexesValid = true;
    }
    return FHeaderIndexes;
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
