#include "BenchMain.h"

#include <QApplication>
#include <QStandardPaths>
#include <QWidget>

int RunWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    return RunBenchmarks(argc, argv);
}

void ShowPainted(QWidget& window)
{
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
}
