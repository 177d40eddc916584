#include "widgets/FileIcons.h"

#include "platform/PeIcons.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

namespace {

QIcon genericFileIcon()
{
    static const QIcon icon = QFileIconProvider().icon(QFileIconProvider::File);
    return icon;
}

QList<QImage> imagesOfIco(const QByteArray& ico)
{
    QByteArray copy = ico;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        const QImage image = reader.read();
        if (!image.isNull())
            images.append(image);
        if (!reader.jumpToNextImage())
            break;
    }
    return images;
}

QIcon iconOfIco(const QByteArray& ico)
{
    QIcon icon;
    for (const QImage& image : imagesOfIco(ico))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace

QIcon FileIcon(const QString& hostPath)
{
    const QFileInfo info(hostPath);
    const QString ext = info.suffix().toLower();
    if (info.isFile() && (ext == QLatin1String("exe") || ext == QLatin1String("dll"))) {
        const QList<QByteArray> groups = ReadPeIconGroups(hostPath);
        if (!groups.isEmpty()) {
            const QIcon icon = iconOfIco(groups.first());
            if (!icon.isNull())
                return icon;
        }
    }
    if (info.isFile() && ext == QLatin1String("ico")) {
        const QIcon icon(hostPath);
        if (!icon.isNull())
            return icon;
    }
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (!themed.isNull())
        return themed;
    if (info.exists())
        return QFileIconProvider().icon(info);
    return genericFileIcon();
}

QString IconSourcePath(const TInnoScriptBaseFileDir& entry, const TInnoScript& script)
{
    const QString source = UnquoteValue(entry.IconSource());
    QString folder = QFileInfo(script.Filename()).absolutePath();
    if (script.Filename().isEmpty())
        folder = QDir::currentPath();
    return platform::HostPathFromWindows(source, folder);
}

QPixmap LoadIcon(const TInnoScriptBaseFileDir& entry, const TInnoScript& script)
{
    const QIcon icon = FileIcon(IconSourcePath(entry, script));
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.paint(&painter, QRect(2, 2, 16, 16));
    return picture;
}

QList<QImage> LoadFileIcons(const QString& file)
{
    QList<QImage> result;
    for (const QByteArray& ico : ReadPeIconGroups(file)) {
        QImage largest;
        for (const QImage& image : imagesOfIco(ico)) {
            if (image.width() * image.height() > largest.width() * largest.height())
                largest = image;
        }
        if (!largest.isNull())
            result.append(largest);
    }
    if (result.isEmpty() && file.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            result = imagesOfIco(f.readAll());
    }
    return result;
}

TFileImages::TFileImages()
{
    Clear();
}

void TFileImages::Clear()
{
    FIconIndexes.clear();
    FPictures = {genericFileIcon()};
}

int TFileImages::IconIndexFor(const TInnoScriptFile& file, const TInnoScript& script)
{
    int index = 0;
    const QString ext = file.FileExt();
    const QString name = file.FileName();
    if (ext != QLatin1String(".exe")) {
        // Extension keys are never added, so ordinary files keep picture 0.
        if (const int i = int(FIconIndexes.indexOf(ext)); i >= 0)
            index = i + 1;
    }
    if (const int i = int(FIconIndexes.indexOf(name)); i >= 0)
        index = i + 1;
    if (index == 0 && ext == QLatin1String(".exe")) {
        FPictures.append(QIcon(LoadIcon(file, script)));
        FIconIndexes.append(name);
        index = int(FPictures.size()) - 1;
    }
    return index;
}
