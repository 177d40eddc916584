#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// The real Wine prefix of the tests, and private copies of it that a test may write to.
namespace wineprefix {

// The prefix that scripts/test makes once; made here when a test runs on its own.
inline QString TestPrefix(const QString& sourceDir)
{
    QString prefix = qEnvironmentVariable("CORVANE_TEST_WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QLatin1String("/.cache/corvane/wineprefix-test");
    if (!QFile::exists(prefix + QLatin1String("/system.reg")))
        QProcess::execute(sourceDir + QLatin1String("/scripts/make-wine-prefix"), {prefix});
    return prefix;
}

// A private copy of a prefix for writing: its registry files, and drive links to the original's
// drive C: (which the reg tool only reads) and to the host's root.
inline bool CopyPrefix(const QString& from, const QString& to)
{
    QDir().mkpath(to + QLatin1String("/dosdevices"));
    for (const char* name : {"system.reg", "user.reg", "userdef.reg", ".update-timestamp"})
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1String(name), to + QLatin1Char('/') + QLatin1String(name)))
            return false;
    return QFile::link(from + QLatin1String("/drive_c"), to + QLatin1String("/dosdevices/c:"))
        && QFile::link(QStringLiteral("/"), to + QLatin1String("/dosdevices/z:"));
}

} // namespace wineprefix
