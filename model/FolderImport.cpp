#include "model/FolderImport.h"

#include "model/FileDirEntries.h"
#include "model/ParameterName.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

struct Walk {
    QStringList folders; // host paths, depth first
    QSet<QString> seen;  // canonical paths
    QStringList problems;

    void visit(const QString& path)
    {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical)) {
            problems.append(QStringLiteral("The folder %1 leads back to a folder already added.").arg(QDir::toNativeSeparators(path)));
            return;
        }
        seen.insert(canonical);
        folders.append(path);
        QDir dir(path);
        if (!info.isReadable() || !info.isExecutable()) {
            problems.append(QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
            return;
        }
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            visit(sub.absoluteFilePath());
    }
};

} // namespace

TFolderImport ImportFolder(const QString& folder, const TAddDirectoryOptions& options,
                           const std::function<QString(const QString&)>& sourceOf)
{
    TFolderImport result;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Walk walk;
    if (options.addSubDirs) {
        walk.visit(root);
    } else {
        walk.folders.append(root);
    }
    result.problems = walk.problems;
    const QDir parent = QFileInfo(root).dir();
    // The folder as installed: {app}, then the folder's own name and the path below it.
    const auto destOf = [&parent](const QString& path) {
        return QStringLiteral("{app}\\") + QDir::toNativeSeparators(parent.relativeFilePath(path)).replace(QLatin1Char('/'), QLatin1Char('\\'));
    };
    for (qsizetype i = 0; i < walk.folders.size(); ++i) {
        if (i == 0 ? !options.addDirs : !options.addSubDirs)
            continue;
        auto dir = std::make_unique<TInnoScriptDir>();
        dir->SetParameter(Parameter(TParameterName::Name), destOf(walk.folders[i]));
        result.entries.push_back(std::move(dir));
    }
    if (!options.addFiles)
        return result;
    QString wildcard = options.wildcard.trimmed();
    // Windows lists every name for *.*, also names without a dot.
    if (wildcard.isEmpty() || wildcard == QLatin1String("*.*"))
        wildcard = QStringLiteral("*");
    for (const QString& path : std::as_const(walk.folders)) {
        const QString dest = destOf(path) + QLatin1Char('\\');
        const QFileInfoList files = QDir(path).entryInfoList({wildcard}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& file : files) {
            auto entry = std::make_unique<TInnoScriptFile>();
            entry->SetParameter(Parameter(TParameterName::Source), sourceOf(file.absoluteFilePath()));
            entry->SetParameter(Parameter(TParameterName::DestDir), dest);
            result.entries.push_back(std::move(entry));
        }
    }
    return result;
}
