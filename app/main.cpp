#include "editors/MessageBoxes.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    const QStringList arguments = app.arguments().mid(1);
    // A compile from the command line runs unattended: its messages go to standard error.
    TStandardErrorMessageBoxes unattended;
    if (TCompileCommands::CompileModeRequested(arguments))
        TMessageBoxes::Install(&unattended);
    TfrmMain window(arguments, std::make_unique<TInnoPreferences>());
    window.show();
    const int result = app.exec();
    return result != 0 ? result : window.ExitCode();
}
