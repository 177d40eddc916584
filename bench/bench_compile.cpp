// Whole-process time of a compile: `corvane-cli compile` against Inno Setup's own ISCC.exe under
// Wine, on the same generated script with a few hundred files, alternating, five runs each after
// one warm-up run of each. Goal: Corvane's median at most 1.10 times ISCC's.
#include "ScriptGenerator.h"
#include "platform/WindowsPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 300;
constexpr int Runs = 5;

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("WINEPREFIX") && !qEnvironmentVariableIsEmpty("CORVANE_TEST_WINEPREFIX"))
        qputenv("WINEPREFIX", qgetenv("CORVANE_TEST_WINEPREFIX"));
    qputenv("WINEDEBUG", "-all");

    QTemporaryDir dir;
    const QString script = GenerateCompileProject(dir.path(), FileCount);
    const QString innoDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
    const QString cli = QStringLiteral(CORVANE_CLI);
    const QStringList corvaneArgs{QStringLiteral("compile"), script, QStringLiteral("--compiler-dir"), innoDir};
    // ISCC takes a leading "/" for one of its switches: it gets the path as Windows sees it.
    const QStringList isccArgs{QDir(innoDir).filePath(QStringLiteral("ISCC.exe")), platform::WindowsPathFromHost(script)};

    RunProcessMs(cli, corvaneArgs); // warm-up: Wine server, file cache
    RunProcessMs(QStringLiteral("wine"), isccArgs);
    QList<double> corvane, iscc;
    for (int i = 0; i < Runs; ++i) {
        corvane.append(RunProcessMs(cli, corvaneArgs));
        iscc.append(RunProcessMs(QStringLiteral("wine"), isccArgs));
    }
    const auto list = [](const QList<double>& v) {
        QStringList s;
        for (double ms : v)
            s << QString::number(ms, 'f', 0);
        return s.join(QLatin1String(", "));
    };
    const double ratio = Median(corvane) / Median(iscc);
    std::printf("%d files, %d runs each (ms)\n", FileCount, Runs);
    std::printf("corvane-cli compile: %s  median %.0f ms\n", qPrintable(list(corvane)), Median(corvane));
    std::printf("ISCC.exe under Wine: %s  median %.0f ms\n", qPrintable(list(iscc)), Median(iscc));
    std::printf("ratio %.3f (goal at most 1.10): %s\n", ratio, ratio <= 1.10 ? "met" : "NOT met");
    return ratio <= 1.10 ? 0 : 1;
}
