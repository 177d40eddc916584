#include "mainwindow/IniPreferences.h"

#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kSettings = QStringLiteral("settings");

int readInt(const TIniDocument& ini, const QString& key, int defaultValue)
{
    const QString text = ini.Value(kSettings, key);
    bool ok = false;
    const int value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? value : defaultValue;
}

} // namespace

void TIniPreferences::LoadPreferences(const QString& file)
{
    TIniDocument ini;
    if (QFileInfo::exists(file)) {
        try {
            ini = TIniDocument::FromFile(file);
        } catch (const ECorvaneError&) {
            // An unreadable file gives the defaults.
        }
    }
    FCompilerDir = ini.Value(kSettings, QStringLiteral("compiler_dir"));
    FFontName = ini.Value(kSettings, QStringLiteral("font_name"), QStringLiteral("Courier New"));
    FFontSize = readInt(ini, QStringLiteral("font_size"), 9);
    FListViewFontSize = readInt(ini, QStringLiteral("list_view_font_size"), 8);
    FOpenLastProject = readInt(ini, QStringLiteral("open_last_project"), 0) != 0;
    FTabIndent = readInt(ini, QStringLiteral("tab_indent"), 2);
    FTabsToSpaces = readInt(ini, QStringLiteral("tabs_to_spaces"), 1) != 0;
    FTabPosition = ini.Value(kSettings, QStringLiteral("tab_position"), QStringLiteral("Below Script"));
    FRecentFiles = SplitRecent(ini.Value(kSettings, QStringLiteral("recent_files")));
    FStartupSection = ini.Value(kSettings, QStringLiteral("startup_section"));
    if (FFontName.isEmpty())
        FFontName = QStringLiteral("Courier New");
    if (FFontSize == 0)
        FFontSize = 9;
    if (FListViewFontSize == 0)
        FListViewFontSize = 8;
    if (FTabIndent == 0)
        FTabIndent = 2;
}

void TIniPreferences::SavePreferences(const QString& file)
{
    TIniDocument old;
    if (QFileInfo::exists(file)) {
        try {
            old = TIniDocument::FromFile(file);
        } catch (const ECorvaneError&) {
        }
    }
    const QList<std::pair<QString, QString>> mine = {
        {"compiler_dir", FCompilerDir},
        {"font_name", FFontName},
        {"font_size", QString::number(FFontSize)},
        {"list_view_font_size", QString::number(FListViewFontSize)},
        {"open_last_project", FOpenLastProject ? "1" : "0"},
        {"recent_files", JoinRecent(FRecentFiles)},
        {"startup_section", FStartupSection},
        {"tab_indent", QString::number(FTabIndent)},
        {"tabs_to_spaces", FTabsToSpaces ? "1" : "0"},
        {"tab_position", FTabPosition},
    };
    QString text;
    bool wroteSettings = false;
    auto writeSettings = [&](const QList<TIniDocument::Entry>& others) {
        text += QStringLiteral("[settings]\r\n");
        QList<std::pair<QString, QString>> pending = mine;
        for (const TIniDocument::Entry& e : others) {
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [&](const auto& p) { return p.first.compare(e.key, Qt::CaseInsensitive) == 0; });
            if (it == pending.end()) {
                text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
            } else {
                text += it->first + QLatin1Char('=') + it->second + QStringLiteral("\r\n");
                pending.erase(it);
            }
        }
        for (const auto& [key, value] : pending)
            text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
        wroteSettings = true;
    };
    for (const TIniDocument::Section& section : old.Sections()) {
        if (section.name.compare(kSettings, Qt::CaseInsensitive) == 0) {
            writeSettings(section.entries);
            continue;
        }
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const TIniDocument::Entry& e : section.entries)
            text += e.key + QLatin1Char('=') + e.value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    if (!wroteSettings) {
        const QString rest = text;
        text.clear();
        writeSettings({});
        text += rest;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        throw ECorvaneError(QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()));
}

void TIniPreferences::AddRecentFile(const QString& file)
{
    for (qsizetype i = FRecentFiles.size() - 1; i >= 0; --i) {
        if (FRecentFiles[i].compare(file, Qt::CaseInsensitive) == 0)
            FRecentFiles.removeAt(i);
    }
    FRecentFiles.prepend(file);
    while (FRecentFiles.size() > 10)
        FRecentFiles.removeLast();
}

QString TIniPreferences::JoinRecent(const QStringList& files)
{
    QStringList parts;
    for (const QString& file : files) {
        const bool quote = std::any_of(file.begin(), file.end(), [](QChar c) {
            return c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        QString part = file;
        parts.append(quote ? QLatin1Char('"') + part.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"') : part);
    }
    return parts.join(QLatin1Char(','));
}

QStringList TIniPreferences::SplitRecent(const QString& line)
{
    QStringList files;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == QLatin1Char(',') || c.unicode() <= 32) {
            if (!current.isEmpty())
                files.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        files.append(current);
    return files;
}
