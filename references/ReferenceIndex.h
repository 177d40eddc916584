#pragma once

#include "references/ReferenceScan.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One place where a name is defined or used.
struct TReference {
    TNameKind kind = TNameKind::Component;
    QString name; // as written there
    QString file; // as the index knows the file
    int line = 0;   // 0-based
    int column = 0; // 0-based, in UTF-16 code units
    int length = 0;
    bool definition = false;
    QString language; // a custom message defined for one language ("en"), else empty
    friend bool operator==(const TReference&, const TReference&) = default;
};

// Where one file includes another: the file, the line and the argument as written.
struct TIncludeSite {
    QString file;
    int line = 0;
    int column = 0;
    QString argument;
};

// The names a script and its include files define and use, kept per line so that an edit costs the
// lines it touched plus the name lists of what they hold, never the whole text. Each file is read
// from its own lines; an include file starts in the section its #include line stands in (an
// include made inside [Code] holds Pascal). Names compare without letter case, as the compiler
// and the preprocessor compare them. [Code] identifiers are resolved when asked: one that a
// routine declares as a parameter or local is that routine's own and names nothing global.
class TReferenceIndex {
public:
    using LineSource = std::function<QString(int line)>;

    TReferenceIndex();
    ~TReferenceIndex();
    TReferenceIndex(const TReferenceIndex&) = delete;
    TReferenceIndex& operator=(const TReferenceIndex&) = delete;

    // A file with `count` lines, all to be read (the first file set is the script; later ones
    // are its includes, in the order given). Setting a known file again reads it whole.
    void Reset(const QString& file, int count);
    void RemoveFile(const QString& file);
    bool HasFile(const QString& file) const;
    QStringList Files() const;
    // Lines [first, first + removed) of the file became `added` lines. The names of lines
    // replaced in place stay listed until the next Update reads those lines: ask only after it.
    void LinesChanged(const QString& file, int first, int removed, int added);
    // Reads the file's lines changed since the last update, and those after them whose starting
    // state changed.
    void Update(const QString& file, const LineSource& line);
    // Reset and Update in one: the file's whole text.
    void SetLines(const QString& file, const QStringList& lines);
    // The two indexes trade everything they hold (an index read elsewhere is taken in whole).
    void Swap(TReferenceIndex& other) noexcept;
    // Takes over, as they were read, the files of `other` this index does not hold (an index that
    // read only the script takes the includes of the one it replaces). `other` is left to be
    // destroyed.
    void AdoptFiles(TReferenceIndex& other);
    // The include file starts in the state the site's line (of an indexed file) ends in; read
    // again whole when that differs from where it started.
    void SetIncludeSite(const QString& includeFile, const QString& siteFile, int siteLine, const LineSource& line);

    // Every definition of the name, in file and text order (a routine declared "forward" has two).
    QList<TReference> Definitions(TNameKind kind, const QString& name) const;
    // The one to go to: the last definition of a routine (its body after a forward declaration),
    // else the first.
    std::optional<TReference> Definition(TNameKind kind, const QString& name) const;
    // Every use of the name, in file and text order (definitions not included).
    QList<TReference> Uses(TNameKind kind, const QString& name) const;
    // The name written at the place (the column inside it or just after it), resolved: a [Code]
    // identifier names a routine, variable or constant only when one is declared globally and
    // the routine it stands in has no parameter or local of that name.
    std::optional<TReference> NameAt(const QString& file, int line, int column) const;
    // The names defined or used in the whole index, of one kind, lower case.
    QStringList Names(TNameKind kind) const;
    QList<TIncludeSite> Includes() const;

private:
    struct TFile;
    struct TLine;
    using TKey = QPair<int, QString>; // kind or role, lower-case name
    static TKey KeyOf(const TNameOccurrence& occurrence);
    TFile* FileOf(const QString& file) const;
    void Forget(TLine& line);
    void Remember(TLine& line);
    TReference ReferenceOf(const TLine& line, const TNameOccurrence& occurrence, TNameKind kind) const;
    // The occurrences under the key that the filter wants, in file and text order.
    QList<TReference> Collect(const TKey& key, TNameKind kind,
                              const std::function<bool(const TNameOccurrence&)>& wanted) const;
    // The [Code] name as it resolves where it stands: Routine, Variable or Constant, or none.
    std::optional<TNameKind> Resolve(const TNameOccurrence& occurrence) const;
    // What a [Code] name (lower case) is declared as globally, and the routines that declare it
    // as a parameter or local of their own.
    std::optional<TNameKind> GlobalKind(const QString& lower) const;
    QSet<const void*> OwnScopes(const QString& lower) const;
    void SortByPlace(QList<TReference>& references) const;
    // Gives the lines that moved their numbers again.
    void Number() const;
    void ReadFile(TFile& file, const LineSource& line);

    // One name of one line: the line and the name's index in it.
    struct TSlot {
        TLine* line;
        int name;
    };
    std::vector<std::unique_ptr<TFile>> FFiles;
    QHash<TKey, std::vector<TSlot>> FByName; // every place of each name
};
