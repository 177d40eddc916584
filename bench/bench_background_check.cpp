// The compiler's check in the background, under Wine with the real compiler (wall-clock time):
// - the check of the generated 300-file script on the kept host, beside ISCC.exe /O- on the same
//   script (a whole Wine process each time, as a build tool would run it);
// - typing 1,000 characters into the window's script editor while a check runs all the time on
//   a thread of the same process, beside the same typing without one (goal: at most 1.2 times).
#include "BenchMain.h"
#include "ScriptGenerator.h"

#include "compile/BackgroundCheck.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ScriptFileCommands.h"
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

constexpr int kFiles = 300;
constexpr int kCharacters = 1000;

const QString& CompileProject()
{
    static QTemporaryDir dir;
    static const QString script = GenerateCompileProject(dir.path(), kFiles);
    return script;
}

QStringList ReadLines(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

void UseTestWinePrefix()
{
    if (qEnvironmentVariableIsEmpty("WINEPREFIX") && !qEnvironmentVariableIsEmpty("CORVANE_TEST_WINEPREFIX"))
        qputenv("WINEPREFIX", qgetenv("CORVANE_TEST_WINEPREFIX"));
    qputenv("WINEDEBUG", "-all");
}

void Prepare(TBackgroundCheck& check)
{
    check.SetHostCommand({QStringLiteral(CORVANE_REAL_HOST)});
    check.SetCompilerDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR));
}

// Runs one check to its end; false when the compiler could not check.
bool CheckOnce(TBackgroundCheck& check, const QStringList& lines, const QString& script)
{
    QEventLoop loop;
    bool ok = false;
    const QMetaObject::Connection done =
        QObject::connect(&check, &TBackgroundCheck::Finished, &loop, [&](quint64, const TProblemList&, const QString& failure) {
            ok = failure.isEmpty();
            loop.quit();
        });
    check.Start(lines, script);
    loop.exec();
    QObject::disconnect(done);
    return ok;
}

void BM_CheckOnTheKeptHost(benchmark::State& state)
{
    UseTestWinePrefix();
    const QString script = CompileProject();
    const QStringList lines = ReadLines(script);
    TBackgroundCheck check;
    Prepare(check);
    if (!CheckOnce(check, lines, script)) // the host started and loaded once
        state.SkipWithError("the compiler could not check");
    for (auto _ : state)
        if (!CheckOnce(check, lines, script))
            state.SkipWithError("the compiler could not check");
}

void BM_IsccNoOutput(benchmark::State& state)
{
    UseTestWinePrefix();
    const QString script = CompileProject();
    const QString innoDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
    const QStringList args{QDir(innoDir).filePath(QStringLiteral("ISCC.exe")), QStringLiteral("/O-"),
                           platform::WindowsPathFromHost(script)};
    RunProcessMs(QStringLiteral("wine"), args); // warm-up
    for (auto _ : state)
        RunProcessMs(QStringLiteral("wine"), args);
}

void TypeCharacter(QsciScintilla* editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
}

// Argument: whether a check runs all the time (a new one as soon as one ends).
void BM_TypingWhileTheCompilerChecks(benchmark::State& state)
{
    UseTestWinePrefix();
    const bool checking = state.range(0) != 0;
    const QString script = CompileProject();
    const QStringList lines = ReadLines(script);
    TBackgroundCheck check;
    Prepare(check);
    int checks = 0;
    QObject::connect(&check, &TBackgroundCheck::Finished, &check, [&] {
        ++checks;
        check.Start(lines, script);
    });
    if (checking && !CheckOnce(check, lines, script))
        state.SkipWithError("the compiler could not check");

    TfrmMain window({}, std::make_unique<TInnoPreferences>());
    window.resize(1100, 760);
    window.show();
    window.Files().Load(SyntheticScript(10000));
    QCoreApplication::processEvents();
    QsciScintilla* editor = window.SynEditInno;
    editor->setFocus();
    const int line = editor->lines() / 4;
    if (checking)
        check.Start(lines, script);
    checks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor->setCursorPosition(line, 2);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < kCharacters; ++i) {
            TypeCharacter(editor);
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        editor->setSelection(line, 2, line, 2 + kCharacters);
        editor->removeSelectedText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    check.Cancel();
    state.counters["per_char"] = benchmark::Counter(double(state.iterations()) * kCharacters,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["checks_meanwhile"] = checks;
}

} // namespace

BENCHMARK(BM_CheckOnTheKeptHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_IsccNoOutput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_TypingWhileTheCompilerChecks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
