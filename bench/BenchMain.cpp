#include "BenchMain.h"

#include "platform/DataFolder.h"
#include "preferences/InnoPreferences.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

int RunWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // The windows start with the preferences and placements a new user has: Qt's test folders
    // are shared with the tests, and one may have left its own settings there (change marks
    // turned off, say). What is only cached there, such as the catalogue, stays.
    if (TInnoPreferences::DefaultFile().contains(QLatin1String(".qttest"))) {
        QFile::remove(TInnoPreferences::DefaultFile());
        QFile::remove(platform::CommonAppData() + QStringLiteral("forms.ini"));
    }
    return RunBenchmarks(argc, argv);
}

void ShowPainted(QWidget& window)
{
    window.show();
    window.repaint();
    QCoreApplication::processEvents();
}
