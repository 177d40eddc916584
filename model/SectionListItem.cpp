#include "model/SectionListItem.h"

#include "model/ScriptLines.h"
#include "model/ScriptText.h"
#include "platform/CorvaneError.h"

#include <atomic>
#include <unordered_map>

namespace {

const char* const kParameterNames[ParameterNameCount] = {
    "Source", "DestDir", "Flags", "MinVersion", "OnlyBelowVersion",
    "BeforeInstall", "AfterInstall", "Check", "Components", "Tasks",
    "Languages", "Name", "MessagesFile", "LicenseFile", "InnoBeforeFile",
    "InnoAfterFile", "Description", "ExtraDiskSpaceRequired", "Types", "GroupDescription",
    "Parameters", "WorkingDir", "IconFilename", "IconIndex", "Comment",
    "HotKey", "Filename", "Section", "Key", "String",
    "Attrib", "Root", "SubKey", "ValueType", "ValueName",
    "ValueData", "Permissions", "Type", "StatusMsg", "RunOnceId",
    "Verb", "Encryption", "DestName", "InfoBeforeFile", "InfoAfterFile",
};

std::atomic<quint64> gNextItemId{1};

const QList<QString>& parameterNameStrings()
{
    static const QList<QString> names = [] {
        QList<QString> result;
        for (const char* name : kParameterNames)
            result.append(QString::fromLatin1(name));
        return result;
    }();
    return names;
}

// Names spelled as in the table share one string, so that loading a large list does not
// allocate a copy of "Source" for every entry.
QString internName(QStringView name)
{
    for (const QString& known : parameterNameStrings())
        if (known.size() == name.size() && known == name)
            return known;
    return name.toString();
}

// Pairs stored by the rule of TInnoSectionListItem::StoreValue while a line is parsed. Once a
// line has more than a few pairs, names are found through a hash instead of a scan, so a line of
// many names parses in linear time. The hash folds letter case as QString's case-insensitive
// comparison does, and equality is that comparison, so the same pair is found as by a scan.
class ParsedPairs {
public:
    void store(QString name, QString value)
    {
        const qsizetype i = indexOf(name);
        if (value.isEmpty()) {
            if (i >= 0)
                remove(i);
        } else if (i >= 0) {
            FPairs[size_t(i)] = {std::move(name), std::move(value)};
        } else {
            if (FIndexed)
                FIndex.emplace(name, FPairs.size());
            FPairs.emplace_back(std::move(name), std::move(value));
        }
    }

    // The pairs in order, without the removed ones.
    std::vector<std::pair<QString, QString>> take()
    {
        std::erase_if(FPairs, [](const auto& pair) { return pair.second.isEmpty(); });
        return std::move(FPairs);
    }

private:
    static constexpr size_t kScanLimit = 16;

    static bool sameName(const QString& a, const QString& b)
    {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    }
    struct NameHash {
        size_t operator()(const QString& name) const noexcept
        {
            // Surrogates count alike: a character outside the BMP folds to one outside it.
            size_t h = size_t(name.size());
            for (QChar c : name)
                h = h * 31 + (c.isSurrogate() ? 0xD800u : c.toCaseFolded().unicode());
            return h;
        }
    };
    struct NameEqual {
        bool operator()(const QString& a, const QString& b) const { return sameName(a, b); }
    };

    qsizetype indexOf(const QString& name)
    {
        if (!FIndexed && FPairs.size() > kScanLimit) {
            for (size_t i = 0; i < FPairs.size(); ++i)
                if (!FPairs[i].second.isEmpty())
                    FIndex.emplace(FPairs[i].first, i);
            FIndexed = true;
        }
        if (FIndexed) {
            const auto found = FIndex.find(name);
            return found == FIndex.end() ? -1 : qsizetype(found->second);
        }
        for (size_t i = 0; i < FPairs.size(); ++i)
            if (!FPairs[i].second.isEmpty() && sameName(FPairs[i].first, name))
                return qsizetype(i);
        return -1;
    }

    // A removed pair keeps its slot with an empty value (no stored value is empty) until take().
    void remove(qsizetype i)
    {
        if (FIndexed)
            FIndex.erase(FPairs[size_t(i)].first);
        FPairs[size_t(i)] = {};
    }

    std::vector<std::pair<QString, QString>> FPairs;
    std::unordered_map<QString, size_t, NameHash, NameEqual> FIndex;
    bool FIndexed = false;
};

} // namespace

QString ParameterNames(int index)
{
    Q_ASSERT(index >= 1 && index <= ParameterNameCount);
    if (index < 1 || index > ParameterNameCount)
        return {};
    return parameterNameStrings()[index - 1];
}

bool UnquotedView(QStringView text, QStringView& view)
{
    view = text;
    if (view.startsWith(QLatin1Char('"')))
        view = view.sliced(1);
    if (view.endsWith(QLatin1Char('"')))
        view.chop(1);
    // Most values hold no quote at all: one scan for a quote settles them.
    for (qsizetype at = view.indexOf(QLatin1Char('"')); at >= 0; at = view.indexOf(QLatin1Char('"'), at + 2))
        if (at + 1 < view.size() && view[at + 1] == QLatin1Char('"'))
            return false;
    return true;
}

QString UnquoteValue(const QString& text)
{
    QStringView v;
    if (UnquotedView(text, v))
        return v.size() == text.size() ? text : v.toString();
    // One pass: QString::replace moves the tail for each match, which is quadratic on long runs.
    QString result;
    result.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        result += v[i];
        if (v[i] == QLatin1Char('"') && i + 1 < v.size() && v[i + 1] == QLatin1Char('"'))
            ++i;
    }
    return result;
}

namespace {

// The pieces between delimiters, as views of the text; a delimiter at the very end gives no
// empty last piece.
QList<QStringView> delimitedPieces(QStringView text, QChar d)
{
    QList<QStringView> pieces;
    if (text.isEmpty())
        return pieces;
    pieces = text.split(d);
    if (text.endsWith(d))
        pieces.removeLast();
    return pieces;
}

} // namespace

void SplitDelimited(const QString& text, QStringList& list, QChar delimiter)
{
    list.clear();
    for (QStringView piece : delimitedPieces(text, delimiter))
        list.append(piece.toString());
}

QString JoinDelimited(QStringList& list, QChar delimiter)
{
    list.removeIf([](const QString& s) { return TrimText(s).isEmpty(); });
    return list.join(delimiter);
}

// ---------------------------------------------------------------------------------------------

TInnoSectionListItem::TInnoSectionListItem()
    : FId(gNextItemId.fetch_add(1, std::memory_order_relaxed))
{
}

TInnoSectionListItem::~TInnoSectionListItem() = default;

QString TInnoSectionListItem::AsText() const
{
    EnsureParsed();
    qsizetype size = 0;
    for (const auto& [name, value] : FValues)
        size += name.size() + value.size() + 4;
    QString result;
    result.reserve(size);
    for (const auto& [name, value] : FValues) {
        const QStringView v = TrimView(value);
        if (v.isEmpty())
            continue;
        result += TrimView(name);
        result += QStringView(u": ");
        result += v;
        result += QStringView(u"; ");
    }
    return result;
}

void TInnoSectionListItem::SetAsText(const QString& text)
{
    FValues.clear();
    FPendingText = text;
    FParsed = false;
}

namespace {

// Calls visit(name, value), both trimmed, for each "name: value" piece of an entry line in order:
// pieces end at a semicolon outside double quotes, or at a line break.
template <typename Visit>
void forEachPiece(QStringView line, Visit visit)
{
    const auto piece = [&visit](QStringView text) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        visit(TrimView(colon < 0 ? text : text.first(colon)),
              colon < 0 ? QStringView() : TrimView(text.sliced(colon + 1)));
    };
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if ((c == QLatin1Char(';') && !inQuotes) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            piece(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    piece(line.sliced(start));
}

} // namespace

QString ParameterInLine(const QString& line, const QString& name)
{
    // The last piece of the name decides, as when the line is parsed: a later value replaces an
    // earlier one, and an empty one removes it.
    QStringView found;
    forEachPiece(line, [&](QStringView n, QStringView v) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            found = v;
    });
    QStringView v;
    return UnquotedView(found, v) ? v.toString() : UnquoteValue(found.toString());
}

void TInnoSectionListItem::EnsureParsed() const
{
    if (FParsed)
        return;
    FParsed = true;
    const QString text = std::move(FPendingText);
    FPendingText = QString();
    ParsedPairs pairs;
    forEachPiece(text, [&pairs](QStringView name, QStringView value) {
        pairs.store(internName(name), value.toString());
    });
    FValues = pairs.take();
}

int TInnoSectionListItem::ParameterCount() const
{
    EnsureParsed();
    return int(FValues.size());
}

const QString& TInnoSectionListItem::ParameterNameAt(int i) const
{
    EnsureParsed();
    return FValues[size_t(i)].first;
}

const QString& TInnoSectionListItem::StoredValueAt(int i) const
{
    EnsureParsed();
    return FValues[size_t(i)].second;
}

int TInnoSectionListItem::IndexOfValue(const QString& name) const
{
    EnsureParsed();
    for (size_t i = 0; i < FValues.size(); ++i) {
        const QString& n = FValues[i].first;
        if (n.size() == name.size() && n.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void TInnoSectionListItem::StoreValue(const QString& name, const QString& value)
{
    StoreParsed(name, value);
}

void TInnoSectionListItem::StoreParsed(QString name, QString value) const
{
    const int i = IndexOfValue(name);
    if (value.isEmpty()) {
        if (i >= 0)
            FValues.erase(FValues.begin() + i);
    } else if (i >= 0) {
        FValues[size_t(i)] = {std::move(name), std::move(value)};
    } else {
        FValues.emplace_back(std::move(name), std::move(value));
    }
}

QString TInnoSectionListItem::StoredValue(const QString& name) const
{
    const int i = IndexOfValue(name);
    return i < 0 ? QString() : FValues[size_t(i)].second;
}

QString TInnoSectionListItem::GetParameter(const QString& name) const
{
    const int i = IndexOfValue(name);
    return i < 0 ? QString() : UnquoteValue(FValues[size_t(i)].second);
}

bool HoldsLineBreak(QStringView text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString LineBreakRefusal(const QString& what)
{
    return QStringLiteral("%1 holds a line break. An entry is one line of the script, so its values cannot hold one: "
                          "remove the line break.")
        .arg(what);
}

QString ShownWithBreaks(QString text)
{
    return text.replace(QLatin1String("\r\n"), QStringLiteral("\u21B5"))
        .replace(QLatin1Char('\r'), QChar(0x21B5))
        .replace(QLatin1Char('\n'), QChar(0x21B5));
}

QString LeftOutForLineBreak(const QString& what)
{
    return QStringLiteral("%1 was left out: it holds a line break, which no entry line can hold.").arg(what);
}

void TInnoSectionListItem::SetParameter(const QString& name, const QString& value)
{
    if (HoldsLineBreak(value))
        throw ECorvaneError(LineBreakRefusal(QStringLiteral("The %1 value").arg(name)));
    QString v = value;
    const bool hasQuote = v.contains(QLatin1Char('"'));
    if (hasQuote)
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (hasQuote || v.contains(QLatin1Char(';')) || v.contains(QLatin1Char(' ')))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    // A value equal to the one the line holds, however it is quoted there, changes nothing.
    const int i = IndexOfValue(name);
    if (i >= 0 && UnquoteValue(FValues[size_t(i)].second) == value)
        return;
    if ((i < 0 ? QString() : FValues[size_t(i)].second) != v) {
        StoreValue(name, v);
        NotifyChange();
    }
}

QString TInnoSectionListItem::GetIndexedParameter(int index) const
{
    return GetParameter(ParameterNames(index));
}

void TInnoSectionListItem::SetIndexedParameter(int index, const QString& value)
{
    SetParameter(ParameterNames(index), value);
}

void TInnoSectionListItem::EndUpdate()
{
    FUpdating = false;
    NotifyChange();
}

void TInnoSectionListItem::NotifyChange()
{
    if (!FUpdating && FOnChange)
        FOnChange(this);
}

// ---------------------------------------------------------------------------------------------

namespace {

QChar delimiterChar(const QString& delimiter)
{
    return delimiter.isEmpty() ? QLatin1Char(' ') : delimiter[0];
}

// JoinDelimited over views: blank pieces are dropped, the rest joined in order.
QString joinNonBlank(const QList<QStringView>& pieces, QChar d, qsizetype skip = -1)
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size() + 1;
    QString joined;
    joined.reserve(size);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i == skip || TrimView(pieces[i]).isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += d;
        joined += pieces[i];
    }
    return joined;
}

qsizetype indexOfWord(const QList<QStringView>& pieces, QStringView word)
{
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (pieces[i].compare(word, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

bool TInnoCommonSectionItem::HasDelimitedProperty(const QString& name, const QString& value, const QString& delimiter) const
{
    const QString current = GetParameter(name);
    return indexOfWord(delimitedPieces(current, delimiterChar(delimiter)), value) >= 0;
}

void TInnoCommonSectionItem::StoreJoined(const QString& name, const QString& joined)
{
    if (joined != StoredValue(name)) {
        StoreValue(name, joined);
        NotifyChange();
    }
}

void TInnoCommonSectionItem::AddDelimitedProperty(const QString& name, const QString& value, const QString& delimiter,
                                                  WordListMemo* memo)
{
    const QString current = GetParameter(name);
    if (memo && memo->valid && memo->before == current) {
        if (!memo->unchanged)
            StoreJoined(name, memo->after);
        return;
    }
    const QChar d = delimiterChar(delimiter);
    QList<QStringView> pieces = delimitedPieces(current, d);
    const bool present = indexOfWord(pieces, value) >= 0;
    QString joined;
    if (!present) {
        pieces.append(value);
        joined = joinNonBlank(pieces, d);
    }
    if (memo)
        *memo = {true, current, joined, present};
    if (!present)
        StoreJoined(name, joined);
}

void TInnoCommonSectionItem::RemoveDelimitedProperty(const QString& name, const QString& value, const QString& delimiter,
                                                     WordListMemo* memo)
{
    const QString current = GetParameter(name);
    if (memo && memo->valid && memo->before == current) {
        StoreJoined(name, memo->after);
        return;
    }
    const QChar d = delimiterChar(delimiter);
    const QList<QStringView> pieces = delimitedPieces(current, d);
    const QString joined = joinNonBlank(pieces, d, indexOfWord(pieces, value));
    if (memo)
        *memo = {true, current, joined, false};
    StoreJoined(name, joined);
}
