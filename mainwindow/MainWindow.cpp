#include "mainwindow/MainWindow.h"

#include "editors/MessageBoxes.h"
#include "preferences/InnoPreferences.h"
#include "mainwindow/CompilerNotice.h"
#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/SectionListView.h"
#include "widgets/ShellOpen.h"
#include "mainwindow/WindowLayout.h"
#include "compile/CompilerHost.h"
#include "compile/CompilerHostPool.h"
#include "compile/ui/CompileWindow.h"
#include "model/InnoScript.h"
#include "model/ScriptValueWatch.h"
#include "platform/AppVersion.h"
#include "platform/CorvaneError.h"
#include "platform/InnoSetupLocations.h"

#include <QApplication>
#include <QBoxLayout>
#include <cstdio>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include "widgets/Scintilla.h"

namespace {

// The panes whose sizes the saved layout keeps.
TLayoutPanes layoutPanes(const TfrmMain& w)
{
    return {.navBarSplitter = w.splitNavBar,
            .navBar = w.pnlNavBar,
            .codeSplitter = w.splitCode,
            .functionList = w.JvImageListBox1,
            .scriptSplitter = w.splitScript,
            .sectionsPanel = w.pnlInnoSectionsFunctions,
            .sectionsSplitter = w.splitSections,
            .sectionList = w.listInnoSections};
}

} // namespace

void TfrmMain::Guarded(const std::function<void()>& command)
{
    RunGuarded(this, command);
}

TfrmMain::TfrmMain(const QStringList& arguments, std::unique_ptr<TInnoPreferences> preferences, QWidget* parent)
    : QMainWindow(parent)
    , TfrmInnoBase(this, {})
    , FArguments(arguments)
    , FActions(std::make_unique<TMainActions>(this))
    , FScript(std::make_unique<TInnoScript>())
    , FPreferences(std::move(preferences))
    , FIncludes(std::make_unique<TInnoIncludeFileList>())
{
    FHosts = std::make_unique<TCompilerHostPool>();
    SetContext({.script = FScript.get(), .preferences = FPreferences.get(), .requests = this});
    setObjectName(QStringLiteral("frmMain"));
    // 1. The window and its controls.
    BuildPages();
    BuildToolbar();
    BuildMenus();
    BuildStatusBar();
    ConnectCommands();
    // Hints disappear after five seconds.
    for (QWidget* control : findChildren<QWidget*>())
        control->setToolTipDuration(5000);
    resize(908, 758);
    // 2.-4. Icon cache and rebuild flags; the document was made first, since the editors follow
    // it from construction on; preferences were handed in.
    // 5. Navigation entries in navigation order.
    FBevelButtons = pnlNavBar->Entries();
    FUpdating = 0;
    // 6. Page tabs are hidden: the stacked page control has none.
    FLayout = std::make_unique<TWindowLayout>(CommonAppData() + QStringLiteral("forms.ini"));
    // 7. "/compile" makes a window nobody sees, and its layout is not saved.
    if (FArguments.size() >= 2 && FArguments.at(1).toLower() == QLatin1String("/compile")) {
        FCompileMode = true;
        setMinimumSize(0, 0);
        resize(0, 0);
        FLayout->SetActive(false);
    }
    FLayout->Restore(*this, layoutPanes(*this));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { TimerTick(); });
    Timer1->start();

    FUseRelativePaths = new TScriptValueWatch(*FScript, QStringLiteral("userelativepaths"), this);
    QClipboard* clipboard = QApplication::clipboard();
    FClipboardHasText = !clipboard->text().isEmpty();
    connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
        FClipboardHasText = !clipboard->text().isEmpty();
        UpdateCommandStates();
    });
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        CheckScriptFile();
        UpdateCommandStates();
    }
}

void TfrmMain::CheckScriptFile()
{
    FCheckedFilename = FScript->Filename();
    FScriptFileExists = QFileInfo::exists(FCheckedFilename);
}

bool TfrmMain::ScriptFileDeleted() const
{
    return !FScript->Filename().isEmpty() && FCheckedFilename == FScript->Filename() && !FScriptFileExists;
}

TfrmMain::~TfrmMain()
{
    // Lists refer to the document's entries: empty them before the document goes.
    for (TSectionListView* list : FLists) {
        if (list)
            list->Rows()->ClearRows();
    }
    FScript.reset();
    FPreferences.reset();
}

QString TfrmMain::VersionText()
{
    return platform::AppVersionText();
}

void TfrmMain::UpdateCaption()
{
    const QString name = FScript->Filename().isEmpty() ? QStringLiteral("untitled.iss")
                                                       : QFileInfo(FScript->Filename()).fileName();
    const bool modified = FScript->Changed() || FIncludes->AnyChanged();
    const QString title = QStringLiteral("Corvane ") + VersionText() + QStringLiteral(" - ") + name
        + (modified ? QStringLiteral(" *") : QString());
    if (windowTitle() != title)
        setWindowTitle(title);
}

QString TfrmMain::PreferencesFile() const
{
    return CommonAppData() + QStringLiteral("settings.ini");
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    try {
        FirstShow();
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(this, e.message());
    }
}

void TfrmMain::FirstShow()
{
    FormShow();
    UpdateCaption();
    try {
        FPreferences->LoadPreferences(PreferencesFile());
    } catch (const ECorvaneError& e) {
        // An unreadable settings file leaves the defaults; start-up goes on.
        TMessageBoxes::Current().Error(this, e.message());
    }
    FScript->SetInnoSetupDir(FPreferences->CompilerDir());
    FPreferences->FillCompilerDir(); // after the document took its copy
    SetCompilerHostInProcessSync(FPreferences->InProcessSync());
    // Said once, in the window, instead of a compile that fails for want of a compiler.
    if (!platform::HoldsCompiler(FPreferences->CompilerDir()))
        if (auto* layout = qobject_cast<QBoxLayout*>(centralWidget()->layout()))
            layout->insertWidget(0, new TCompilerNotice(centralWidget()));
    ApplyAllEditorPreferences();
    // The script page is active from construction on.
    PageControl->setCurrentIndex(int(TPageId::pageScript));
    FActivePage = TPageId::pageScript;
    RebuildRecentMenu();
    ApplyListFontSize();
    // Also when a script is opened below, so that the tabs sit where the user asked from the start.
    ApplyTabPosition();
    // The script page starts with the keys in its editor, so a user can type at once; a start-up
    // section shown later takes the focus to its own page.
    PostFocusEditor(SynEditInno);
    if (RunCommandLine())
        return;
    RefreshPage(TPageId::pageScript);
    RebuildFileTabs(-1);
}

bool TfrmMain::CompileModeRequested(const QStringList& arguments)
{
    const QString mode = arguments.value(1).toLower();
    return mode == QLatin1String("/compile") || mode == QLatin1String("/compiletest");
}

bool TfrmMain::RunCommandLine()
{
    if (CompileModeRequested(FArguments)) {
        CompileFromCommandLine(FArguments.first(), FArguments.at(1).toLower() == QLatin1String("/compiletest"));
        return true;
    }
    if (!FArguments.isEmpty() && QFileInfo::exists(FArguments.first())) {
        LoadScriptFile(FArguments.first());
        PostShowStartupSection();
        return true;
    }
    const QStringList recent = FPreferences->RecentFiles();
    if (FPreferences->OpenLastProject() && !recent.isEmpty()) {
        LoadScriptFile(recent.first());
        PostShowStartupSection();
        return true;
    }
    return false;
}

void TfrmMain::CompileFromCommandLine(const QString& file, bool runSetup)
{
    const TCompileResult result = CommandLineCompileResult(file, runSetup);
    if (!result.reason.isEmpty())
        TStandardErrorMessageBoxes::Print(result.reason);
    FExitCode = result.exitCode;
    // Ends the loop before the queued start-up section could run.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

TCompileResult TfrmMain::CommandLineCompileResult(const QString& file, bool runSetup)
{
    // Unattended, so every way out says why and takes its exit code; nothing waits for a user.
    if (!QFileInfo(file).isFile())
        return {TCompileResult::BadInput, QStringLiteral("The script could not be found: ") + file};
    try {
        LoadScriptFile(file);
    } catch (const ECorvaneError& e) {
        return {TCompileResult::BadInput, e.message()};
    }
    if (!platform::HoldsCompiler(FPreferences->CompilerDir()))
        return {TCompileResult::CompilerUnavailable, platform::MissingCompilerAdvice()};
    TfrmCompiling window({FScript.get(), FPreferences.get(), this},
                         {TCompileRequest::TCloseWhen::Always, FHostCommand, nullptr}, this);
    window.exec();
    const TCompileResult result = window.Result();
    // Only a setup program this compile made is started; RunSetup says why when it cannot be.
    if (runSetup && result.exitCode == TCompileResult::Succeeded && !RunSetup())
        return {TCompileResult::CompileFailed, {}};
    return result;
}

void TfrmMain::PostShowStartupSection()
{
    QMetaObject::invokeMethod(this, [this] { ShowStartupSection(); }, Qt::QueuedConnection);
}

void TfrmMain::ShowStartupSection()
{
    const QString wanted = FPreferences->StartupSection();
    for (TNavEntry* entry : FBevelButtons) {
        if (entry->Caption().trimmed() == wanted) {
            SelectNavigationEntry(entry);
            return;
        }
    }
}

void TfrmMain::PostCommandStates()
{
    QMetaObject::invokeMethod(this, [this] { UpdateCommandStates(); }, Qt::QueuedConnection);
}

namespace {

bool SameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                               : canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

void TfrmMain::PostGotoScriptPosition(const QString& file, int line, int column)
{
    QMetaObject::invokeMethod(this, [this, file, line, column] { Guarded([&] { GotoScriptPosition(file, line, column); }); },
                              Qt::QueuedConnection);
}

void TfrmMain::GotoScriptPosition(const QString& file, int line, int column)
{
    SelectNavigationEntry(FBevelButtons.first());
    QsciScintilla* editor = SynEditInno;
    if (file.isEmpty() || SameFile(file, FScript->Filename())) {
        ShowDocumentTab();
    } else {
        TInnoIncludeFile* include = OpenIncludeTab(file);
        if (!include)
            return;
        editor = include->SynEdit();
    }
    // A column past the end of the line stays on it.
    const int index = line - 1;
    QString text = editor->text(index);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    editor->setCursorPosition(index, std::clamp(column - 1, 0, int(text.size())));
    editor->setFirstVisibleLine(std::max(0, index - 5));
}

void TfrmMain::PostFocusEditor(QWidget* editor)
{
    QPointer<QWidget> target(editor);
    QMetaObject::invokeMethod(this, [target] {
        if (target && target->isVisible() && target->isEnabled())
            target->setFocus();
    }, Qt::QueuedConnection);
}

void TfrmMain::SetOutputFile(const QStringList& lines)
{
    FOutputExeFilename = lines.value(0);
}

void TfrmMain::TimerTick()
{
    Timer1->stop();
    Guarded([this] {
        RebuildSectionList();
        QsciScintilla* editor = ActiveSynEdit();
        if (editor == SynEditPascal)
            RebuildRoutineList(SynEditPascal, JvImageListBox1);
        else if (editor)
            RebuildRoutineList(editor, listInnoCodeFunctions);
    });
    Timer1->setInterval(1000);
    Timer1->start();
}

void TfrmMain::CloseAfterSaveQuestion()
{
    FSaveQuestionAnswered = true;
    close();
    FSaveQuestionAnswered = false;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    bool mayClose = FSaveQuestionAnswered;
    if (!mayClose)
        Guarded([&] { mayClose = QuerySaveChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // A file that cannot be written is reported and kept as it was; the window still closes.
    try {
        FPreferences->SavePreferences(PreferencesFile());
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(this, e.message());
    }
    try {
        FLayout->Save(*this, layoutPanes(*this));
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(this, e.message());
    }
    event->accept();
}
