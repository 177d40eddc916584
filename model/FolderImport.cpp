#include "model/FolderImport.h"

#include "model/CompilerRules.h"
#include "model/FileDirEntries.h"
#include "model/ParameterName.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

bool byName(const QString& a, const QString& b)
{
    return a.compare(b) < 0; // the order of QDir::Name
}

// One folder's subfolders (hidden ones left out) and the files that match the name filters, each
// sorted by name. The folder is read once for both: reading a large folder costs the kernel
// about as much again each time it is opened.
struct Listing {
    QStringList folders;
    QStringList files;
};

Listing listFolder(const QString& folder, const QStringList& nameFilters)
{
    Listing listing;
    QDirIterator it(folder, nameFilters, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isDir())
            listing.files.append(it.fileName());
        else if (!info.isHidden())
            listing.folders.append(it.fileName());
    }
    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    std::sort(listing.files.begin(), listing.files.end(), byName);
    return listing;
}

struct Walk {
    QStringList nameFilters;
    QStringList folders;      // host paths, depth first
    QList<QStringList> files; // the names of each folder's files
    QSet<QString> seen;       // canonical paths
    QStringList problems;

    void visit(const QString& path)
    {
        if (HoldsLineBreak(path)) {
            problems.append(LeftOutForLineBreak(QStringLiteral("The folder %1").arg(ShownWithBreaks(QDir::toNativeSeparators(path)))));
            return;
        }
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical)) {
            problems.append(QStringLiteral("The folder %1 leads back to a folder already added.").arg(QDir::toNativeSeparators(path)));
            return;
        }
        seen.insert(canonical);
        folders.append(path);
        files.append(QStringList());
        if (!info.isReadable() || !info.isExecutable()) {
            problems.append(QStringLiteral("The folder %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
            return;
        }
        Listing listing = listFolder(path, nameFilters);
        files.back() = std::move(listing.files);
        for (const QString& name : std::as_const(listing.folders))
            visit(path + QLatin1Char('/') + name);
    }
};

} // namespace

TFolderImport ImportFolder(const QString& folder, const TAddDirectoryOptions& options,
                           const std::function<QString(const QString&)>& sourceOf)
{
    TFolderImport result;
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString wildcard = options.wildcard.trimmed();
    // Windows lists every name for *.*, also names without a dot.
    if (wildcard.isEmpty() || wildcard == QLatin1String("*.*"))
        wildcard = QStringLiteral("*");
    Walk walk;
    // "*" needs no name filter, which Qt would compile into a pattern for every folder.
    if (wildcard != QLatin1String("*"))
        walk.nameFilters = QStringList{wildcard};
    if (options.addSubDirs || HoldsLineBreak(root)) {
        walk.visit(root);
    } else {
        walk.folders.append(root);
        walk.files.append(listFolder(root, walk.nameFilters).files);
    }
    result.problems = walk.problems;
    const QDir parent = QFileInfo(root).dir();
    // The folder as installed: {app}, then the folder's own name and the path below it, whose
    // braces are literal in these parameters that expand constants.
    const auto destOf = [&parent](const QString& path) {
        return QStringLiteral("{app}\\")
            + compiler_rules::LiteralInConstants(parent.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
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
    for (qsizetype i = 0; i < walk.folders.size(); ++i) {
        const QString& path = walk.folders[i];
        const QString dest = destOf(path) + QLatin1Char('\\');
        for (const QString& name : std::as_const(walk.files[i])) {
            if (HoldsLineBreak(name)) {
                result.problems.append(LeftOutForLineBreak(
                    QStringLiteral("The file %1").arg(ShownWithBreaks(QDir::toNativeSeparators(path + QLatin1Char('/') + name)))));
                continue;
            }
            auto entry = std::make_unique<TInnoScriptFile>();
            entry->SetParameter(Parameter(TParameterName::Source), sourceOf(path + QLatin1Char('/') + name));
            entry->SetParameter(Parameter(TParameterName::DestDir), dest);
            result.entries.push_back(std::move(entry));
        }
    }
    return result;
}
