// The [Files] dialog over many selected entries (open, change one flag, OK) against the model's
// SetCommonValue over the same entries; adding a dropped folder tree against listing it with
// QDirIterator and adding as many entries through the model.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "editors/FileEdit.h"
#include "editors/FlagCheckBox.h"
#include "model/EntryBatch.h"
#include "model/FolderImport.h"
#include "model/InnoScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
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
BENCHMARK(BM_ListTreeAndAddEntries)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropFolderTree)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
