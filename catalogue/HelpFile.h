#pragma once

#include <QString>
#include <QStringList>

struct chmFile;

// A compiled HTML help file (".chm") opened for reading its pages, through chmlib.
class THelpFile {
public:
    explicit THelpFile(const QString& path);
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    bool IsOpen() const { return FFile != nullptr; }
    // The paths of the pages and files inside ("/topic_consts.htm"), in the file's order.
    QStringList Paths() const;
    // The page at that path as text (the help pages are UTF-8); empty when it is missing or
    // cannot be read whole.
    QString Page(const QString& path) const;

private:
    chmFile* FFile = nullptr;
};
