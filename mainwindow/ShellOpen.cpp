#include "mainwindow/ShellOpen.h"

#include "compile/ExecutableKind.h"
#include "compile/ProgramCommand.h"

#include <QDesktopServices>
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

} // namespace

bool ShellOpen(const QString& file)
{
    return opener() ? opener()(file) : openForReal(file);
}

void SetShellOpener(TShellOpener replacement)
{
    opener() = std::move(replacement);
}
