// Whole-process time of a compile: `corvane-cli compile` against Inno Setup's own ISCC.exe under
// Wine, on the same generated script with a few hundred files, alternating, five runs each after
// one warm-up run of each. Goal: Corvane's median at most 1.10 times ISCC's.
#include "platform/WindowsPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int FileCount = 300;
constexpr int Runs = 5;

// Files of a few kilobytes of words, so that compression has real work.
QString MakeProject(const QTemporaryDir& dir)
{
    QRandomGenerator random(4);
    const QStringList words{"setup", "install", "file", "folder", "compile", "script", "wine", "header",
                            "value", "entry", "section", "program", "archive", "version", "icon"};
    QString files;
    for (int i = 0; i < FileCount; ++i) {
        const QString name = QStringLiteral("payload/dir%1/file%2.txt").arg(i % 10).arg(i);
        QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath());
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        QByteArray content;
        const int size = 2000 + int(random.bounded(30000));
        while (content.size() < size)
            content += words[random.bounded(int(words.size()))].toLatin1() + (random.bounded(12) == 0 ? "\n" : " ");
        file.write(content);
        files += QStringLiteral("Source: \"%1\"; DestDir: \"{app}\\dir%2\"\n").arg(QString(name).replace('/', '\\')).arg(i % 10);
    }
    const QString script = dir.filePath(QStringLiteral("bench.iss"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(("[Setup]\nAppName=Bench\nAppVersion=1.0\nDefaultDirName={autopf}\\Bench\nOutputDir=out\n"
                "OutputBaseFilename=benchsetup\n[Files]\n" + files).toUtf8());
    return script;
}

double RunMs(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed with exit code %d\n", qPrintable(program), process.exitCode());
        std::exit(2);
    }
    return ms;
}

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
    const QString script = MakeProject(dir);
    const QString innoDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
    const QString cli = QStringLiteral(CORVANE_CLI);
    const QStringList corvaneArgs{QStringLiteral("compile"), script, QStringLiteral("--compiler-dir"), innoDir};
    // ISCC takes a leading "/" for one of its switches: it gets the path as Windows sees it.
    const QStringList isccArgs{QDir(innoDir).filePath(QStringLiteral("ISCC.exe")), platform::WindowsPathFromHost(script)};

    RunMs(cli, corvaneArgs); // warm-up: Wine server, file cache
    RunMs(QStringLiteral("wine"), isccArgs);
    QList<double> corvane, iscc;
    for (int i = 0; i < Runs; ++i) {
        corvane.append(RunMs(cli, corvaneArgs));
        iscc.append(RunMs(QStringLiteral("wine"), isccArgs));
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
