#include "model/SectionListItem.h"

#include "model/ScriptLines.h"
#include "model/ScriptText.h"

#include <atomic>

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

} // namespace

QString ParameterNames(int index)
{
    Q_ASSERT(index >= 1 && index <= ParameterNameCount);
    if (index < 1 || index > ParameterNameCount)
        return {};
    return parameterNameStrings()[index - 1];
}

QString UnquoteValue(const QString& text)
{
    QString v = text;
    if (v.startsWith(QLatin1Char('"')))
        v.remove(0, 1);
    if (v.endsWith(QLatin1Char('"')))
        v.chop(1);
    return v.replace(QLatin1String("\"\""), QLatin1String("\""));
}

void SplitDelimited(const QString& text, QStringList& list, QChar delimiter)
{
    list.clear();
    if (text.isEmpty())
        return;
    list = text.split(delimiter);
    if (text.endsWith(delimiter))
        list.removeLast();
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

void TInnoSectionListItem::EnsureParsed() const
{
    if (FParsed)
        return;
    FParsed = true;
    const QString text = std::move(FPendingText);
    FPendingText = QString();
    const auto storePiece = [this](QStringView piece) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        const QStringView name = TrimView(colon < 0 ? piece : piece.first(colon));
        const QStringView value = colon < 0 ? QStringView() : TrimView(piece.sliced(colon + 1));
        StoreParsed(internName(name), value.toString());
    };
    bool inQuotes = false;
    qsizetype start = 0;
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar c = view[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if ((c == QLatin1Char(';') && !inQuotes) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            storePiece(view.sliced(start, i - start));
            start = i + 1;
        }
    }
    storePiece(view.sliced(start));
}

int TInnoSectionListItem::ParameterCount() const
{
    EnsureParsed();
    return int(FValues.size());
}

QString TInnoSectionListItem::ParameterNameAt(int i) const
{
    EnsureParsed();
    return FValues[size_t(i)].first;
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

void TInnoSectionListItem::SetParameter(const QString& name, const QString& value)
{
    QString v = value;
    const bool hasQuote = v.contains(QLatin1Char('"'));
    if (hasQuote)
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (hasQuote || v.contains(QLatin1Char(';')) || v.contains(QLatin1Char(' ')))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    const int i = IndexOfValue(name);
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

bool TInnoCommonSectionItem::HasDelimitedProperty(const QString& name, const QString& value, const QString& delimiter) const
{
    QStringList pieces;
    SplitDelimited(GetParameter(name), pieces, delimiter.isEmpty() ? QLatin1Char(' ') : delimiter[0]);
    for (const QString& p : pieces)
        if (p.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TInnoCommonSectionItem::StoreJoined(const QString& name, QStringList& pieces, QChar d)
{
    const QString joined = JoinDelimited(pieces, d);
    if (joined != StoredValue(name)) {
        StoreValue(name, joined);
        NotifyChange();
    }
}

void TInnoCommonSectionItem::AddDelimitedProperty(const QString& name, const QString& value, const QString& delimiter)
{
    if (HasDelimitedProperty(name, value, delimiter))
        return;
    const QChar d = delimiter.isEmpty() ? QLatin1Char(' ') : delimiter[0];
    QStringList pieces;
    SplitDelimited(GetParameter(name), pieces, d);
    pieces.append(value);
    StoreJoined(name, pieces, d);
}

void TInnoCommonSectionItem::RemoveDelimitedProperty(const QString& name, const QString& value, const QString& delimiter)
{
    const QChar d = delimiter.isEmpty() ? QLatin1Char(' ') : delimiter[0];
    QStringList pieces;
    SplitDelimited(GetParameter(name), pieces, d);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (pieces[i].compare(value, Qt::CaseInsensitive) == 0) {
            pieces.removeAt(i);
            break;
        }
    }
    StoreJoined(name, pieces, d);
}
