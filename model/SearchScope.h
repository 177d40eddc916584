#pragma once

#include "model/TextMatch.h"

#include <QList>
#include <QString>

class TInnoScript;
class TScriptSession;
class TTextSearch;

// A file to search: the open document that holds its text as the user sees it (unsaved changes
// included), or nullptr to read the file itself. problem says why it cannot be searched (an
// #include naming a file that is not there).
struct TSearchSource {
    QString file;
    const TInnoScript* document = nullptr;
    QString problem;
    QString text; // the file's text when it was read already (to find its #include lines)
};

// The script and every file its #include lines name, and theirs in turn, each once, in the
// order the compiler meets them. A relative #include is looked for beside the file that names
// it, then beside the script. compilerDir: the compiler folder ({#CompilerPath}).
QList<TSearchSource> ScriptSources(const TScriptSession& session, const QString& compilerDir);

// The files of the folder (and its subfolders when asked) whose names fit one of the patterns
// ("*.iss;*.isi", no regard to case), in path order; the session's open documents stand for
// their files.
QList<TSearchSource> FolderSources(const TScriptSession& session, const QString& folder, const QString& patterns,
                                   bool subfolders);

// Searches every source, in the sources' order; a file without matches is left out, one that
// cannot be searched is kept with its problem. A file on disk is read as a script is loaded (the
// same decision of its encoding), and never written.
QList<TFileMatches> SearchSources(const QList<TSearchSource>& sources, const TTextSearch& search);
