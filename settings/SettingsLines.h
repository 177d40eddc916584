#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// The name of a directive line as the compiler reads it: the text before the first "=", trimmed.
// Empty for lines that are no directive: without "=", comments (";" or "//") and preprocessor
// lines ("#").
QString DirectiveNameOf(const QString& line);
// The text after the first "=" (empty when there is none).
QString DirectiveValueOf(const QString& line);

// The lines of one name=value section as the dialog received them, and the changes made to them.
// A line ending in " \" continues on the next one, as the preprocessor joins them: the run is one
// logical line, addressed by the index of its first line and changed or removed as a whole.
// Indexes are those of the received list, so a change never moves another line; Result() gives
// the section with every change applied, appended lines last.
class TSettingsLines {
public:
    TSettingsLines() = default;
    explicit TSettingsLines(const QStringList& lines);

    // The index of the first line of each logical line, in order.
    const QList<int>& Starts() const { return FStarts; }
    // The logical line that starts there, its runs joined.
    QString Text(int start) const;
    // The first logical line of that directive (name compared without regard to case), or -1.
    int IndexOf(const QString& name) const;
    // How many logical lines set that directive.
    int Count(const QString& name) const;

    // Writes a directive: its first line gets "name=value" in place (keeping the line's
    // indentation), an empty value removes that line, an absent directive is appended when its
    // value is not empty.
    void SetValue(const QString& name, const QString& value);
    void ReplaceLine(int index, const QString& line);
    void RemoveLine(int index);
    void AppendLine(const QString& line);

    QStringList Result() const;

private:
    QStringList FLines;
    QList<int> FStarts;
    QHash<int, int> FRunLengths; // start -> lines, for runs of more than one line
    QHash<QString, int> FFirst;  // lower-case name -> first line
    QHash<QString, int> FCounts; // lower-case name -> lines
    QMap<int, QString> FReplaced;
    QSet<int> FRemoved;
    QStringList FAppended;
};
