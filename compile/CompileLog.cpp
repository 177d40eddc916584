#include "compile/CompileLog.h"

#include "compile/CompileTime.h"
#include "model/InnoScript.h"
#include "platform/FileWriting.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// "Column 12: ..." after the first space, up to the first colon.
int ErrorColumnOf(const QString& text)
{
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return 0;
    QString rest = text.mid(space + 1);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        rest.truncate(colon);
    bool ok = false;
    const int column = rest.trimmed().toInt(&ok);
    return ok ? column : 0;
}

bool IsBlank(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

void TCompileLog::HandleProgress(const QString& msg, int progress, int max)
{
    if (FErrorFound)
        return;
    if (max > 0)
        Q_EMIT ProgressChanged(progress, max);

    QString text = msg;
    if (text.startsWith(QLatin1String("EXE="))) {
        FExeFilename = text.mid(text.indexOf(QLatin1Char('=')) + 1);
        Q_EMIT OutputFile(FExeFilename);
        text = FExeFilename;
    } else if (text.startsWith(QLatin1String("ERROR|"))) {
        // The message comes last: it may hold the separator itself.
        FErrorLine = text.section(QLatin1Char('|'), 1, 1).toInt();
        FErrorFile = QUrl::fromPercentEncoding(text.section(QLatin1Char('|'), 2, 2).toLatin1());
        FErrorColumn = ErrorColumnOf(text.section(QLatin1Char('|'), 3));
        FErrorText = text.section(QLatin1Char('|'), 3);
        FErrorFound = true;
        Q_EMIT ErrorReported(FErrorLine, FErrorColumn);
        return;
    } else if (text == QLatin1String("FINISHED")) {
        FFinished = true;
        Q_EMIT RunFinished();
        return;
    }
    if (IsBlank(text) || text == QLatin1String("-"))
        return;
    Append(TScriptLines::splitText(text));
}

void TCompileLog::AppendCompletion(const QDateTime& when)
{
    Append({QString(), QStringLiteral("---"), QStringLiteral("Compile finished: ") + FormatCompileTime(when),
            QStringLiteral("---"), QStringLiteral("Hit F9 to run the setup file")});
}

void TCompileLog::Append(const QStringList& lines)
{
    FLines += lines;
    Q_EMIT LinesAdded(lines);
}

QString TCompileLog::LogFileOf(const TInnoScript& script)
{
    QString name = script.GetSettingsValue(QStringLiteral("LogFile"));
    if (name.startsWith(QLatin1Char('"')))
        name.remove(0, 1);
    if (name.endsWith(QLatin1Char('"')))
        name.chop(1);
    if (name.isEmpty())
        return {};
    const QString base = script.Filename().isEmpty() ? QDir::currentPath() : QFileInfo(script.Filename()).absolutePath();
    return platform::HostPathFromWindows(name, base);
}

QString TCompileLog::WriteLogFile(const TInnoScript& script) const
{
    const QString path = LogFileOf(script);
    if (path.isEmpty())
        return {};
    const bool append = script.GetSettingsValue(QStringLiteral("LogFileOverwrite")).toLower() == QLatin1String("false");

    QByteArray content;
    QFile old(path);
    if (append && old.open(QIODevice::ReadOnly)) {
        content = old.readAll();
        old.close();
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += '\n';
    }
    // UTF-8 with the host's line breaks: compiler paths may hold any character.
    const QStringList lines = FLines + QStringList{QString(), QString()};
    content += (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();

    QString error;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("The folder could not be created.");
    } else {
        error = platform::WriteWholeFile(path, content);
    }
    if (error.isEmpty())
        return {};
    return QStringLiteral("Unable to create log file...\r\n\r\n") + path + QStringLiteral("\r\n\r\n") + error;
}
