#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Text rules shared by the whole model: trimming, section headers, comments and name=value lines.

// Trimming removes leading and trailing characters whose code is at most that of the space.
QString TrimText(const QString& s);
QString TrimRightText(const QString& s);
QStringView TrimView(QStringView s);
QStringView TrimLeftView(QStringView s);

// Both work on the trimmed line: a header begins with "[", a comment with ";".
bool IsSectionHeader(const QString& line);
bool IsCommentLine(const QString& line);
// Whether the preprocessor joins the line with the next: it ends in a blank (space or tab) and "\".
bool IsSpanningLine(QStringView line);

// A body line of a section together with its 1-based line number in the text (SectionLines.h
// collects them).
struct TCollectedLine {
    QString text;
    int lineNumber = 0;
};
using TCollectedLines = QList<TCollectedLine>;

// Removes blank lines: only those at the top when leadingOnly, otherwise all.
void RemoveBlankLines(QStringList& lines, bool leadingOnly);

// Name=value lines: the name is the text before the first "=", compared without regard to case
// and without trimming.
int IndexOfName(const QStringList& lines, const QString& name);
QString ValueOfName(const QStringList& lines, const QString& name);
// A non-empty value replaces the line (or appends one); an empty value deletes it.
void SetNameValue(QStringList& lines, const QString& name, const QString& value);

// The entry test of the parameter sections: not a comment, and each key (lower case, with its
// colon) begins one of the line's ";"-separated pieces.
bool HasParameterKeys(const QString& line, std::initializer_list<const char*> keys);
