#pragma once

#include "references/IncludeFiles.h"
#include "references/ReferenceIndex.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class TInnoScript;
class TIncludeDocument;
class TScriptSession;

// The reference index of one script session: the script (under the empty file name) and every
// #include file it or its includes name that can be found, read from the include's document
// when the session has it open and from the disk otherwise. The index follows every change of
// the documents line by line; what it has not read yet it reads when asked.
class TSessionReferences final : public QObject {
    Q_OBJECT
public:
    // compilerDir: the compiler folder, for "compiler:" include paths.
    TSessionReferences(TScriptSession& session, std::function<QString()> compilerDir, QObject* parent = nullptr);

    // The index, brought up to date.
    const TReferenceIndex& Index();
    // The document of a file of the index (the script for an empty name) when the session has it
    // open; nullptr for an include read from the disk.
    TInnoScript* DocumentOf(const QString& file) const;
    // Every #include the script and its includes hold could be found and read (as of the last
    // Index()): only then can a name be told unused.
    bool AllIncludesRead() const { return FAllIncludesRead; }
    // The lines of a file of the index as it read them.
    QString Line(const QString& file, int line) const;
    // The name the index gives an include file: one name per file, whichever way a path to it
    // is written.
    static QString FileKey(const QString& path) { return TIncludeFiles::FileKey(path); }

private:
    void Follow(TInnoScript& document, const QString& file);

    TScriptSession& FSession;
    std::function<QString()> FCompilerDir;
    TReferenceIndex FIndex;
    TIncludeFiles FIncludes; // the includes the index reads, open in the session or from the disk
    quint64 FIncludesRevision = ~quint64(0); // the script's text revision its includes were found at
    bool FIncludesChanged = true; // an include's text changed since they were found
    bool FAllIncludesRead = true;
};
