#pragma once

#include "model/TextMatch.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TIncludeDocument;
class TInnoScript;
class TScriptSession;

// A list of places found in the script and other files (a search's matches, a name's uses) that
// follows the later edits of the session's open documents: rows move with the lines inserted or
// removed above them and with the text typed before them on their line, so that each still opens
// its match. A row whose matched text was edited (or whose line was removed) is marked edited and
// stays where its line was; it is whole again when the text comes back (an undo). Files that are
// not open keep their rows as found; when one opens, the rows are checked against its text.
class TMatchTracker final : public QObject {
    Q_OBJECT
public:
    struct TRow {
        TTextMatch match;
        bool edited = false;
    };
    struct TFile {
        QString file;
        QString problem;
        QList<TRow> rows;
    };

    explicit TMatchTracker(TScriptSession& session, QObject* parent = nullptr);

    // The new rows, replacing the ones before. A match without its lineText gets it from the open
    // document or the file.
    void SetResults(const QList<TFileMatches>& results);
    void Clear() { SetResults({}); }
    const QList<TFile>& Files() const { return FFiles; }
    int MatchCount() const;

Q_SIGNALS:
    // Rows of the file (an index into Files) moved, were edited or came back: those from firstRow
    // on (a change moves only the rows from its first line down).
    void FileChanged(int fileIndex, int firstRow);
    // The whole list was replaced.
    void Reset();

private:
    void AttachAll();
    void Attach(int fileIndex, TInnoScript* document);
    void Detach(const TInnoScript* document);
    void Follow(int fileIndex, int first, int removed, int added);
    // Checks each row against the document's text, finding a row's line again when lines moved.
    void Verify(int fileIndex);
    void FillLineTexts(TFile& file);

    TScriptSession& FSession;
    QList<TFile> FFiles;
    struct TLink {
        QPointer<TInnoScript> document;
        QList<QMetaObject::Connection> connections;
        bool reloading = false;
    };
    QList<TLink> FLinks; // one per file, in the order of FFiles
};
