#include "settings/SettingsLines.h"

#include "model/ScriptText.h"

QString DirectiveNameOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    const QStringView trimmed = TrimView(line);
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("//")))
        return {};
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
        const QString name = DirectiveNameOf(FLines[i]).toLower();
        if (name.isEmpty())
            continue;
        FFirst.insert(name, FFirst.value(name, i)); // keeps the first
        ++FCounts[name];
    }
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
        if (FRemoved.contains(i))
            continue;
        const auto replaced = FReplaced.constFind(i);
        result.append(replaced == FReplaced.cend() ? FLines[i] : *replaced);
    }
    result.append(FAppended);
    return result;
}
