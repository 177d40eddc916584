#include "preferences/FileBookmarks.h"

#include "platform/DataFolder.h"
#include "platform/FileWriting.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The same file under every name it is reached by.
QString keyOf(const QString& file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QJsonObject readFiles(const QString& storeFile)
{
    QFile store(storeFile);
    if (!store.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(store.readAll()).object().value(QStringLiteral("files")).toObject();
}

} // namespace

QString TFileBookmarks::DefaultFile()
{
    return platform::CommonAppData() + QLatin1String("bookmarks.json");
}

TFileBookmarks::TFileBookmarks(QString storeFile)
    : FStoreFile(std::move(storeFile))
{
}

QList<int> TFileBookmarks::Lines(const QString& file) const
{
    QList<int> lines;
    if (file.isEmpty())
        return lines;
    // Lines are kept 1-based, as the user counts them.
    for (const QJsonValue& value : readFiles(FStoreFile).value(keyOf(file)).toArray())
        if (value.toInt() > 0)
            lines.append(value.toInt() - 1);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

QString TFileBookmarks::Store(const QString& file, const QList<int>& lines) const
{
    if (file.isEmpty())
        return {};
    QJsonObject files = readFiles(FStoreFile);
    const QString key = keyOf(file);
    if (lines.isEmpty() && !files.contains(key))
        return {};
    QJsonArray saved;
    for (int line : lines)
        saved.append(line + 1);
    if (lines.isEmpty())
        files.remove(key);
    else
        files.insert(key, saved);
    const QJsonObject root{{QStringLiteral("files"), files}};
    return platform::WriteWholeFile(FStoreFile, QJsonDocument(root).toJson(QJsonDocument::Indented));
}
