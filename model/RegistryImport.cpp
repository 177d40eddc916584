#include "model/RegistryImport.h"

#include "model/CompilerRules.h"
#include "model/ParameterName.h"
#include "model/ScriptLines.h"
#include "platform/AnsiCodePage.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QFileInfo>
#include <optional>

namespace {

// A quoted string at text[pos] (the opening quote) with \\ and \" decoded; pos ends after the
// closing quote. Empty optional, with the reason in error, when it is malformed.
std::optional<QString> readQuoted(QStringView text, qsizetype& pos, QString& error)
{
    QString result;
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return result;
        }
        if (c != QLatin1Char('\\')) {
            result += c;
            continue;
        }
        if (++pos >= text.size())
            break;
        const QChar escaped = text[pos];
        if (escaped == QLatin1Char('\\') || escaped == QLatin1Char('"')) {
            result += escaped;
        } else {
            error = QStringLiteral("unknown escape \\%1").arg(escaped);
            return std::nullopt;
        }
    }
    error = QStringLiteral("a quoted text has no closing quote");
    return std::nullopt;
}

std::optional<QByteArray> readBytes(QStringView list, QString& error)
{
    QByteArray bytes;
    for (QStringView piece : list.split(QLatin1Char(','))) {
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        bool ok = false;
        const uint value = piece.toUInt(&ok, 16);
        if (piece.size() != 2 || !ok) {
            error = QStringLiteral("\"%1\" is not a hexadecimal byte").arg(piece);
            return std::nullopt;
        }
        bytes.append(char(value));
    }
    return bytes;
}

// REG_EXPAND_SZ and REG_MULTI_SZ data: UTF-16 in a version 5 export, ANSI in REGEDIT4.
QString decodeString(const QByteArray& bytes, bool unicode)
{
    if (!unicode)
        return platform::DecodeAnsi(bytes);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
    return text;
}

QString littleEndianHex(const QByteArray& bytes)
{
    QString digits;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        digits += QStringLiteral("%1").arg(uint(uchar(bytes[i])), 2, 16, QLatin1Char('0'));
    return QLatin1Char('$') + digits;
}

struct Value {
    QString type;
    QString data;
};

// The data after "=": the ValueType and ValueData it becomes.
std::optional<Value> readData(QStringView data, bool unicode, QString& error)
{
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        const std::optional<QString> text = readQuoted(data, pos, error);
        if (!text)
            return std::nullopt;
        if (!data.sliced(pos).trimmed().isEmpty()) {
            error = QStringLiteral("text follows the closing quote");
            return std::nullopt;
        }
        return Value{QStringLiteral("string"), compiler_rules::LiteralInConstants(*text)};
    }
    const QString lower = data.toString().toLower();
    if (lower.startsWith(QLatin1String("dword:"))) {
        const QStringView digits = data.sliced(6).trimmed();
        // Only whether the digits read as hex matters: they are written as they stand.
        bool ok = false;
        (void)digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8) {
            error = QStringLiteral("\"%1\" is not a DWORD value").arg(digits);
            return std::nullopt;
        }
        return Value{QStringLiteral("dword"), QLatin1Char('$') + digits.toString()};
    }
    int kind = 3; // hex: is REG_BINARY
    qsizetype colon = -1;
    if (lower.startsWith(QLatin1String("hex:"))) {
        colon = 3;
    } else if (lower.startsWith(QLatin1String("hex("))) {
        const qsizetype close = lower.indexOf(QLatin1String("):"));
        bool ok = false;
        kind = close < 0 ? -1 : lower.mid(4, close - 4).toInt(&ok, 16);
        if (!ok) {
            error = QStringLiteral("unknown value type \"%1\"").arg(data.left(close < 0 ? 8 : close + 1));
            return std::nullopt;
        }
        colon = close + 1;
    } else {
        error = QStringLiteral("unknown value format \"%1\"").arg(data.left(20));
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readBytes(data.sliced(colon + 1), error);
    if (!bytes)
        return std::nullopt;
    switch (kind) {
    case 0:
        return Value{QStringLiteral("none"), {}};
    case 1:
    case 2: {
        QString text = decodeString(*bytes, unicode);
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return Value{kind == 1 ? QStringLiteral("string") : QStringLiteral("expandsz"), compiler_rules::LiteralInConstants(text)};
    }
    case 4:
    case 11:
        if (bytes->size() != (kind == 4 ? 4 : 8)) {
            error = QStringLiteral("a %1 value needs %2 bytes").arg(kind == 4 ? QStringLiteral("DWORD") : QStringLiteral("QWORD"))
                        .arg(kind == 4 ? 4 : 8);
            return std::nullopt;
        }
        return Value{kind == 4 ? QStringLiteral("dword") : QStringLiteral("qword"), littleEndianHex(*bytes)};
    case 7: {
        QStringList strings = decodeString(*bytes, unicode).split(QChar(0));
        while (!strings.isEmpty() && strings.last().isEmpty())
            strings.removeLast();
        for (QString& s : strings)
            s = compiler_rules::LiteralInConstants(s);
        return Value{QStringLiteral("multisz"), strings.join(QLatin1String("{break}"))};
    }
    default:
        break;
    }
    QStringList pairs;
    for (char byte : *bytes)
        pairs.append(QStringLiteral("%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')));
    return Value{QStringLiteral("binary"), pairs.join(QLatin1Char(' '))};
}

std::unique_ptr<TInnoScriptRegistryEntry> newEntry(const QString& root, const QString& subkey)
{
    auto entry = std::make_unique<TInnoScriptRegistryEntry>();
    entry->SetParameter(Parameter(TParameterName::Root), root);
    entry->SetParameter(Parameter(TParameterName::SubKey), compiler_rules::LiteralInConstants(subkey));
    return entry;
}

// Physical lines with the continuation of long hexadecimal values (a trailing "\") joined.
QList<std::pair<int, QString>> logicalLines(const QString& text)
{
    QList<std::pair<int, QString>> lines;
    bool continues = false;
    int number = 0;
    for (const QString& line : TScriptLines::splitText(text)) {
        ++number;
        QString part = continues ? line.trimmed() : line;
        const bool next = !part.trimmed().startsWith(QLatin1Char('[')) && part.trimmed().endsWith(QLatin1Char('\\'));
        if (next)
            part = part.trimmed().chopped(1);
        if (continues)
            lines.last().second += part;
        else
            lines.append({number, part});
        continues = next;
    }
    return lines;
}

} // namespace

QString RegistryRootAbbreviation(const QString& keyPath)
{
    const QString root = keyPath.section(QLatin1Char('\\'), 0, 0).trimmed().toUpper();
    static const std::pair<const char*, const char*> roots[] = {
        {"HKEY_CLASSES_ROOT", "HKCR"}, {"HKEY_CURRENT_USER", "HKCU"},   {"HKEY_LOCAL_MACHINE", "HKLM"},
        {"HKEY_USERS", "HKU"},         {"HKEY_CURRENT_CONFIG", "HKCC"},
    };
    for (const auto& [name, abbreviation] : roots)
        if (root == QLatin1String(name))
            return QString::fromLatin1(abbreviation);
    return {};
}

TRegistryImport ImportRegistryText(const QString& text)
{
    TRegistryImport result;
    const QList<std::pair<int, QString>> lines = logicalLines(text);
    qsizetype first = 0;
    while (first < lines.size() && lines[first].second.trimmed().isEmpty())
        ++first;
    const QString header = first < lines.size() ? lines[first].second.trimmed() : QString();
    bool unicode = true;
    if (header.compare(QLatin1String("REGEDIT4"), Qt::CaseInsensitive) == 0)
        unicode = false;
    else if (header.compare(QLatin1String("Windows Registry Editor Version 5.00"), Qt::CaseInsensitive) != 0) {
        result.problems.append(QStringLiteral("This is not a registry export file: it does not begin with "
                                              "\"Windows Registry Editor Version 5.00\" or \"REGEDIT4\"."));
        return result;
    }
    const auto problem = [&result](int line, const QString& what) {
        result.problems.append(QStringLiteral("Line %1: %2.").arg(line).arg(what));
    };
    QString root;
    QString subkey;
    bool inKey = false;
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        const auto& [number, raw] = lines[i];
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inKey = false;
            if (!line.endsWith(QLatin1Char(']'))) {
                problem(number, QStringLiteral("a key has no closing bracket"));
                continue;
            }
            QString path = line.mid(1, line.size() - 2);
            const bool remove = path.startsWith(QLatin1Char('-'));
            if (remove)
                path.remove(0, 1);
            root = RegistryRootAbbreviation(path);
            if (root.isEmpty()) {
                problem(number, QStringLiteral("the key %1 has no known root").arg(path));
                continue;
            }
            subkey = path.section(QLatin1Char('\\'), 1);
            if (remove) {
                auto entry = newEntry(root, subkey);
                entry->SetParameter(Parameter(TParameterName::ValueType), QStringLiteral("none"));
                entry->SetParameter(Parameter(TParameterName::Flags), QStringLiteral("deletekey"));
                result.entries.push_back(std::move(entry));
                continue;
            }
            inKey = true;
            continue;
        }
        if (!inKey) {
            problem(number, QStringLiteral("a value stands outside a readable key"));
            continue;
        }
        QString name;
        qsizetype pos = 0;
        QString error;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            const std::optional<QString> quoted = readQuoted(line, pos, error);
            if (!quoted) {
                problem(number, error);
                continue;
            }
            name = *quoted;
        } else {
            problem(number, QStringLiteral("a value name must be quoted or @"));
            continue;
        }
        const QStringView rest = QStringView(line).sliced(pos).trimmed();
        if (!rest.startsWith(QLatin1Char('='))) {
            problem(number, QStringLiteral("\"=\" is missing after the value name"));
            continue;
        }
        const QStringView data = rest.sliced(1).trimmed();
        auto entry = newEntry(root, subkey);
        entry->SetParameter(Parameter(TParameterName::ValueName), compiler_rules::LiteralInConstants(name));
        if (data == QLatin1String("-")) {
            entry->SetParameter(Parameter(TParameterName::ValueType), QStringLiteral("none"));
            entry->SetParameter(Parameter(TParameterName::Flags), QStringLiteral("deletevalue"));
        } else {
            const std::optional<Value> value = readData(data, unicode, error);
            if (!value) {
                problem(number, error);
                continue;
            }
            if (HoldsLineBreak(value->data)) {
                problem(number, QStringLiteral("the value %1 was left out: its data holds a line break, which no entry "
                                               "line can hold")
                                    .arg(name.isEmpty() ? QStringLiteral("@") : QLatin1Char('"') + name + QLatin1Char('"')));
                continue;
            }
            entry->SetParameter(Parameter(TParameterName::ValueData), value->data);
            entry->SetParameter(Parameter(TParameterName::ValueType), value->type);
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

TRegistryImport ImportRegistryFile(const QString& path)
{
    TRegistryImport result;
    QByteArray bytes;
    try {
        bytes = platform::ReadFileBytes(path);
    } catch (const ECorvaneError& e) {
        result.problems.append(e.message());
        return result;
    }
    const QString name = QFileInfo(path).fileName();
    if (platform::LooksBinary(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 4096)))) {
        result.problems.append(QStringLiteral("%1 is not a registry export file.").arg(name));
        return result;
    }
    QString text;
    TTextFormat format;
    QString decodeProblem;
    if (!platform::DecodeTextFile(bytes, text, format, &decodeProblem))
        result.problems.append(QStringLiteral("%1: %2").arg(name, decodeProblem));
    TRegistryImport read = ImportRegistryText(text);
    result.entries = std::move(read.entries);
    result.problems += read.problems;
    return result;
}
