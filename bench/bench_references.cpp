// The reference index over the synthetic scripts: the definition and the uses of a name, the name
// under a place, a rename of a name used 10,000 times written into the document (one edit), and
// the index brought up to date after one keystroke and after a new line.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "model/InnoScript.h"
#include "platform/TextFileCodec.h"
#include "references/ReferenceRename.h"
#include "references/UnusedNames.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const QString kFile = QStringLiteral("synthetic.iss");

// The synthetic script, whose [Files] entries all name the component "main", with the first
// 10,000 of them naming "core" instead, which [Components] defines.
QString ScriptText(int lines)
{
    QStringList text = TScriptLines::splitText(platform::ReadTextFile(SyntheticScript(lines)));
    int renamed = 0;
    for (QString& line : text) {
        if (renamed < 10000 && line.endsWith(QLatin1String("Components: main"))) {
            line.chop(4);
            line += QLatin1String("core");
            ++renamed;
        } else if (line == QLatin1String("[Components]")) {
            line += QLatin1String("\r\nName: \"core\"; Description: \"Core\"");
        }
    }
    return text.join(QLatin1String("\r\n"));
}

// A document with the index following its changes.
struct TIndexed {
    TInnoScript document;
    TReferenceIndex index;

    explicit TIndexed(int lines)
    {
        document.SetText(ScriptText(lines));
        index.Reset(kFile, document.Script().count());
        Read();
        QObject::connect(&document, &TInnoScript::OnContentsChange, [this](int first, int removed, int added) {
            index.LinesChanged(kFile, first, removed, added);
        });
    }
    void Read()
    {
        index.Update(kFile, [this](int i) { return document.Script().at(i); });
    }
};

void BM_Definition(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(indexed.index.Definition(TNameKind::Component, QStringLiteral("core")));
}

void BM_Uses10000(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    qsizetype count = 0;
    for (auto _ : state)
        count = indexed.index.Uses(TNameKind::Component, QStringLiteral("core")).size();
    state.counters["uses"] = double(count);
}

// The hints for names defined and never used, which join the problems each time the checks are
// published (after a pause in typing).
void BM_UnusedNameHints(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    qsizetype hints = 0;
    for (auto _ : state)
        hints = UnusedNameHints(indexed.index).size();
    state.counters["hints"] = double(hints);
}

// The whole script read for names, as when it is opened.
void BM_ReadWhole(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    for (auto _ : state) {
        indexed.index.Reset(kFile, indexed.document.Script().count());
        indexed.Read();
    }
}

void BM_NameAt(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    const TReference use = indexed.index.Uses(TNameKind::Component, QStringLiteral("core")).last();
    for (auto _ : state)
        benchmark::DoNotOptimize(indexed.index.NameAt(kFile, use.line, use.column + 1));
}

// core -> kern and back, each one edit of the document with the index read again.
void BM_Rename10000(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    int edits = 0;
    QObject::connect(&indexed.document, &TInnoScript::OnEditBegin, [&edits] { ++edits; });
    bool renamed = false;
    int renames = 0;
    qsizetype places = 0;
    for (auto _ : state) {
        const QString from = renamed ? QStringLiteral("kern") : QStringLiteral("core");
        const QString to = renamed ? QStringLiteral("core") : QStringLiteral("kern");
        const TRenamePlan plan = PlanRename(indexed.index, TNameKind::Component, from, to);
        if (!plan.problem.isEmpty()) {
            state.SkipWithError(qPrintable(plan.problem));
            break;
        }
        places = plan.places.size();
        WriteRenamedLines(indexed.document, RenamedLines(plan.places, kFile, to, [&indexed](int i) {
            return indexed.document.Script().at(i);
        }));
        indexed.Read();
        renamed = !renamed;
        ++renames;
    }
    state.counters["places"] = double(places);
    state.counters["edits_per_rename"] = renames ? double(edits) / renames : 0;
}

// A character typed into a [Files] line, or taken away again, and the index read again.
void BM_Keystroke(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    const QList<TReference> uses = indexed.index.Uses(TNameKind::Component, QStringLiteral("core"));
    const int line = uses.at(uses.size() / 2).line;
    const QString original = indexed.document.Script().at(line);
    bool typed = false;
    for (auto _ : state) {
        indexed.document.Script().replace(line, typed ? original : QLatin1Char('x') + original);
        indexed.Read();
        typed = !typed;
    }
}

// A new line in the middle of the [Files] entries, or taken away again: the lines after it move.
void BM_NewLine(benchmark::State& state)
{
    TIndexed indexed(int(state.range(0)));
    const QList<TReference> uses = indexed.index.Uses(TNameKind::Component, QStringLiteral("core"));
    const int line = uses.at(uses.size() / 2).line;
    bool added = false;
    for (auto _ : state) {
        if (added)
            indexed.document.Script().removeAt(line);
        else
            indexed.document.Script().insert(line, QStringLiteral("Source: \"x\"; DestDir: \"{app}\"; Components: core"));
        indexed.Read();
        added = !added;
    }
}

BENCHMARK(BM_Definition)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Uses10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnusedNameHints)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWhole)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameAt)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rename10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewLine)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
