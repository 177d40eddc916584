#pragma once

#include <QList>
#include <QString>

// The bookmarks of each file the user set them in, kept in "bookmarks.json" in the data folder
// (never in the file itself), by the file's full path.
class TFileBookmarks {
public:
    // The store in the data folder.
    static QString DefaultFile();

    explicit TFileBookmarks(QString storeFile = DefaultFile());

    // The bookmarked lines (0-based, in order) of the file; none when the store has none or
    // cannot be read.
    QList<int> Lines(const QString& file) const;
    // Keeps the lines for the file (no lines: the file is forgotten). Returns an empty string
    // when the store was written, else a sentence saying why not.
    QString Store(const QString& file, const QList<int>& lines) const;

private:
    QString FStoreFile;
};
