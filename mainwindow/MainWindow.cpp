#include "mainwindow/MainWindow.h"

#include "compile/CompilerHost.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/CompilerNotice.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/ListPages.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "mainwindow/TextEditing.h"
#include "mainwindow/WindowLayout.h"
#include "mainwindow/WindowQuestions.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/ScriptValueWatch.h"
#include "platform/CorvaneError.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/InnoPreferences.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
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

TfrmMain::TfrmMain(const QStringList& arguments, std::unique_ptr<TInnoPreferences> preferences, QWidget* parent)
    : QMainWindow(parent)
    , TfrmInnoBase(this, {})
    , FArguments(arguments)
    , FActions(std::make_unique<TMainActions>(this))
    , FQuestions(std::make_unique<TWindowQuestions>(this))
    , FSession(std::make_unique<TScriptSession>(*FQuestions))
    , FPreferences(std::move(preferences))
{
    SetContext({.script = &FSession->Document(), .preferences = FPreferences.get(), .requests = this});
    setObjectName(QStringLiteral("frmMain"));
    Compose();
    // Hints disappear after five seconds.
    for (QWidget* control : findChildren<QWidget*>())
        control->setToolTipDuration(5000);
    resize(908, 758);
    FBevelButtons = pnlNavBar->Entries();
    FLayout = std::make_unique<TWindowLayout>(CommonAppData() + QStringLiteral("forms.ini"));
    // "/compile" makes a window nobody sees, and its layout is not saved.
    if (FArguments.size() >= 2 && FArguments.at(1).toLower() == QLatin1String("/compile")) {
        FCompileMode = true;
        setMinimumSize(0, 0);
        resize(0, 0);
        FLayout->SetActive(false);
    }
    FLayout->Restore(*this, layoutPanes(*this));

    // The lists beside the editors follow the text when the user pauses.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        RunGuarded(this, [this] { FSideLists->Tick(); });
        Timer1->setInterval(1000);
        Timer1->start();
    });
    Timer1->start();

    FUseRelativePaths = new TScriptValueWatch(FSession->Document(), QStringLiteral("userelativepaths"), this);
    QClipboard* clipboard = QApplication::clipboard();
    FClipboardHasText = !clipboard->text().isEmpty();
    connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
        FClipboardHasText = !clipboard->text().isEmpty();
        UpdateCommandStates();
    });
}

TfrmMain::~TfrmMain()
{
    // Lists refer to the document's entries: empty them before the document goes; the include
    // editors go before their documents.
    FListPages->ClearRows();
    delete FTabs;
    FSession.reset();
    FPreferences.reset();
}

TInnoScript* TfrmMain::SelectedScript() const
{
    return &FSession->Document();
}

int TfrmMain::ExitCode() const
{
    return FCompile->ExitCode();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FSession->CheckScriptFile();
        UpdateCommandStates();
    }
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
    UpdateStatusBar();
    try {
        FPreferences->LoadPreferences(PreferencesFileName());
    } catch (const ECorvaneError& e) {
        // An unreadable settings file leaves the defaults; start-up goes on.
        TMessageBoxes::Current().Error(this, e.message());
    }
    FSession->Document().SetInnoSetupDir(FPreferences->CompilerDir());
    FPreferences->FillCompilerDir(); // after the document took its copy
    SetCompilerHostInProcessSync(FPreferences->InProcessSync());
    if (!FCompileMode)
        FCatalogue->Load(FPreferences->CompilerDir());
    // Said once, in the window, instead of a compile that fails for want of a compiler.
    if (!platform::HoldsCompiler(FPreferences->CompilerDir()))
        if (auto* layout = qobject_cast<QBoxLayout*>(centralWidget()->layout()))
            layout->insertWidget(0, new TCompilerNotice(centralWidget()));
    ApplyAllEditorPreferences(this, SynEditPascal, *FPreferences);
    // The script page is active from construction on.
    PageControl->setCurrentIndex(int(TPageId::pageScript));
    FActivePage = TPageId::pageScript;
    FFiles->RebuildRecentMenu();
    FListPages->ApplyFontSize(FPreferences->ListViewFontSize());
    // Also when a script is opened below, so that the tabs sit where the user asked from the start.
    FTabs->ApplyTabPosition(FPreferences->TabPosition());
    // The script page starts with the keys in its editor, so a user can type at once; a start-up
    // section shown later takes the focus to its own page.
    PostFocusEditor(SynEditInno);
    if (RunCommandLine())
        return;
    RefreshPage(TPageId::pageScript);
    FTabs->Rebuild(-1);
}

bool TfrmMain::RunCommandLine()
{
    if (TCompileCommands::CompileModeRequested(FArguments)) {
        FCompile->CompileFromCommandLine(FArguments.first(), FArguments.at(1).toLower() == QLatin1String("/compiletest"));
        return true;
    }
    QString file;
    if (!FArguments.isEmpty() && QFileInfo::exists(FArguments.first()))
        file = FArguments.first();
    else if (FPreferences->OpenLastProject() && !FPreferences->RecentFiles().isEmpty())
        file = FPreferences->RecentFiles().first();
    if (file.isEmpty())
        return false;
    FFiles->Load(file);
    // The page the preferences start on, once the script shows.
    QMetaObject::invokeMethod(this, [this] {
        const QString wanted = FPreferences->StartupSection();
        for (TNavEntry* entry : FBevelButtons) {
            if (entry->Caption().trimmed() == wanted) {
                SelectNavigationEntry(entry);
                return;
            }
        }
    }, Qt::QueuedConnection);
    return true;
}

void TfrmMain::PostCommandStates()
{
    QMetaObject::invokeMethod(this, [this] { UpdateCommandStates(); }, Qt::QueuedConnection);
}

void TfrmMain::PostGotoScriptPosition(const QString& file, int line, int column)
{
    QMetaObject::invokeMethod(this, [this, file, line, column] { RunGuarded(this, [&] { FTabs->GotoPosition(file, line, column); }); },
                              Qt::QueuedConnection);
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
    FCompile->SetOutputFile(lines.value(0));
}

QStringList TfrmMain::RequestCheckFunctions()
{
    return FSession->CheckFunctions();
}

QStringList TfrmMain::RequestCodeProcedures()
{
    return FSession->CodeProcedures();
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
        RunGuarded(this, [&] { mayClose = FSession->QuerySaveChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // A file that cannot be written is reported and kept as it was; the window still closes.
    try {
        FPreferences->SavePreferences(PreferencesFileName());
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
