#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

// The parameters of an entry line ('Source: "a.txt"; DestDir: "{app}"; Flags: ignoreversion'),
// each with where its name and value stand in the line (0-based offsets), read as the compiler
// reads them: ";" separates parameters outside double quotes, a quoted value ends at its closing
// quote ("" is a quote inside), white space around names and values is dropped.
struct TEntryParameter {
    QString name;
    int nameStart = 0;
    QString value; // unquoted
    int valueStart = 0; // where the value's text starts (after an opening quote)
    bool quoted = false;
};

struct TEntryLine {
    QList<TEntryParameter> parameters;
    bool wellFormed = true; // false for a piece without ":" or an unclosed quote
};

TEntryLine ParseEntryLine(const QString& line);

// The same parameters as views, for the checks that read every line: into the line, or into a
// value of `unquoted` where a quoted value holds "" (the views live as long as both do).
struct TEntryView {
    QStringView name;
    int nameStart = 0;
    QStringView value;
    int valueStart = 0;
    bool quoted = false;
};

struct TEntryViews {
    QVarLengthArray<TEntryView, 8> parameters;
    QStringList unquoted;
    bool wellFormed = true;
};

void ParseEntryLine(QStringView line, TEntryViews& entry);

// Whether text is `word` (plain ASCII), letter case ignored as QString::compare ignores it: cheap
// for the names of every entry, which are nearly always plain ASCII themselves.
inline bool IsWordIgnoringCase(QStringView text, QLatin1String word)
{
    // Case folding keeps a string's length.
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.compare(word, Qt::CaseInsensitive) == 0;
        const auto lower = [](char16_t u) { return u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u; };
        if (lower(c) != lower(char16_t(uchar(word[i].toLatin1()))))
            return false;
    }
    return true;
}

// The names an expression of the Components, Tasks or Languages parameters refers to ("a\b and
// not (c or !d)"), with their offsets; also the names of a [Components] entry's Types list.
QList<QPair<QString, int>> ExpressionNames(const QString& value);
QVarLengthArray<QPair<QStringView, int>, 4> ExpressionNames(QStringView value);
// The routines a Check, BeforeInstall or AfterInstall expression calls: the names outside quotes
// and argument lists, with their offsets.
QList<QPair<QString, int>> CalledRoutines(const QString& value);
