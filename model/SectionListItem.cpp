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

} // namespace

QString ParameterNames(int index)
{
    Q_ASSERT(index >= 1 && index <= ParameterNameCount);
    if (index < 1 || index > ParameterNameCount)
        return {};
    return QString::fromLatin1(kParameterNames[index - 1]);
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
    QString result;
    for (const auto& [name, value] : FValues) {
        const QString v = TrimText(value);
        if (v.isEmpty())
            continue;
        result += TrimText(name);
        result += QLatin1String(": ");
        result += v;
        result += QLatin1String("; ");
    }
    return result;
}

void TInnoSectionListItem::SetAsText(const QString& text)
{
    QStringList pieces;
    bool inQuotes = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if ((c == QLatin1Char(';') && !inQuotes) || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            pieces.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(text.mid(start));

    FValues.clear();
    for (const QString& piece : pieces) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        const QString name = TrimText(colon < 0 ? piece : piece.left(colon));
        const QString value = colon < 0 ? QString() : TrimText(piece.mid(colon + 1));
        StoreValue(name, value);
    }
}

int TInnoSectionListItem::IndexOfValue(const QString& name) const
{
    for (size_t i = 0; i < FValues.size(); ++i)
        if (FValues[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TInnoSectionListItem::StoreValue(const QString& name, const QString& value)
{
    const int i = IndexOfValue(name);
    if (value.isEmpty()) {
        if (i >= 0)
            FValues.erase(FValues.begin() + i);
    } else if (i >= 0) {
        FValues[size_t(i)] = {name, value};
    } else {
        FValues.emplace_back(name, value);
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
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char(' ')) || v.contains(QLatin1Char('"')))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    if (StoredValue(name) != v) {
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
