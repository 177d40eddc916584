#pragma once

#include <QList>
#include <QPair>
#include <QString>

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

// The names an expression of the Components, Tasks or Languages parameters refers to ("a\b and
// not (c or !d)"), with their offsets; also the names of a [Components] entry's Types list.
QList<QPair<QString, int>> ExpressionNames(const QString& value);
// The routines a Check, BeforeInstall or AfterInstall expression calls: the names outside quotes
// and argument lists, with their offsets.
QList<QPair<QString, int>> CalledRoutines(const QString& value);
