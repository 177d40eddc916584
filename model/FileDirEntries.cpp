#include "model/FileDirEntries.h"

#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The part after the last "\" or "/" or drive colon.
QString namePart(const QString& path)
{
    const qsizetype cut = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                                    path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

// A file name pattern as Windows reads it: "*" any run of characters, "?" any one, every other
// character itself (brackets too), letter case ignored; a final ".*" also matches a name without
// any extension, so "*.*" matches every name.
QRegularExpression windowsWildcard(const QString& pattern)
{
    const bool dotStar = pattern.endsWith(QLatin1String(".*"));
    const QString body = dotStar ? pattern.chopped(2) : pattern;
    QString re;
    for (const QChar c : body) {
        if (c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    if (dotStar)
        re += QLatin1String("(?:\\..*)?");
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// Does any file or folder match the (host) path taken as a wildcard pattern?
bool matchesPattern(const QString& hostPath)
{
    const QFileInfo info(hostPath);
    if (info.exists())
        return true;
    // The compiler runs under Wine, which ignores letter case: so does the check.
    const QString folder = platform::FindPathIgnoringCase(info.absolutePath());
    if (folder.isEmpty())
        return false;
    const QRegularExpression re = windowsWildcard(info.fileName());
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(), [&re](const QString& name) { return re.match(name).hasMatch(); });
}

} // namespace

bool TInnoScriptFile::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"source:"});
}

QString TInnoScriptFile::FileName() const
{
    return namePart(Source());
}

QString TInnoScriptFile::Destination() const
{
    const QString destName = DestName();
    return DestDir() + QLatin1Char('\\') + (destName.isEmpty() ? FileName() : destName);
}

QString TInnoScriptFile::FileExt() const
{
    const QString name = FileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QString TInnoScriptFile::FileType() const
{
    static const QMimeDatabase db;
    const QString name = FileName();
    // The type follows from the name alone, and looking it up takes the database a few hundred
    // thousand instructions: a list page asks again for every row each time it paints. The
    // names seen last are remembered (per thread, so no lock is needed).
    thread_local QHash<QString, QString> known;
    if (const auto found = known.constFind(name); found != known.cend())
        return *found;
    if (known.size() >= 4096)
        known.clear();
    QString result;
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && !type.comment().isEmpty()) {
        result = type.comment();
    } else {
        const QString ext = FileExt();
        result = ext.isEmpty() ? QStringLiteral("File") : ext.mid(1).toUpper() + QLatin1String(" File");
    }
    known.insert(name, result);
    return result;
}

void TInnoScriptFile::ConvertFilePath(bool absolute, const QString& scriptDir)
{
    // Relative sources are taken against the script's folder, passed in: the process's current
    // folder is never changed, since the compile thread may be reading it.
    const QString source = Source();
    // An empty Source names no file: there is nothing to expand or to make relative.
    const QString host = source.isEmpty() ? QString() : platform::HostPathFromWindows(source, scriptDir);
    if (!host.isEmpty()) {
        if (absolute) {
            SetIndexedParameter(1, platform::WindowsPathFromHost(host));
        } else if (platform::DriveOfHostPath(host) == platform::DriveOfHostPath(scriptDir)) {
            QString relative = QDir(scriptDir).relativeFilePath(host);
            SetIndexedParameter(1, relative.replace(QLatin1Char('/'), QLatin1Char('\\')));
        }
    }
}

bool TInnoScriptDir::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:"});
}

QString TInnoScriptDir::DestDir() const
{
    const QString name = Name();
    const qsizetype cut = name.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? name : name.left(cut);
}

QString TInnoScriptDir::DirName() const
{
    const QString name = Name();
    const qsizetype cut = name.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? name : name.mid(cut + 1);
}

TInnoScriptIcon::TInnoScriptIcon()
{
    SetIndexedParameter(12, QStringLiteral("{group}\\"));
}

bool TInnoScriptIcon::IsEntryLine(const QString& line)
{
    return HasParameterKeys(line, {"name:", "filename:"});
}

void TInnoScriptFiles::PopulateDestFiles(QStringList& strings, QList<TInnoScriptFile*>* entries)
{
    Refresh();
    strings.clear();
    if (entries)
        entries->clear();
    for (int i = 0; i < Count(); ++i) {
        TInnoScriptFile* file = Items(i);
        strings.append(file->Destination());
        if (entries)
            entries->append(file);
    }
}

bool TInnoScriptFiles::Verify(const QStringList& defines, QStringList& unknownFiles, const QString& scriptDir) const
{
    unknownFiles.clear();
    const QString& base = scriptDir;
    for (int i = 0; i < Count(); ++i) {
        QString s = Items(i)->Source();
        for (const QString& define : defines) {
            const qsizetype eq = define.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            s.replace(QLatin1String("{#") + define.left(eq) + QLatin1Char('}'), define.mid(eq + 1));
        }
        s.remove(QLatin1Char('"'));
        // An empty Source matches no file (taken as a path it would name the current folder).
        const QString host = s.isEmpty() ? QString() : platform::HostPathFromWindows(s, base);
        if (host.isEmpty() || !matchesPattern(host))
            unknownFiles.append(s);
    }
    return unknownFiles.isEmpty();
}
