#include "model/TextSearch.h"

namespace {

// As the editor counts them: letters, digits, the underscore, and the halves of characters
// beyond the basic plane.
bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isSurrogate();
}

} // namespace

TTextSearch::TTextSearch(TTextSearchOptions options)
    : FOptions(std::move(options))
{
    const Qt::CaseSensitivity cs = FOptions.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (FOptions.pattern.isEmpty()) {
        FError = QStringLiteral("There is nothing to find.");
        return;
    }
    if (!FOptions.regularExpression) {
        FMatcher = QStringMatcher(FOptions.pattern, cs);
        return;
    }
    FExpression.setPattern(FOptions.pattern);
    if (!FOptions.caseSensitive)
        FExpression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    if (!FExpression.isValid()) {
        FError = QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                     .arg(FExpression.errorString())
                     .arg(FExpression.patternErrorOffset() + 1);
        return;
    }
    FExpression.optimize();
}

bool TTextSearch::IsWholeWord(QStringView line, qsizetype start, qsizetype end) const
{
    if (!FOptions.wholeWords)
        return true;
    return (start == 0 || !IsWordChar(line[start - 1])) && (end >= line.size() || !IsWordChar(line[end]));
}

void TTextSearch::FindInLine(QStringView line, int lineIndex, QList<TTextMatch>& matches) const
{
    if (!FError.isEmpty())
        return;
    qsizetype from = 0;
    while (from <= line.size()) {
        qsizetype start = -1;
        qsizetype end = -1;
        if (FOptions.regularExpression) {
            const QRegularExpressionMatch found = FExpression.match(line, from);
            if (!found.hasMatch())
                return;
            start = found.capturedStart();
            end = found.capturedEnd();
        } else {
            start = FMatcher.indexIn(line, from);
            if (start < 0)
                return;
            end = start + FOptions.pattern.size();
        }
        if (end == start || !IsWholeWord(line, start, end)) {
            from = start + 1;
            continue;
        }
        matches.append({lineIndex, int(start), int(end - start), {}});
        from = end;
    }
}

QString TTextSearch::Replacement(const QString& line, const TTextMatch& match, const QString& replaceText) const
{
    if (!FOptions.regularExpression)
        return replaceText;
    // The groups as the expression finds them at the match's place.
    const QRegularExpressionMatch found =
        FExpression.match(line, match.column, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    QString result;
    for (qsizetype i = 0; i < replaceText.size(); ++i) {
        const QChar c = replaceText[i];
        if (c != QLatin1Char('\\') || i + 1 >= replaceText.size()) {
            result += c;
            continue;
        }
        const QChar next = replaceText[i + 1];
        if (next >= QLatin1Char('0') && next <= QLatin1Char('9')) {
            const int group = next.unicode() - '0';
            if (group == 0)
                result += QStringView(line).mid(match.column, match.length);
            else if (found.hasMatch())
                result += found.captured(group);
            ++i;
            continue;
        }
        static const QString kEscapes = QStringLiteral("a\ab\bf\fn\nr\rt\tv\v\\\\");
        const qsizetype escape = kEscapes.indexOf(next);
        if (escape >= 0 && escape % 2 == 0) {
            result += kEscapes[escape + 1];
            ++i;
        } else {
            result += c; // the character after it is read as itself
        }
    }
    return result;
}
