/*
 * Splits a section's lines into logical lines by joining each run of lines that ends in the
 * spanning mark. It indexes each directive's first logical line and counts its logical lines by
 * lower-case name. Replacements, removals and appends are recorded against the index of a run's
 * first line and never alter FLines. Result() walks the received lines: it drops a removed run,
 * puts one replacement line in place of a replaced run, keeps everything else and adds the
 * appended lines last.
 */
#include "settings/SettingsLines.h"

#include "model/ScriptText.h"

QString DirectiveNameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The "=" test runs on the raw line before the comment test, so any line without "=" has no
    // name, whether or not it is a comment.
    if (eq < 0)
        return {};
    const QStringView trimmed = TrimView(line);
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("//")))
        return {};
    // Only the first "=" cuts: for "  AppName = My=App" the name is "AppName", while
    // DirectiveValueOf keeps " My=App" untrimmed.
    return TrimView(QStringView(line).first(eq)).toString();
}

QString DirectiveValueOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

TSettingsLines::TSettingsLines(const QStringList& lines)
    : FLines(lines)
{
    for (int i = 0; i < FLines.size(); ++i) {
        const int start = i;
        // The run grows while the current line spans and a next line exists, so a spanning mark on
        // the last line ends the run there; the outer ++i then steps past the run.
        while (i + 1 < FLines.size() && IsSpanningLine(FLines[i]))
            ++i;
        FStarts.append(start);
        if (i > start)
            FRunLengths.insert(start, i - start + 1);
        const QString name = DirectiveNameOf(Text(start)).toLower();
        if (name.isEmpty())
            continue;
        // value(name, start) returns the stored index when the name is already known, so a repeat
        // keeps the first position while its count still rises.
        FFirst.insert(name, FFirst.value(name, start)); // keeps the first
        ++FCounts[name];
    }
}

QString TSettingsLines::Text(int start) const
{
    const int length = FRunLengths.value(start, 1);
    if (length == 1)
        return FLines[start];
    QString joined = FLines[start];
    for (int i = start + 1; i < start + length; ++i) {
        // For "A=1 \" followed by "2", chop(1) drops only the backslash, giving "A=1 2".
        joined.chop(1); // the spanning mark
        joined += FLines[i];
    }
    return joined;
}

int TSettingsLines::IndexOf(const QString& name) const
{
    return FFirst.value(TrimText(name).toLower(), -1);
}

int TSettingsLines::Count(const QString& name) const
{
    return FCounts.value(TrimText(name).toLower(), 0);
}

void TSettingsLines::SetValue(const QString& name, const QString& value)
{
    const int index = IndexOf(name);
    if (index < 0) {
        // An absent directive with an empty value adds nothing.
        if (!value.isEmpty())
            AppendLine(name + QLatin1Char('=') + value);
        return;
    }
    if (value.isEmpty()) {
        RemoveLine(index);
        return;
    }
    const QString& line = FLines[index];
    qsizetype indent = 0;
    while (indent < line.size() && (line[indent] == QLatin1Char(' ') || line[indent] == QLatin1Char('\t')))
        ++indent;
    // Only leading spaces and tabs are kept; the name is written as passed, so its case replaces
    // the line's, and a multi-line run becomes this single line.
    ReplaceLine(index, line.left(indent) + name + QLatin1Char('=') + value);
}

void TSettingsLines::ReplaceLine(int index, const QString& line)
{
    FReplaced.insert(index, line);
}

void TSettingsLines::RemoveLine(int index)
{
    FRemoved.insert(index);
}

void TSettingsLines::AppendLine(const QString& line)
{
    FAppended.append(line);
}

QStringList TSettingsLines::Result() const
{
    QStringList result;
    result.reserve(FLines.size() + FAppended.size());
    for (int i = 0; i < FLines.size(); ++i) {
        const auto replaced = FReplaced.constFind(i);
        // Because i jumps over whole runs, changes are looked up only at run starts; a removal
        // outranks a replacement at the same index.
        if (FRemoved.contains(i) || replaced != FReplaced.cend()) {
            // The whole run goes; a replaced one becomes one line.
            if (replaced != FReplaced.cend() && !FRemoved.contains(i))
                result.append(*replaced);
            // For a replaced run starting at 4 with 3 lines, i becomes 6 and the loop's ++i
            // resumes at 7.
            i += FRunLengths.value(i, 1) - 1;
            continue;
        }
        result.append(FLines[i]);
    }
    result.append(FAppended);
    return result;
}
