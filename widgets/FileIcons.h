#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>

class TInnoScript;
class TInnoScriptBaseFileDir;
class TInnoScriptFile;

// The icon shown for a file: a program's or icon file's own icon, else the icon of its type,
// else a generic file icon. Never throws.
QIcon FileIcon(const QString& hostPath);

// The host path of an entry's icon source: as written, else relative to the script's folder.
QString IconSourcePath(const TInnoScriptBaseFileDir& entry, const TInnoScript& script);

// A 20 by 20 picture for a [Files] entry with its small icon at (2, 2); other entries' icons
// at their own size. Transparent around the icon.
QPixmap LoadIcon(const TInnoScriptBaseFileDir& entry, const TInnoScript& script);

// Every icon the file holds, in order, at its largest size.
QList<QImage> LoadFileIcons(const QString& file);

// The pictures of the Files list: picture 0 for folders and ordinary files, then one picture per
// program file name, loaded once per fill (FIconIndexes holds the keys, picture k is key k - 1).
class TFileImages {
public:
    TFileImages();
    // Empties the cache and puts picture 0 back.
    void Clear();
    int IconIndexFor(const TInnoScriptFile& file, const TInnoScript& script);
    QIcon Picture(int index) const { return FPictures.value(index); }
    int Count() const { return int(FPictures.size()); }
    const QStringList& IconIndexes() const { return FIconIndexes; }

private:
    QStringList FIconIndexes;
    QList<QIcon> FPictures;
};
