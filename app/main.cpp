#include "preferences/InnoPreferences.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    TfrmMain window(app.arguments().mid(1), std::make_unique<TInnoPreferences>());
    window.show();
    return app.exec();
}
