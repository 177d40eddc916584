#pragma once

#include "model/TextMatch.h"

#include <QRegularExpression>
#include <QStringMatcher>
#include <QStringView>

// What to look for: plain text or a regular expression (Perl's syntax), with or without regard
// to case, anywhere or as a whole word (the characters on both sides are no letters, digits or
// underscores).
struct TTextSearchOptions {
    QString pattern;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
};

// Finds the options' pattern in single lines: a match never spans a line break, and a match of
// no characters (an expression such as "^") is not one.
class TTextSearch {
public:
    explicit TTextSearch(TTextSearchOptions options);

    const TTextSearchOptions& Options() const { return FOptions; }
    // Empty when the search can run; otherwise why not, in a sentence for the user (nothing to
    // look for, an expression that does not compile and where).
    QString Error() const { return FError; }

    // Appends the matches of the line, in order and none overlapping; lineText is left empty.
    void FindInLine(QStringView line, int lineIndex, QList<TTextMatch>& matches) const;

    // What replaces the match in its line. Plain text replaces as it is written; for a regular
    // expression, \0 stands for the whole match, \1 to \9 for its groups and \a \b \f \n \r \t
    // \v \\ for those characters, as the editor's own Replace reads them.
    QString Replacement(const QString& line, const TTextMatch& match, const QString& replaceText) const;

private:
    bool IsWholeWord(QStringView line, qsizetype start, qsizetype end) const;

    TTextSearchOptions FOptions;
    QString FError;
    QStringMatcher FMatcher;
    QRegularExpression FExpression;
};
