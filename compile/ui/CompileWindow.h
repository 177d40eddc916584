#pragma once

#include "compile/CompileResult.h"
#include "editors/InnoBaseForm.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TCompileLog;
class TCompileThread;
class TCompilerHostPool;

// How one compile through the window is run.
struct TCompileRequest {
    // When the window closes by itself once the compile thread has ended.
    enum class TCloseWhen {
        Never,     // Compile: the user reads the log
        Always,    // the unattended command-line modes, whatever the outcome
        Succeeded, // Compile and Run: a failed run stays open with Find Error
    };
    TCloseWhen closeWhen = TCloseWhen::Never;
    // The compiler host to start; the one next to Corvane when empty.
    QStringList hostCommand;
    // Keeps the compiler host running between compiles; none: a fresh host for this run.
    TCompilerHostPool* hosts = nullptr;
};

// The modal window that runs one compile of the document and shows its log: the thread's messages
// become log lines and the progress bar, the produced setup file is remembered, and the user can
// abort, run the setup, open its folder or jump to the first error. Closing writes the script's
// log file. Closing while the run goes on asks the run to abort and waits for its thread to end,
// so no message reaches a window that is gone.
class TfrmCompiling final : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    TfrmCompiling(const TFormContext& context, TCompileRequest request, QWidget* parent = nullptr);
    ~TfrmCompiling() override;

    // Whether the run ended with "FINISHED" and no error.
    bool Succeeded() const;
    bool Running() const;
    // How the run ended, once its thread has ended (the unattended modes' exit code and reason).
    TCompileResult Result() const;
    const TCompileLog& Log() const { return *FLog; }

    QLabel* lblMainTitle;
    QLabel* lblSubTitle;
    QTabWidget* PageControl1;
    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QAction* actRunSetup;
    QAction* actFindError;
    QAction* actAbort;
    QAction* actClose;
    QAction* actOpenFolder;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartCompile();
    void ThreadEnded();
    void Bind(QPushButton* button, QAction* action);
    void AddLines(const QStringList& lines);
    void FlushLines();
    void ShowCompletion();
    void RunSetup();
    void OpenFolder();
    void FindError();
    void Abort();
    void WriteLogFile();

    TCompileRequest FRequest;
    std::unique_ptr<TCompileLog> FLog;
    std::unique_ptr<TCompileThread> FCompileThread;
    QStringList FPendingLines; // appended in batches: a compile may print many thousands of lines
    qsizetype FPendingStart = 0; // the first of them not in the log yet
    QTimer* FFlushTimer;
    bool FStarted = false;
    bool FThreadEnded = false;
    bool FDone = false;
    bool FClosing = false; // asked to close while the thread runs: closes when it has ended
    int FCloseResult = QDialog::Rejected;
};

// Opens the compile window on the context's document, modally, and returns once it has closed:
// true when the compile succeeded.
bool ShowCompileWindow(QWidget* parent, const TFormContext& context, const TCompileRequest& request);
