// Opening each edit dialog on the first entry of its section in the synthetic script, inside the
// main window (so the [Code] lookups answer from the window's [Code] text): building the dialog,
// loading the entry and the script's languages, components and tasks, and the first paint.
// One row per dialog; its median is what the user waits for.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "editors/CompileActionEdit.h"
#include "editors/ComponentDetails.h"
#include "editors/DeleteActionEdit.h"
#include "editors/DirectoryEdit.h"
#include "editors/FileEdit.h"
#include "editors/IconDetails.h"
#include "editors/IniEdit.h"
#include "editors/LanguageEdit.h"
#include "editors/MessageDetails.h"
#include "editors/RegistryEdit.h"
#include "editors/RunActionEdit.h"
#include "editors/TaskDetails.h"
#include "editors/TypeDetails.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "model/InnoScript.h"
#include "model/MessageEntries.h"
#include "preferences/InnoPreferences.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

// The size of the synthetic script that the shared window loads once; every row opens its dialog
// against this same 100,000-line document.
constexpr int kScriptLines = 100000;

using TMakeDialog = std::function<std::unique_ptr<QDialog>(const TFormContext&, const TEntryList&)>;

// One benchmark row: name becomes the suffix of the registered benchmark, section picks that
// section's list out of the script, and make builds the dialog from the form context and the
// entries to edit.
struct TDialogRow {
    const char* name;
    TInnoSectionList& (*section)(TInnoScript&);
    TMakeDialog make;
    // The entry added at the end when the synthetic script has none of this section.
    const char* added = nullptr;
};

// Wraps the dialog constructor that takes the context and the whole entry list into a TMakeDialog.
template <typename Dialog>
TMakeDialog make()
{
    return [](const TFormContext& context, const TEntryList& entries) {
        return std::make_unique<Dialog>(context, entries);
    };
}

// The message dialogs edit one message object.
template <typename Dialog>
TMakeDialog makeMessage()
{
    // Takes the first entry and casts it to a message, so a row built with makeMessage must name a
    // section whose items are TInnoScriptMessage objects.
    return [](const TFormContext& context, const TEntryList& entries) {
        return std::make_unique<Dialog>(context, static_cast<TInnoScriptMessage*>(entries.first()));
    };
}

// Turns a TInnoScript member getter into a plain function, which is what the section field of
// TDialogRow can hold.
template <auto Getter>
TInnoSectionList& sectionOf(TInnoScript& script)
{
    return (script.*Getter)();
}

// Add a row here for each dialog.
const TDialogRow kDialogs[] = {
    {"Files", sectionOf<&TInnoScript::ScriptFiles>, make<TfrmFileEdit>()},
    {"Dirs", sectionOf<&TInnoScript::ScriptDirs>, make<TfrmDirectoryEdit>()},
    {"Icons", sectionOf<&TInnoScript::Icons>, make<TfrmIconDetails>()},
    {"INI", sectionOf<&TInnoScript::IniEntries>, make<TfrmIniEdit>()},
    {"Registry", sectionOf<&TInnoScript::RegistryEntries>, make<TfrmRegistryEdit>()},
    {"Run", sectionOf<&TInnoScript::InstallRunActions>, make<TfrmInstallRunActionEdit>()},
    {"UninstallRun", sectionOf<&TInnoScript::UninstallRunActions>, make<TfrmUninstallRunActionEdit>()},
    {"InstallDelete", sectionOf<&TInnoScript::InstallDeleteActions>, make<TfrmInstallDeleteActionEdit>()},
    {"UninstallDelete", sectionOf<&TInnoScript::UninstallDeleteActions>, make<TfrmUninstallDeleteActionEdit>()},
    {"Types", sectionOf<&TInnoScript::Types>, make<TfrmTypeDetails>()},
    {"Components", sectionOf<&TInnoScript::Components>, make<TfrmComponentDetails>()},
    {"Tasks", sectionOf<&TInnoScript::Tasks>, make<TfrmTaskDetails>()},
    {"Languages", sectionOf<&TInnoScript::Languages>, make<TfrmLanguageEdit>(),
     "Name: en; MessagesFile: compiler:Default.isl"},
    {"Messages", sectionOf<&TInnoScript::Messages>, makeMessage<TfrmMessageDetails>(), "WelcomeLabel1=Hello"},
    {"CustomMessages", sectionOf<&TInnoScript::CustomMessages>, makeMessage<TfrmCustomMessageDetails>()},
    {"PreCompile", sectionOf<&TInnoScript::PreCompileActions>, make<TfrmPreCompileAction>(),
     "Name: C:\\Tools\\prep.cmd; Flags: abortonerror"},
    {"PostCompile", sectionOf<&TInnoScript::PostCompileActions>, make<TfrmPostCompileAction>(),
     "Name: C:\\Tools\\sign.cmd; Parameters: out"},
};

// The static initialiser runs only on the first call, so every row shares one window and one
// document, and an entry added for one row is still there for the rows after it.
TfrmMain& Window()
{
    static TfrmMain* window = [] {
        auto* w = new TfrmMain({}, std::make_unique<TInnoPreferences>());
        w->show();
        // The language and message dialogs read the test copy of Inno Setup's language files.
        w->SelectedPreferences()->SetCompilerDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
        // processEvents lets the work queued by the load finish before any row measures.
        w->Files().Load(SyntheticScript(kScriptLines));
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

// Each iteration builds the dialog on the section's first entry, paints it, and hands it to
// DeleteUntimed.
void BM_OpenDialog(benchmark::State& state, const TDialogRow* row)
{
    TfrmMain& window = Window();
    TInnoScript& script = *window.SelectedScript();
    TInnoSectionList& section = row->section(script);
    // An empty count may only mean the list is not built yet, so Refresh comes first; a new entry
    // is parsed from the row's added text only if the section is still empty.
    if (section.Count() == 0) {
        section.Refresh();
        if (section.Count() == 0 && row->added) {
            std::unique_ptr<TInnoSectionListItem> entry(section.NewItem());
            entry->SetAsText(QString::fromLatin1(row->added));
            script.AddItem(entry.get());
            section.Refresh();
        }
    }
    // Rows with no added text, such as CustomMessages, end here when the script has no entry of
    // their section.
    if (section.Count() == 0) {
        state.SkipWithError("the synthetic script has no entry of this section");
        return;
    }
    // Only the first entry is edited, which is why makeMessage can read entries.first().
    const TEntryList entries{section.Items(0)};
    const TFormContext context{.script = &script, .preferences = window.SelectedPreferences(), .requests = &window};
    // The Messages dialog needs the compiler folder's Default.isl to hold WelcomeLabel1; this
    // check runs before any timing.
    if (std::string(row->name) == "Messages" && ReadLanguageMessage(QStringLiteral("WelcomeLabel1"),
            window.SelectedPreferences()->CompilerDir() + QStringLiteral("Default.isl")).isEmpty()) {
        state.SkipWithError("no Default.isl in the compiler folder");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<QDialog> dialog = row->make(context, entries);
        ShowPainted(*dialog);
        DeleteUntimed(state, dialog);
    }
    // Opening and closing the dialog should leave the document unchanged; if Changed() is set
    // after all iterations, the row is reported as an error.
    if (script.Changed())
        state.SkipWithError("opening the dialog changed the document");
}

} // namespace

int main(int argc, char** argv)
{
    // Each row is registered at run time as BM_OpenDialog/<name> and gets a pointer into the
    // static kDialogs table, which stays valid for the whole run; five repetitions are run, and
    // only their aggregates are reported.
    for (const TDialogRow& row : kDialogs)
        benchmark::RegisterBenchmark((std::string("BM_OpenDialog/") + row.name).c_str(), BM_OpenDialog, &row)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    // RunWindowBenchmarks receives argc and argv and runs every registered row.
    return RunWindowBenchmarks(argc, argv);
}
