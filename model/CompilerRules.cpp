/*
 * Checks values against the compiler's rules and returns an empty string or an explanatory
 * sentence. A private identifier test serves the name checks, and a private integer reader serves
 * the registry and byte-count checks, each call passing its own sign, hex-prefix and range limits.
 * Version numbers are matched by one regular expression whose captured parts are then compared
 * with fixed limits.
 */
#include "model/CompilerRules.h"

#include <QRegularExpression>

#include <limits>

namespace compiler_rules {

namespace {

bool isIdentifier(QStringView name)
{
    // An empty name or one starting with a digit fails; otherwise every character must be an ASCII
    // letter, digit or "_", so "é" or "a-b" is refused.
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (QChar c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'))))
            return false;
    return true;
}

// A whole-number text as the compiler's own reader takes it: decimal digits, or "$" and
// hexadecimal digits, or (when allowed) "0x"; a sign when allowed.
bool readInteger(QString text, bool allowSign, bool allowCStyleHex, qint64 min, quint64 max)
{
    text = text.trimmed();
    bool negative = false;
    // A sign is taken only when allowed; without it, "-5" fails later because "-" is not a digit.
    if (allowSign && !text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    int base = 10;
    // "$" selects hexadecimal even when C-style prefixes are off, so a qword still takes "$FF".
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    } else if (allowCStyleHex && (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))) {
        base = 16;
        text.remove(0, 2);
    } else if (allowCStyleHex && text.startsWith(QLatin1Char('x'), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 1);
    }
    // Text left empty once the sign or prefix is removed, such as "-" or "$", is no number.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (base == 10 ? !c.isDigit() || c.unicode() > '9' : !isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
            return false;
    bool ok = false;
    const quint64 magnitude = text.toULongLong(&ok, base);
    // toULongLong fails on a magnitude beyond 64 bits, such as seventeen hex digits.
    if (!ok)
        return false;
    if (negative)
        return magnitude <= quint64(-(min + 1)) + 1;
    return magnitude <= max;
}

} // namespace

QString LiteralInConstants(QString text)
{
    return text.replace(QLatin1Char('{'), QLatin1String("{{"));
}

QString VersionNumberProblem(const QString& value, const QString& field)
{
    // Groups 1 to 4 capture major, minor, build and service pack; the whole trimmed text must
    // match, letter case ignored for "sp".
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?(?:sp(\\d+))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(value.trimmed());
    // An absent part counts as 0: "6.1sp1" gives 6, 1, 0 and 1, all within the limits.
    const auto part = [&match](int i) { return match.captured(i).isEmpty() ? 0 : match.captured(i).toLongLong(); };
    if (match.hasMatch() && part(1) <= 127 && part(2) <= 99 && part(3) <= 65535 && part(4) <= 255)
        return {};
    return QStringLiteral("%1: \"%2\" is not a Windows version. Write major.minor, optionally with a build number "
                          "and a service pack, such as 6.1, 10.0.17763 or 6.1sp1 (major up to 127, minor up to 99, "
                          "build up to 65535).")
        .arg(field, value.trimmed());
}

QString NameProblem(TNameKind kind, const QString& name)
{
    const QString trimmed = name.trimmed();
    // A blank name raises no problem here.
    if (trimmed.isEmpty())
        return {};
    switch (kind) {
    case TNameKind::Type: {
        // A type name is refused only for whitespace, ";", "=", either quote or a brace.
        static const QRegularExpression bad(QStringLiteral("[\\s;=\"'{}]"));
        if (!trimmed.contains(bad))
            return {};
        return QStringLiteral("The type name \"%1\" cannot be used: a name holds no blanks, \";\", \"=\", quotes or "
                              "braces, so that the components' Types lists can name it.")
            .arg(trimmed);
    }
    case TNameKind::Component:
    case TNameKind::Task: {
        bool valid = true;
        // Each level between backslashes must be an identifier, so "main\help" passes while
        // "main\" fails on its empty last level.
        for (QStringView level : QStringView(trimmed).split(QLatin1Char('\\')))
            valid = valid && isIdentifier(level);
        if (valid)
            return {};
        const QString what = kind == TNameKind::Component ? QStringLiteral("component") : QStringLiteral("task");
        return QStringLiteral("The %1 name \"%2\" cannot be used: a name is made of letters, digits and \"_\" and does "
                              "not start with a digit; \"\\\" separates the levels of a %1 below another.")
            .arg(what, trimmed);
    }
    case TNameKind::Language:
        if (isIdentifier(trimmed))
            return {};
        return QStringLiteral("The language name \"%1\" cannot be used: a name is made of letters, digits and \"_\" "
                              "and does not start with a digit.")
            .arg(trimmed);
    case TNameKind::CustomMessage:
        if (isIdentifier(trimmed))
            return {};
        return QStringLiteral("The message name \"%1\" cannot be used: a custom message name is made of letters, "
                              "digits and \"_\" and does not start with a digit.")
            .arg(trimmed);
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

QString RegistryNumberProblem(const QString& valueType, const QString& data)
{
    const QString type = valueType.trimmed().toLower();
    const bool dword = type == QLatin1String("dword");
    // Types other than dword or qword, compared trimmed and in lower case, are not checked.
    if (!dword && type != QLatin1String("qword"))
        return {};
    const QString trimmed = data.trimmed();
    // A value that starts with a constant is read when Setup runs.
    if (trimmed.startsWith(QLatin1Char('{')))
        return {};
    // A dword takes a sign and "0x" across the whole qint64 range; a qword takes neither and goes
    // up to the quint64 maximum.
    const bool ok = dword ? readInteger(trimmed, true, true, std::numeric_limits<qint64>::min(),
                                        quint64(std::numeric_limits<qint64>::max()))
                          : readInteger(trimmed, false, false, 0, std::numeric_limits<quint64>::max());
    if (ok)
        return {};
    return dword ? QStringLiteral("The value data \"%1\" is not a number: a dword value is a whole number, decimal or "
                                  "hexadecimal ($FF or 0xFF), or a constant.")
                       .arg(trimmed)
                 : QStringLiteral("The value data \"%1\" is not a number: a qword value is a whole number from 0, "
                                  "decimal or hexadecimal ($FF), or a constant.")
                       .arg(trimmed);
}

QString ByteCountProblem(const QString& value, const QString& field)
{
    const QString trimmed = value.trimmed();
    // An empty value is accepted; readInteger also takes a "$" hexadecimal form here, up to the
    // qint64 maximum.
    if (trimmed.isEmpty() || readInteger(trimmed, false, false, 0, quint64(std::numeric_limits<qint64>::max())))
        return {};
    return QStringLiteral("%1: \"%2\" is not a number of bytes.").arg(field, trimmed);
}

} // namespace compiler_rules
