// Find in Files over a script with 50 include files of 2,000 lines each (100,000 lines): from
// the request to the full result list, with the includes read from disk (none open) and with
// every include open in the session; plain text and a regular expression.
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/SearchScope.h"
#include "model/SessionQuestions.h"
#include "model/TextSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kIncludes = 50;
constexpr int kIncludeLines = 2000;

// The script naming its includes; each include a slice of a synthetic script (entries of every
// section, [Code]), so that one line in a few dozen holds the word looked for.
const QString& ProjectScript()
{
    static const QString script = [] {
        const QString folder = SyntheticScriptFolder() + QStringLiteral("/find-in-files");
        QDir().mkpath(folder + QStringLiteral("/inc"));
        QFile source(SyntheticScript(kIncludeLines * kIncludes));
        source.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = source.readAll().split('\n');
        QByteArray main = "[Setup]\r\nAppName=Bench\r\n";
        for (int i = 0; i < kIncludes; ++i) {
            const QString name = QStringLiteral("inc/part%1.iss").arg(i);
            main += "#include \"" + name.toUtf8().replace('/', '\\') + "\"\r\n";
            QFile include(folder + QLatin1Char('/') + name);
            include.open(QIODevice::WriteOnly);
            for (int k = 0; k < kIncludeLines; ++k)
                include.write(lines.value(i * kIncludeLines + k) + '\n');
        }
        QFile file(folder + QStringLiteral("/main.iss"));
        file.open(QIODevice::WriteOnly);
        file.write(main);
        return file.fileName();
    }();
    return script;
}

void FindInFiles(benchmark::State& state, const TTextSearchOptions& options, bool includesOpen)
{
    TUnattendedQuestions questions;
    TScriptSession session(questions);
    session.Open(ProjectScript());
    if (includesOpen)
        for (const TSearchSource& source : ScriptSources(session, QString()))
            if (source.file != session.Document().Filename())
                session.OpenInclude(source.file);
    qsizetype matches = 0;
    qsizetype files = 0;
    for (auto _ : state) {
        const QList<TFileMatches> found = SearchSources(ScriptSources(session, QString()), TTextSearch(options));
        files = found.size();
        matches = 0;
        for (const TFileMatches& file : found)
            matches += file.matches.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["files"] = double(files);
    state.counters["matches"] = double(matches);
}

void BM_FindPlain(benchmark::State& state)
{
    FindInFiles(state, {QStringLiteral("source"), false, false, false}, state.range(0) != 0);
}

void BM_FindRegularExpression(benchmark::State& state)
{
    FindInFiles(state, {QStringLiteral("Dest[A-Z]\\w+:\\s*\"?\\{app\\}"), false, false, true}, state.range(0) != 0);
}

} // namespace

// Argument 0: includes read from disk; 1: every include open.
BENCHMARK(BM_FindPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRegularExpression)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
