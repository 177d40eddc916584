#pragma once

#include "checks/Problem.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QThread;
class QTimer;
class QsciScintilla;
class TBackgroundCheck;
class TCatalogueHolder;
class TIncludeDocument;
class TIncrementalChecker;
struct TLanguageCatalogue;
class TScriptSession;

// The checks while the user types, with the catalogue of the compiler in use: the local checks
// follow every change line by line (TIncrementalChecker) and tell their problems after a
// pause in typing; when a script is opened or saved they read it whole again, in the background,
// and catch up with what was typed meanwhile. Unless the preference turns it off, the real compiler checks
// the saved script's text too, after a longer pause and on save (TBackgroundCheck); typing stops
// that check. The problems of both are told by Checked and marked with squiggles in the script
// editor, on the lines they show in the [Code] editor, and in the tabs of the include files they
// name.
class TLiveChecks final : public QObject {
    Q_OBJECT
public:
    // compilerDir: the compiler folder of the preferences, for "compiler:" paths and the compiler's
    // check; compilerCheck: whether the compiler checks while the user types.
    TLiveChecks(TScriptSession& session, const TCatalogueHolder& catalogue, std::function<QString()> compilerDir,
                std::function<bool()> compilerCheck, QsciScintilla* scriptEditor, QsciScintilla* codeEditor, QObject* parent);
    // Waits for a check under way.
    ~TLiveChecks() override;

    // Checks after the pause; now, when the pause is 0.
    void CheckSoon(int pause = kPause);
    // The compiler's check after its pause; now, when the pause is 0.
    void CompilerCheckSoon(int pause = kCompilerPause);
    const TProblemList& Problems() const { return FProblems; }
    // The compiler's check, kept between texts (its host stays loaded).
    TBackgroundCheck& CompilerCheck() const { return *FCompiler; }
    // The editor of an include's tab, where the problems naming its file are marked too.
    void SetIncludeEditors(std::function<QsciScintilla*(const TIncludeDocument*)> editorOf);
    // The compiler host to start (for tests); by default the one beside Corvane.
    void SetCompilerHostCommand(const QStringList& command);

    // Showing the problems (squiggles over the whole editor, the pane, the unused-name hints) costs
    // more than finding them, so it waits for a real pause in typing.
    static constexpr int kPause = 800;
    // More lines changed than this between two checks are read whole, in the background.
    static constexpr int kLinesReadHere = 2000;
    static constexpr int kCompilerPause = 1000;

Q_SIGNALS:
    // note: what the problems cannot tell (only the built-in checks ran, and why).
    void Checked(const TProblemList& problems, const QString& note);

private:
    void Start();
    // Reads the whole script again in the background.
    void StartWhole(const std::shared_ptr<const TLanguageCatalogue>& catalogue, const QString& file,
                    const QString& compilerDir);
    void WholeFinished(const std::shared_ptr<TIncrementalChecker>& checker,
                       const std::shared_ptr<const TLanguageCatalogue>& catalogue, const QString& file,
                       const QString& compilerDir);
    void StartCompiler();
    void CompilerFinished(const TProblemList& problems, const QString& failure);
    void TextChanged(int first, int removed, int added);
    // Moves the compiler's problems with the lines changed since the last change notice.
    void FollowChanges();
    // The local problems with the compiler's that they do not already tell.
    void Publish();
    void Mark();

    TScriptSession& FSession;
    const TCatalogueHolder& FCatalogue;
    std::function<QString()> FCompilerDir;
    std::function<bool()> FCompilerCheckOn;
    std::function<QsciScintilla*(const TIncludeDocument*)> FIncludeEditor;
    QsciScintilla* FScriptEditor;
    QsciScintilla* FCodeEditor;
    QTimer* FPause;
    QTimer* FCompilerPause;
    QThread* FRunning = nullptr; // a whole check
    bool FReset = true;    // the next check reads the whole script, and its files, again
    // The local checks of the script as it is, and what they were made with.
    std::shared_ptr<TIncrementalChecker> FChecker;
    std::shared_ptr<const TLanguageCatalogue> FCheckerCatalogue;
    QString FCheckerFile;
    QString FCheckerCompilerDir;
    quint64 FFollowed = ~quint64(0); // the text revision the checks have been told of
    TBackgroundCheck* FCompiler;
    QStringList FHostCommand;
    quint64 FCompilerRevision = 0; // the text the compiler's check under way was given
    TProblemList FLocal;
    QString FLocalNote;
    TProblemList FCompilerProblems;
    struct TLineChange {
        int first, removed, added;
    };
    std::vector<TLineChange> FChangesToFollow;
    std::vector<TLineChange> FMissed; // changes made while a whole check ran
    int FChangedLines = 0;            // since the last check
    QString FCompilerNote;
    TProblemList FProblems;
};
