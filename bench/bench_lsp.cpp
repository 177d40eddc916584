// The language server over a synthetic script of 10,000 (and 100,000) lines: a one-character
// change to the diagnostics it publishes (the local checks), and the outline after a keystroke.
#include "ScriptGenerator.h"
#include "catalogue/CatalogueCache.h"
#include "catalogue/LanguageCatalogue.h"
#include "lsp/LanguageServer.h"
#include "model/InnoScript.h"
#include "outline/ScriptOutline.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

const TLanguageCatalogue& Catalogue()
{
    static QTemporaryDir cache;
    static const TLanguageCatalogue catalogue = TCatalogueCache(cache.path()).Load(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
    return catalogue;
}

QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_lsp";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

QJsonObject Message(const QString& method, const QJsonObject& params)
{
    return {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
}

QJsonObject Position(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

// The first line of the [Files] section's entries.
int FilesLine(const TInnoScript& script)
{
    for (int i = 0; i < script.Script().count(); ++i)
        if (script.Script().at(i).startsWith(QLatin1String("[Files]")))
            return i + 1;
    return 0;
}

// A character typed into a [Files] entry, then taken out again, each change followed to the
// diagnostics it publishes. The second argument: 0 for the whole script, 1 for the synthetic one
// as generated, whose 10,000 problems (missing sources, an undefined component) are all published.
void BM_ChangeToDiagnostics(benchmark::State& state)
{
    Application();
    TInnoScript script;
    script.LoadFromFile(state.range(1) == 0 ? WholeSyntheticScript(int(state.range(0))) : SyntheticScript(int(state.range(0))));
    const QString uri = QUrl::fromLocalFile(script.Filename()).toString();
    bool published = false;
    int problems = 0;
    TLanguageServer server(Catalogue(), QStringLiteral(CORVANE_TEST_INNOSETUP_DIR), [&](const QJsonObject& message) {
        if (message.value(QStringLiteral("method")).toString() == QLatin1String("textDocument/publishDiagnostics")) {
            published = true;
            problems = int(message[QStringLiteral("params")][QStringLiteral("diagnostics")].toArray().size());
        }
    });
    const auto deliver = [&](const QJsonObject& message) {
        published = false;
        server.Receive({message, 0, {}});
        while (!published)
            QCoreApplication::processEvents();
    };
    server.Receive({QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), 1}, {QStringLiteral("method"), QStringLiteral("initialize")}}, 0, {}});
    deliver(Message(QStringLiteral("textDocument/didOpen"),
                    {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), script.Text()}}}}));
    const int line = FilesLine(script);
    int version = 1;
    bool typed = false;
    for (auto _ : state) {
        const QJsonObject range{{QStringLiteral("start"), Position(line, 0)}, {QStringLiteral("end"), Position(line, typed ? 1 : 0)}};
        deliver(Message(QStringLiteral("textDocument/didChange"),
                        {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), ++version}}},
                         {QStringLiteral("contentChanges"),
                          QJsonArray{QJsonObject{{QStringLiteral("range"), range}, {QStringLiteral("text"), typed ? QString() : QStringLiteral(" ")}}}}}));
        typed = !typed;
    }
    state.counters["problems"] = problems;
}
BENCHMARK(BM_ChangeToDiagnostics)->Args({10000, 0})->Args({10000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);

// The outline after a keystroke: the line read again, then the whole tree built (what a pane or
// documentSymbol asks for).
void BM_OutlineAfterKeystroke(benchmark::State& state)
{
    TInnoScript script;
    script.LoadFromFile(SyntheticScript(int(state.range(0))));
    QStringList lines = script.Script().toStringList();
    TScriptOutline outline;
    outline.Reset(int(lines.size()));
    const auto source = [&](int line) { return lines[line]; };
    outline.Update(source);
    const int line = FilesLine(script);
    for (auto _ : state) {
        lines[line].append(QLatin1Char('x'));
        outline.LinesChanged(line, 1, 1);
        outline.Update(source);
        benchmark::DoNotOptimize(outline.Symbols());
    }
}
BENCHMARK(BM_OutlineAfterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
