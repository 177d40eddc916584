#include "ScriptGenerator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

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
