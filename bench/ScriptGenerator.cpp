#include "ScriptGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

QTemporaryDir& scriptFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString SyntheticScriptFolder()
{
    return scriptFolder().path();
}

const QString& SyntheticScript(int lines)
{
    static std::map<int, QString> files;
    auto it = files.find(lines);
    if (it == files.end())
        it = files.emplace(lines, GenerateScriptFile(scriptFolder().path(), lines)).first;
    return it->second;
}

const QString& WholeSyntheticScript(int lines)
{
    static std::map<int, QString> files;
    auto it = files.find(lines);
    if (it != files.end())
        return it->second;
    QFile synthetic(SyntheticScript(lines));
    synthetic.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(synthetic.readAll());
    const QString folder = QStringLiteral("%1/whole-%2").arg(scriptFolder().path()).arg(lines);
    static const QRegularExpression source(QStringLiteral("^Source: \"([^\"]+)\""),
                                           QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator sources = source.globalMatch(text);
    while (sources.hasNext()) {
        const QString file = folder + QLatin1Char('/') + sources.next().captured(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile(file).open(QIODevice::WriteOnly);
    }
    const QString path = QStringLiteral("%1/whole.iss").arg(folder);
    QFile whole(path);
    whole.open(QIODevice::WriteOnly);
    whole.write(text.replace(QLatin1String("Components: main"), QLatin1String("Components: comp0")).toUtf8());
    return files.emplace(lines, path).first->second;
}

QString GenerateScriptFile(const QString& folder, int lines)
{
    const QString path = QStringLiteral("%1/synthetic-%2.iss").arg(folder).arg(lines);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QTextStream out(&file);
    const int files = lines / 2;
    const int others = lines - files;
    const int perSection = others / 14; // twelve other sections, [Setup] and [Code]

    out << "[Setup]\r\nAppName=Synthetic\r\nAppVersion=1.0\r\nDefaultDirName={autopf}\\Synthetic\r\n";
    for (int i = 4; i < perSection; ++i)
        out << "; setting comment " << i << "\r\n";
    out << "\r\n[Files]\r\n";
    for (int i = 0; i < files; ++i)
        out << "Source: \"bin\\sub" << i % 97 << "\\file" << i << ".dll\"; DestDir: \"{app}\\lib" << i % 13
            << "\"; Flags: ignoreversion; Components: main\r\n";

    struct Kind {
        const char* header;
        const char* line;
    };
    const Kind kinds[] = {
        {"[Dirs]", "Name: \"{app}\\data%1\"; Flags: uninsneveruninstall"},
        {"[Icons]", "Name: \"{group}\\App %1\"; Filename: \"{app}\\app%1.exe\""},
        {"[INI]", "Filename: \"{app}\\app.ini\"; Section: \"S%1\"; Key: \"K\"; String: \"V%1\""},
        {"[Registry]", "Root: HKCU; Subkey: \"Software\\Synthetic\\%1\"; ValueType: string; ValueName: \"N\"; ValueData: \"D\""},
        {"[InstallDelete]", "Type: files; Name: \"{app}\\old%1.txt\""},
        {"[UninstallDelete]", "Type: filesandordirs; Name: \"{app}\\cache%1\""},
        {"[Run]", "Filename: \"{app}\\tool%1.exe\"; Parameters: \"/quiet\"; Flags: nowait postinstall"},
        {"[UninstallRun]", "Filename: \"{app}\\cleanup%1.exe\"; RunOnceId: \"c%1\""},
        {"[Types]", "Name: \"type%1\"; Description: \"Type %1\""},
        {"[Components]", "Name: \"comp%1\"; Description: \"Component %1\"; Types: type1"},
        {"[Tasks]", "Name: \"task%1\"; Description: \"Task %1\"; GroupDescription: \"Extra\""},
        {"[CustomMessages]", "Msg%1=Custom message number %1"},
    };
    for (const Kind& kind : kinds) {
        out << "\r\n" << kind.header << "\r\n";
        for (int i = 0; i < perSection - 2; ++i)
            out << QString::fromLatin1(kind.line).arg(i) << "\r\n";
    }
    out << "\r\n[Code]\r\n";
    for (int i = 0; i < perSection - 2; ++i)
        out << (i % 5 == 0 ? "function Check" + QString::number(i) + ": Boolean;" : QStringLiteral("  Result := True;")) << "\r\n";
    return path;
}

QString GenerateCompileProject(const QString& folder, int fileCount)
{
    QRandomGenerator random(4);
    const QStringList words{"setup", "install", "file", "folder", "compile", "script", "wine", "header",
                            "value", "entry", "section", "program", "archive", "version", "icon"};
    QString files;
    for (int i = 0; i < fileCount; ++i) {
        const QString name = QStringLiteral("payload/dir%1/file%2.txt").arg(i % 10).arg(i);
        QDir().mkpath(QFileInfo(QDir(folder).filePath(name)).absolutePath());
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::WriteOnly);
        QByteArray content;
        const int size = 2000 + int(random.bounded(30000));
        while (content.size() < size)
            content += words[random.bounded(int(words.size()))].toLatin1() + (random.bounded(12) == 0 ? "\n" : " ");
        file.write(content);
        files += QStringLiteral("Source: \"%1\"; DestDir: \"{app}\\dir%2\"\n").arg(QString(name).replace('/', '\\')).arg(i % 10);
    }
    const QString script = QDir(folder).filePath(QStringLiteral("bench.iss"));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(("[Setup]\nAppName=Bench\nAppVersion=1.0\nDefaultDirName={autopf}\\Bench\nOutputDir=out\n"
                "OutputBaseFilename=benchsetup\n[Files]\n" + files).toUtf8());
    return script;
}

double RunProcessMs(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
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
