#include "compile/ui/CompileWindow.h"

#include "compile/CompileAbort.h"
#include "compile/CompileLog.h"
#include "compile/CompileThread.h"
#include "editors/FormPlacement.h"
#include "editors/InnoMainWindow.h"
#include "editors/MessageBoxes.h"
#include "model/InnoScript.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/InnoPreferences.h"
#include "widgets/ShellOpen.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString PlacementName = QStringLiteral("frmCompiling");
// Lines that arrive within this time are appended to the log together, at most this many at a
// time, so that a run printing a hundred thousand lines never holds up the window for long.
constexpr int FlushIntervalMs = 50;
constexpr qsizetype MaxLinesPerFlush = 2000;

QAction* MakeAction(QWidget* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    owner->addAction(action);
    return action;
}

} // namespace

TfrmCompiling::TfrmCompiling(const TFormContext& context, TCompileRequest request, QWidget* parent)
    : QDialog(parent), TfrmInnoBase(this, context), FRequest(std::move(request)),
      FLog(std::make_unique<TCompileLog>())
{
    setObjectName(QStringLiteral("frmCompiling"));
    setWindowTitle(QStringLiteral("Compiling..."));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto* header = new QWidget(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    lblMainTitle = new QLabel(QStringLiteral("Compiling Inno Setup Script"), header);
    lblMainTitle->setObjectName(QStringLiteral("lblMainTitle"));
    QFont titleFont = lblMainTitle->font();
    titleFont.setBold(true);
    lblMainTitle->setFont(titleFont);
    lblSubTitle = new QLabel(QStringLiteral("Please wait..."), header);
    lblSubTitle->setObjectName(QStringLiteral("lblSubTitle"));
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(lblMainTitle);
    headerLayout->addWidget(lblSubTitle);

    PageControl1 = new QTabWidget(this);
    auto* tabFlags = new QWidget(PageControl1);
    tabFlags->setObjectName(QStringLiteral("tabFlags"));
    Memo1 = new QPlainTextEdit(tabFlags);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressBar1 = new QProgressBar(tabFlags);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* tabLayout = new QVBoxLayout(tabFlags);
    tabLayout->addWidget(Memo1);
    tabLayout->addWidget(ProgressBar1);
    PageControl1->addTab(tabFlags, QStringLiteral("Compile Details"));

    actRunSetup = MakeAction(this, "actRunSetup", QStringLiteral("Run Setup (F9)"));
    actRunSetup->setShortcut(QKeySequence(Qt::Key_F9));
    actFindError = MakeAction(this, "actFindError", QStringLiteral("Find Error (F12)"));
    // The key its caption names; it works once an error has been reported.
    actFindError->setShortcut(QKeySequence(Qt::Key_F12));
    actFindError->setEnabled(false);
    actAbort = MakeAction(this, "actAbort", QStringLiteral("Abort"));
    actClose = MakeAction(this, "actClose", QStringLiteral("Close"));
    actOpenFolder = MakeAction(this, "actOpenFolder", QStringLiteral("Open Folder"));
    connect(actRunSetup, &QAction::triggered, this, [this] { RunGuarded(this, [this] { RunSetup(); }); });
    connect(actFindError, &QAction::triggered, this, [this] { FindError(); });
    connect(actAbort, &QAction::triggered, this, [this] { Abort(); });
    connect(actClose, &QAction::triggered, this, [this] { close(); });
    connect(actOpenFolder, &QAction::triggered, this, [this] { RunGuarded(this, [this] { OpenFolder(); }); });

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PageControl1, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    actRunSetup->setEnabled(false);
    actOpenFolder->setEnabled(false);
    Bind(Button1, actAbort);
    Bind(Button2, actRunSetup);
    Bind(Button3, actOpenFolder);

    FFlushTimer = new QTimer(this);
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushIntervalMs);
    connect(FFlushTimer, &QTimer::timeout, this, [this] { FlushLines(); });

    connect(FLog.get(), &TCompileLog::LinesAdded, this, [this](const QStringList& lines) { AddLines(lines); });
    connect(FLog.get(), &TCompileLog::ProgressChanged, this, [this](int position, int maximum) {
        ProgressBar1->setMaximum(maximum);
        if (position >= 0)
            ProgressBar1->setValue(position);
    });
    connect(FLog.get(), &TCompileLog::OutputFile, this, [this](const QString& file) {
        if (Requests())
            Requests()->SetOutputFile({file});
    });
    connect(FLog.get(), &TCompileLog::ErrorReported, this, [this] {
        actFindError->setEnabled(true);
        Bind(Button1, actClose);
        Bind(Button2, actFindError);
    });
    connect(FLog.get(), &TCompileLog::RunFinished, this, [this] {
        // The completion block comes a second later, without holding up the window meanwhile.
        QTimer::singleShot(1000, this, [this] { ShowCompletion(); });
    });

    resize(560, 480);
    RestoreFormPlacement(this, PlacementName);
}

TfrmCompiling::~TfrmCompiling()
{
    // The window waits for the run to end before it closes; this is the last guard.
    if (FCompileThread && FCompileThread->isRunning()) {
        RequestCompileAbort();
        FCompileThread->wait();
    }
}

bool TfrmCompiling::Running() const
{
    return FStarted && !FThreadEnded;
}

bool TfrmCompiling::Succeeded() const
{
    return FThreadEnded && FCompileThread && FCompileThread->Outcome() == TCompileThread::TOutcome::Succeeded
        && FLog->Finished() && !FLog->ErrorFound();
}

TCompileResult TfrmCompiling::Result() const
{
    // A run that could not even start its thread reached no compiler.
    const auto outcome = FCompileThread ? FCompileThread->Outcome() : TCompileThread::TOutcome::CompilerUnavailable;
    return TCompileResult::Of(outcome, *FLog);
}

void TfrmCompiling::Bind(QPushButton* button, QAction* action)
{
    button->disconnect(this);
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    follow();
    connect(button, &QPushButton::clicked, this, [action] {
        if (action->isEnabled())
            action->trigger();
    });
    // Only the action bound now moves the button.
    button->setProperty("boundAction", QVariant::fromValue(static_cast<QObject*>(action)));
    connect(action, &QAction::changed, button, [button, action, follow] {
        if (button->property("boundAction").value<QObject*>() == action)
            follow();
    });
}

void TfrmCompiling::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FStarted)
        return;
    FStarted = true;
    FormShow();
    actRunSetup->setEnabled(false);
    if (Script() && Preferences())
        Script()->SetInnoSetupDir(Preferences()->CompilerDir());
    QMetaObject::invokeMethod(this, [this] { StartCompile(); }, Qt::QueuedConnection);
    lblSubTitle->setText(QStringLiteral("Please wait..."));
}

void TfrmCompiling::StartCompile()
{
    bool started = false;
    RunGuarded(this, [&] {
        if (!Script())
            return;
        FCompileThread = std::make_unique<TCompileThread>(*Script(), platform::GetSignTools());
        if (!FRequest.hostCommand.isEmpty())
            FCompileThread->SetHostCommand(FRequest.hostCommand);
        FCompileThread->SetHostPool(FRequest.hosts);
        connect(FCompileThread.get(), &TCompileThread::OnProgress, FLog.get(), &TCompileLog::HandleProgress);
        connect(FCompileThread.get(), &QThread::finished, this, [this] { ThreadEnded(); });
        FCompileThread->start();
        started = true;
    });
    if (!started)
        ThreadEnded();
}

void TfrmCompiling::ThreadEnded()
{
    FThreadEnded = true;
    // A run that ended without "FINISHED" (the compiler could not be loaded, it stopped, or the run
    // was cancelled) has nothing left to abort.
    if (!FLog->ErrorFound() && !FLog->Finished())
        Bind(Button1, actClose);
    // The status line ends with what happened: the error, the cancel, the compiler that could not
    // be started. A finished run says "Compile complete" with its completion block.
    const TCompileResult result = Result();
    if (result.exitCode != TCompileResult::Succeeded)
        lblSubTitle->setText(result.reason);
    const bool closeNow = FClosing || FRequest.closeWhen == TCompileRequest::TCloseWhen::Always
                       || (FRequest.closeWhen == TCompileRequest::TCloseWhen::Succeeded && Succeeded());
    if (closeNow)
        done(FClosing ? FCloseResult : int(QDialog::Accepted));
}

void TfrmCompiling::AddLines(const QStringList& lines)
{
    FPendingLines += lines;
    if (!FFlushTimer->isActive())
        FFlushTimer->start(FlushIntervalMs);
}

void TfrmCompiling::FlushLines()
{
    FFlushTimer->stop();
    const qsizetype count = std::min(FPendingLines.size() - FPendingStart, MaxLinesPerFlush);
    if (count <= 0)
        return;
    Memo1->appendPlainText(FPendingLines.mid(FPendingStart, count).join(QLatin1Char('\n')));
    FPendingStart += count;
    if (FPendingStart >= FPendingLines.size()) {
        FPendingLines.clear();
        FPendingStart = 0;
    } else {
        FFlushTimer->start(0); // the rest after the window has served its other events
    }
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TfrmCompiling::ShowCompletion()
{
    FLog->AppendCompletion();
    actRunSetup->setEnabled(true);
    actOpenFolder->setEnabled(true);
    Bind(Button1, actClose);
    // "FINISHED" without the setup file, or after a failed post-compile step, is no success.
    if (!FThreadEnded || Succeeded())
        lblSubTitle->setText(QStringLiteral("Compile complete"));
}

void TfrmCompiling::Abort()
{
    RequestCompileAbort();
    Bind(Button1, actClose);
}

void TfrmCompiling::FindError()
{
    if (Requests())
        Requests()->PostGotoScriptPosition(FLog->ErrorFile(), FLog->ErrorLine(), FLog->ErrorColumn());
    close();
}

void TfrmCompiling::OpenFolder()
{
    const QString folder = QFileInfo(FLog->ExeFilename()).absolutePath();
    if (FLog->ExeFilename().isEmpty() || !QFileInfo(folder).isDir()) {
        TMessageBoxes::Current().Error(this, QStringLiteral("The output folder could not be opened...\r\n\r\n") + folder
                                                 + QStringLiteral("\r\n\r\nThe folder does not exist."));
        return;
    }
    // The desktop's opener is started whether or not it can open folders, and tells only its own
    // standard error; so ask first.
    if (!HasOpenerFor(folder) || !ShellOpen(folder))
        TMessageBoxes::Current().Error(this, QStringLiteral("The output folder could not be opened...\r\n\r\n") + folder
                                                 + QStringLiteral("\r\n\r\nNo file manager is set up to open folders."));
}

void TfrmCompiling::RunSetup()
{
    const QString setup = FLog->ExeFilename();
    if (!ShellOpen(setup))
        TMessageBoxes::Current().Error(this, QStringLiteral("The setup program could not be started...\r\n\r\n") + setup);
    close();
}

void TfrmCompiling::done(int result)
{
    if (Running()) {
        // Closed while the run goes on: ask it to stop and close once its thread has ended.
        FClosing = true;
        FCloseResult = result;
        Abort();
        return;
    }
    if (FDone)
        return;
    FDone = true;
    WriteLogFile();
    SaveFormPlacement(this, PlacementName);
    QDialog::done(result);
}

void TfrmCompiling::WriteLogFile()
{
    if (!Script())
        return;
    const QString error = FLog->WriteLogFile(*Script());
    if (!error.isEmpty())
        TMessageBoxes::Current().Error(this, error);
}

bool ShowCompileWindow(QWidget* parent, const TFormContext& context, const TCompileRequest& request)
{
    TfrmCompiling window(context, request, parent);
    window.exec();
    return window.Succeeded();
}
