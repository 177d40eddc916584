#pragma once

#include "checks/Problem.h"

#include <QObject>

#include <functional>

class QThread;
class QTimer;
class QsciScintilla;
class TCatalogueHolder;
class TScriptSession;

// The local checks while the user types: after a pause in typing (and when a script is opened or
// saved) the script is checked in the background with the catalogue of the compiler in use; a
// newer text makes an older result go unused. The problems are told by Checked and marked with
// squiggles in the script editor and, on the lines they show, in the [Code] editor.
class TLiveChecks final : public QObject {
    Q_OBJECT
public:
    // compilerDir: the compiler folder of the preferences, for "compiler:" paths.
    TLiveChecks(TScriptSession& session, const TCatalogueHolder& catalogue, std::function<QString()> compilerDir,
                QsciScintilla* scriptEditor, QsciScintilla* codeEditor, QObject* parent);
    // Waits for a check under way.
    ~TLiveChecks() override;

    // Checks after the pause; now, when the pause is 0.
    void CheckSoon(int pause = kPause);
    const TProblemList& Problems() const { return FProblems; }

    static constexpr int kPause = 800;

Q_SIGNALS:
    // note: what the problems cannot tell (only the built-in checks ran, and why).
    void Checked(const TProblemList& problems, const QString& note);

private:
    void Start();
    void Finished(quint64 revision, const TProblemList& problems, const QString& note);
    void Mark();

    TScriptSession& FSession;
    const TCatalogueHolder& FCatalogue;
    std::function<QString()> FCompilerDir;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    QTimer* FPause;
    QThread* FRunning = nullptr;
    bool FPending = false; // the text changed while a check ran
    TProblemList FProblems;
};
