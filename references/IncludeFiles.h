#pragma once

#include "references/ReferenceIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The include files of a reference index: every #include its root file holds, found where the
// preprocessor finds it (FindIncludeFile), indexed in turn with the includes it names, each file
// once. An include is read from the text its owner holds open when there is one, else from the
// disk, and that copy is kept until Forget.
class TIncludeFiles {
public:
    // The lines of a file its owner holds open.
    struct TOpenText {
        int count = 0;
        TReferenceIndex::LineSource line;
    };
    using OpenTextOf = std::function<std::optional<TOpenText>(const QString& file)>;

    explicit TIncludeFiles(TReferenceIndex& index, OpenTextOf openText = {});

    // Finds and indexes the includes of the root file of the index (folder: where that file lies,
    // empty when it has none; compilerDir: for "compiler:" and <name> includes). Files it no
    // longer reaches leave the index.
    void Follow(const QString& root, const QString& folder, const QString& compilerDir);
    // Every #include met by the last Follow was found and read: only then can a name be told unused.
    bool AllRead() const { return FAllRead; }
    // The includes the last Follow reached, in the order met.
    QStringList Files() const { return FReached; }
    // A line of an include read from the disk.
    QString DiskLine(const QString& file, int line) const { return FDiskLines.value(file).value(line); }
    // The file leaves the index and its disk copy is dropped: the next Follow reads it again.
    void Forget(const QString& file);
    void ForgetAll();

    // The name the index gives an include file: one name per file, whichever way a path to it is
    // written.
    static QString FileKey(const QString& path);

private:
    TReferenceIndex::LineSource LinesOf(const QString& file) const;
    // The argument of an #include as its line writes it (the index keeps the path without its
    // quotes or angle brackets).
    QString WrittenArgument(const TIncludeSite& site) const;

    TReferenceIndex& FIndex;
    OpenTextOf FOpenText;
    QHash<QString, QStringList> FDiskLines;
    QStringList FReached;
    bool FAllRead = true;
};
