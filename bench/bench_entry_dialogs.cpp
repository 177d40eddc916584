// The [Files] dialog over many selected entries (open, change one flag, OK) against the model's
// SetCommonValue over the same entries, alone and through the main window (its list page, the
// script editor and the lists beside it all follow the change); adding a dropped folder tree
// against listing it with QDirIterator and adding as many entries through the model.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "editors/FileEdit.h"
#include "editors/FlagCheckBox.h"
#include "mainwindow/EditorOutline.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CompileCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/LiveChecks.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ReferenceCommands.h"
#include "mainwindow/ScriptFileCommands.h"
#include "mainwindow/SideLists.h"
#include "model/IncludeDocument.h"
#include "model/ScriptSession.h"
#include "mainwindow/SectionListView.h"
#include "preferences/InnoPreferences.h"
#include "model/EntryBatch.h"
#include "model/FolderImport.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QDirIterator>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kScriptLines = 100000;

// The script and the first `count` of its [Files] entries.
struct Selection {
    explicit Selection(int count)
    {
        script.LoadFromFile(SyntheticScript(kScriptLines));
        script.ScriptFiles().Refresh();
        // Lines are parsed when first asked for; both figures start from parsed entries, so
        // the repetitions measure the same work and neither carries the one-time parse.
        for (int i = 0; i < count && i < script.ScriptFiles().Count(); ++i) {
            entries.append(script.ScriptFiles().Items(i));
            entries.back()->ParameterCount();
        }
    }
    TInnoScript script;
    TEntryList entries;
};

void BM_ModelSetCommonValue(benchmark::State& state)
{
    Selection selection(int(state.range(0)));
    TInnoScriptFiles records(nullptr);
    for (TInnoSectionListItem* entry : selection.entries)
        records.Append(entry);
    bool flip = false;
    for (auto _ : state) {
        selection.script.BeginEdit();
        records.SetCommonValue(QStringLiteral("DestDir"), flip ? QStringLiteral("{app}") : QStringLiteral("{tmp}"));
        selection.script.EndEdit();
        flip = !flip;
    }
    state.counters["entries"] = double(selection.entries.size());
}

void BM_FilesDialogOneFlag(benchmark::State& state)
{
    Selection selection(int(state.range(0)));
    for (auto _ : state) {
        {
            TfrmFileEdit dialog({.script = &selection.script}, selection.entries);
            dialog.show();
            QCoreApplication::processEvents(); // shown, as the user sees it
            dialog.FlagBoxNamed(QStringLiteral("cbTouch"))->click();
            dialog.Button2Click();
        }
        QCoreApplication::processEvents();
    }
    state.counters["entries"] = double(selection.entries.size());
}

// The main window on the script with its first `count` [Files] rows selected: one flag ticked or
// cleared over them in the dialog the Edit command opens, until the window has painted again.
void BM_WindowFilesDialogOneFlag(benchmark::State& state)
{
    const int count = int(state.range(0));
    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.show();
    // The window has checked the script it opened and read its names (in the background, for
    // the hints) before the edits are timed: that work belongs to the opening, and where it
    // ended among the edits would depend on the machine's load.
    // A check may follow another (the catalogue read after the script opened): the window is
    // settled once both have come and a pause longer than the checks' own has passed quietly.
    bool checked = false;
    bool namesRead = false;
    QElapsedTimer quiet;
    QObject::connect(window.findChild<TLiveChecks*>(), &TLiveChecks::Checked, [&] { checked = true; quiet.restart(); });
    QObject::connect(window.findChild<TReferenceCommands*>(), &TReferenceCommands::NamesRead, [&] { namesRead = true; quiet.restart(); });
    quiet.start();
    window.Files().Load(SyntheticScript(kScriptLines));
    QDeadlineTimer settled(60000);
    QTimer wakeUp; // waiting for events sleeps, where processEvents(flags, ms) would spin
    wakeUp.start(100);
    while (!(checked && namesRead && quiet.elapsed() > 2 * TLiveChecks::kPause) && !settled.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The user saw the script page first, so the lists beside its editor follow its text.
    TEditorOutline::Of(window.ActiveSynEdit(), TOutlineIndex::TMode::Script)->Sections();
    window.SelectNavigationEntry(window.NavigationEntry(TPageId::pageFiles));
    QCoreApplication::processEvents();
    TSectionListView* list = window.ActivePageList();
    const int first = list->Rows()->FirstRowOfKind(TRowKind::File);
    const int rows = std::min(count, list->model()->rowCount() - first);
    list->selectionModel()->select(
        QItemSelection(list->model()->index(first, 0), list->model()->index(first + rows - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->SetFocusedRow(first);
    // As for the model's figure, the entries start parsed: the first dialog's parse is a one-time cost.
    for (int row = first; row < first + rows; ++row)
        list->Rows()->EntryAt(row)->ParameterCount();
    window.UpdateCommandStates();
    QCoreApplication::processEvents();
    const auto tickAndOk = [&window, list] {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TfrmFileEdit*>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("the Edit command opened no [Files] dialog");
            dialog->FlagBoxNamed(QStringLiteral("cbTouch"))->click();
            dialog->Button2Click();
        });
        window.Actions()->actEditFiles->trigger();
        list->viewport()->repaint();
        QCoreApplication::processEvents();
    };
    // The first edit after the opening grows the editor's buffer for the longer lines once (a
    // text loaded whole has no room to spare): the figure is the edit a user repeats.
    tickAndOk();
    tickAndOk();
    for (auto _ : state)
        tickAndOk();
    state.counters["entries"] = double(rows);
    window.SelectedScript()->SetChanged(false); // the window closes without a question
}

// A tree of `files` files, a hundred to a folder, written once per size.
QString tree(int files)
{
    const QString root = SyntheticScriptFolder() + QStringLiteral("/tree%1/data").arg(files);
    if (QDir(root).exists())
        return root;
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/sub%1").arg(i / 100);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/file%1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    return root;
}

void BM_DropFolderTree(benchmark::State& state)
{
    const QString root = tree(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=x\r\n"));
        const TFolderImport import = ImportFolder(root, {}, [](const QString& path) { return path; });
        TEntryBatch batch(script);
        for (const auto& entry : import.entries)
            batch.Add(*entry);
        batch.Flush();
        benchmark::DoNotOptimize(script.Script().count());
    }
}

void BM_ListTreeAndAddEntries(benchmark::State& state)
{
    const QString root = tree(int(state.range(0)));
    for (auto _ : state) {
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=x\r\n"));
        TEntryBatch batch(script);
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            TInnoScriptFile file;
            file.SetSource(it.next());
            file.SetDestDir(QStringLiteral("{app}"));
            batch.Add(file);
        }
        batch.Flush();
        benchmark::DoNotOptimize(script.Script().count());
    }
}

} // namespace

BENCHMARK(BM_ModelSetCommonValue)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilesDialogOneFlag)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowFilesDialogOneFlag)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTreeAndAddEntries)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropFolderTree)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
