#include "widgets/ShellOpen.h"

#include "compile/ExecutableKind.h"
#include "compile/ProgramCommand.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QMimeDatabase>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

TShellOpener& opener()
{
    static TShellOpener current;
    return current;
}

bool openForReal(const QString& file)
{
    if (IsWindowsExecutable(file)) {
        QProcess process;
        TProgramCommand::For(file, {}).ApplyTo(process);
        process.setWorkingDirectory(QFileInfo(file).absolutePath());
        return process.startDetached();
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

TUrlOpener& urlOpener()
{
    static TUrlOpener current;
    return current;
}

QString StartFailure(const QProcess& process)
{
    switch (process.error()) {
    case QProcess::FailedToStart:
        return QFileInfo::exists(process.program()) || !process.program().contains(QLatin1Char('/'))
                   ? QStringLiteral("it could not be started (%1)").arg(process.errorString())
                   : QStringLiteral("the file does not exist");
    default:
        return process.errorString();
    }
}

} // namespace

bool OpenUrl(const QUrl& url)
{
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

void SetUrlOpener(TUrlOpener opener)
{
    urlOpener() = std::move(opener);
}

bool HasOpenerFor(const QString& file)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (urlOpener() || opener())
        return true;
    // The desktop's association for the file's type; without xdg-mime nothing can be asked.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(file).name()});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(file);
    return true;
#endif
}

QStringList HelpPageCommand(const QString& desktopEntry, const QString& helpFile, const QString& page)
{
    const QString entry = desktopEntry.toLower();
    if (entry.contains(QLatin1String("kchmviewer")))
        return {QStringLiteral("kchmviewer"), QStringLiteral("-showPage"), page, helpFile};
    if (entry.contains(QLatin1String("xchm")))
        return {QStringLiteral("xchm"), QStringLiteral("file:") + helpFile + QStringLiteral("#xchm:") + page};
    return {};
}

bool OpenHelpPage(const QString& helpFile, const QString& page)
{
    if (urlOpener()) {
        QUrl url = QUrl::fromLocalFile(helpFile);
        url.setFragment(page);
        return urlOpener()(url);
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(helpFile).name()});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return false;
    const QStringList command = HelpPageCommand(QString::fromUtf8(query.readAllStandardOutput().trimmed()), helpFile, page);
    return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
#else
    Q_UNUSED(helpFile);
    Q_UNUSED(page);
    return false;
#endif
}

QString StartProgram(const QString& program, const QStringList& arguments)
{
    if (!QFileInfo(program).isFile())
        return QStringLiteral("the file does not exist");
    QProcess process;
    TProgramCommand::For(program, arguments).ApplyTo(process);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    if (process.startDetached())
        return {};
    return StartFailure(process);
}

QString RunProgramAndWait(const QString& program, const QStringList& arguments)
{
    if (!QFileInfo(program).isFile())
        return QStringLiteral("the file does not exist");
    QProcess process;
    TProgramCommand::For(program, arguments).ApplyTo(process);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return StartFailure(process);
    loop.exec();
    if (process.error() == QProcess::FailedToStart)
        return StartFailure(process);
    return {};
}

bool ShellOpen(const QString& file)
{
    return opener() ? opener()(file) : openForReal(file);
}

void SetShellOpener(TShellOpener replacement)
{
    opener() = std::move(replacement);
}
