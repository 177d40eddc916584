#pragma once

#include "checks/Problem.h"
#include "model/ScriptLines.h"
#include "outline/ScriptOutline.h"
#include "references/IncludeFiles.h"
#include "references/ReferenceIndex.h"

#include <QList>
#include <QString>

#include <memory>

class TIncrementalChecker;
struct TLanguageCatalogue;

// A position in a document as the protocol counts it: 0-based line and UTF-16 unit of the line,
// which is what QString counts too.
struct TLspPosition {
    int line = 0;
    int character = 0;
};

// One text the client has open: its lines (each keeping its own break), the version the client
// gave it, its outline, the index of its names and its local checks, all kept up to date from the
// changes' line ranges. The index also holds the include files the text names, read from the disk
// (the client need not have them open) and found again whenever the text changed. The server never
// writes it anywhere.
class TLspDocument {
public:
    // compilerDir: the compiler folder, where "compiler:" and <name> includes are found.
    TLspDocument(QString uri, const QString& text, int version, QString compilerDir = {});
    ~TLspDocument();
    TLspDocument(const TLspDocument&) = delete;
    TLspDocument& operator=(const TLspDocument&) = delete;

    QString Uri() const { return FUri; }
    // The file the document is (for a file: address), empty for another scheme; the checks name it
    // and start relative paths from it.
    QString FileName() const { return FFileName; }
    int Version() const { return FVersion; }
    void SetVersion(int version) { FVersion = version; }

    const TScriptLines& Lines() const { return FLines; }

    void SetText(const QString& text);
    // The text between two positions becomes `text`; positions past a line's end or the text's end
    // stand at that end. Only the lines the range touches are replaced.
    void Replace(TLspPosition start, TLspPosition end, const QString& text);

    // The outline of the current text.
    QList<TOutlineSymbol> Symbols();
    // The names the text and its include files define and use, read up to date; the text's file
    // is IndexFile(), an include's its path.
    const TReferenceIndex& References();
    QString IndexFile() const { return FFileName.isEmpty() ? FUri : FFileName; }
    // The problems the local checks find in the current text, with this catalogue (which must
    // outlive the document) and the document's compiler folder. Include and other files named (the
    // reference index's include files too) are read again after ForgetFiles (a save).
    TProblemList Problems(const TLanguageCatalogue& catalogue);
    void ForgetFiles();

private:
    QString FUri;
    QString FFileName;
    int FVersion = 0;
    TScriptLines FLines;
    TScriptOutline FOutline;
    TReferenceIndex FReferences;
    std::unique_ptr<TIncrementalChecker> FChecker;
    const TLanguageCatalogue* FCheckerCatalogue = nullptr;
    TIncludeFiles FIncludes; // its own lines from FLines, the includes' from the disk
    QString FCompilerDir;
    bool FIncludesDue = true; // the text or an include changed since the includes were found
};
