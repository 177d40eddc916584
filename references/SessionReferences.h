#pragma once

#include "references/IncludeFiles.h"
#include "references/ReferenceIndex.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

class TInnoScript;
class TIncludeDocument;
class TScriptSession;

// The reference index of one script session: the script (under the empty file name) and every
// #include file it or its includes name that can be found, read from the include's document
// when the session has it open and from the disk otherwise. The index follows every change of
// the documents line by line; what it has not read yet it reads when asked. A long script is read
// ahead on a thread of its own when it is opened, so that the first question does not stop the
// window for the whole text.
class TSessionReferences final : public QObject {
    Q_OBJECT
public:
    // A script of this many lines or more is read on a thread of its own when it is opened.
    static constexpr int kReadAheadLines = 5000;

    // compilerDir: the compiler folder, for "compiler:" include paths.
    TSessionReferences(TScriptSession& session, std::function<QString()> compilerDir, QObject* parent = nullptr,
                       int readAheadLines = kReadAheadLines);
    ~TSessionReferences() override;

    // The index, brought up to date. While the script is being read ahead, the reading is dropped
    // and the index reads the script itself.
    const TReferenceIndex& Index();
    // The script is being read on a thread of its own: ReadAhead follows when it is taken in.
    bool ReadingAhead() const { return FReader != nullptr; }
    // When many of a long script's lines changed since the index read them (an edit over many
    // entries), reads the script again on a thread of its own rather than asking the window to
    // wait for it. True while such a reading is under way.
    bool ReadAheadIfMuchChanged();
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

Q_SIGNALS:
    // The script read ahead was taken into the index: Index() now costs only the lines edited
    // since it was opened.
    void ReadAhead();

private:
    struct TLineChange {
        int first = 0;
        int removed = 0;
        int added = 0;
    };
    void Follow(TInnoScript& document, const QString& file);
    // Reads the script's lines as they are now on a thread of its own.
    void StartReadingAhead();
    void StopReadingAhead();
    void TakeReadAhead(const std::shared_ptr<TReferenceIndex>& read);
    // Waits for the index a reading replaced to be let go of.
    void DropDone();

    TScriptSession& FSession;
    std::function<QString()> FCompilerDir;
    TReferenceIndex FIndex;
    TIncludeFiles FIncludes; // the includes the index reads, open in the session or from the disk
    quint64 FIncludesRevision = ~quint64(0); // the script's text revision its includes were found at
    bool FIncludesChanged = true; // an include's text changed since they were found
    bool FAllIncludesRead = true;
    int FReadAheadLines;
    int FUnreadLines = 0; // of the script, changed since the index last read it
    QThread* FReader = nullptr;
    QThread* FDropper = nullptr; // lets go of the index a reading replaced
    std::shared_ptr<std::atomic_bool> FStopReader;
    std::vector<TLineChange> FMissed; // the script's changes since the reader took its lines
};
