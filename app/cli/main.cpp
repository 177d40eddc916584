// corvane-cli: Corvane's headless command line.
#include "app/cli/CommandLineCompile.h"
#include "app/cli/CompilerSetup.h"
#include "compile/CompileAbort.h"
#include "compile/CompileResult.h"
#include "compile/CompilerHost.h"
#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/InnoPreferences.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <memory>
#include <cstdio>

namespace {

// Ctrl+C asks the running compile to stop, as the compile window's Abort does; a second one ends
// the program at once.
void OnInterrupt(int)
{
    RequestCompileAbort();
    std::signal(SIGINT, SIG_DFL);
}

// The editor's preferences, with the compiler folder it would use: the one they name, else the
// registered or bundled Inno Setup.
std::unique_ptr<TInnoPreferences> UserPreferences()
{
    auto preferences = std::make_unique<TInnoPreferences>();
    try {
        preferences->LoadFromIni(TIniDocument::FromFileIfExists(TInnoPreferences::DefaultFile()));
    } catch (const ECorvaneError&) {
        // An unreadable preferences file leaves the defaults.
    }
    preferences->FillCompilerDir();
    return preferences;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Corvane's command line.\n\n"
        "  compile SCRIPT   Compiles an Inno Setup script with the Inno Setup compiler, running the\n"
        "                   script's pre- and post-compile actions, prints the log and writes the\n"
        "                   script's log file.\n"
        "  setup-compiler   Fetches Inno Setup (the npm package innosetup, checked against its known\n"
        "                   digest) with npm into Corvane's data folder, where compiles find it.\n\n"
        "The Inno Setup folder: --compiler-dir, else the one in Corvane's preferences, else Inno\n"
        "Setup installed in the Wine prefix (WINEPREFIX), else CORVANE_INNOSETUP_DIR, else the copy\n"
        "setup-compiler made, else share/corvane/innosetup of the installation.\n\n"
        "Exit codes: 0 compiled (or set up), 1 compile error, 2 cancelled or a compile action aborted\n"
        "the run, 3 the compiler could not be started (or set up), 4 the script could not be read or\n"
        "the command line is wrong."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption compilerDir(QStringLiteral("compiler-dir"),
                                         QStringLiteral("The Inno Setup folder that holds ISCmplr.dll (default: the "
                                                        "one in Corvane's preferences, else the first one found, as described above)."),
                                         QStringLiteral("DIR"));
    parser.addOption(compilerDir);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("compile or setup-compiler."),
                                 QStringLiteral("compile|setup-compiler"));
    parser.addPositionalArgument(QStringLiteral("SCRIPT"), QStringLiteral("The script to compile."), QStringLiteral("[SCRIPT]"));
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return TCompileResult::BadInput;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    const QStringList args = parser.positionalArguments();
    if (args == QStringList{QStringLiteral("setup-compiler")}) {
        try {
            const QString dir = TCompilerSetup().Run();
            std::printf("Inno Setup %s is in %s\n", TCompilerSetup::kVersion, qPrintable(dir));
            return TCompileResult::Succeeded;
        } catch (const ECorvaneError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return TCompileResult::CompilerUnavailable;
        }
    }
    if (args.size() != 2 || args[0] != QLatin1String("compile")) {
        std::fprintf(stderr, "Usage: corvane-cli compile SCRIPT [--compiler-dir DIR]\n"
                             "       corvane-cli setup-compiler\n"
                             "Try 'corvane-cli --help' for more.\n");
        return TCompileResult::BadInput;
    }

    std::signal(SIGINT, OnInterrupt);
    TCommandLineCompile compile;
    const std::unique_ptr<TInnoPreferences> preferences = UserPreferences();
    SetCompilerHostInProcessSync(preferences->InProcessSync());
    compile.compilerDir = parser.isSet(compilerDir) ? parser.value(compilerDir) : preferences->CompilerDir();
    // Found nowhere: say what to do rather than fail to load the compiler.
    if (!parser.isSet(compilerDir) && !platform::HoldsCompiler(compile.compilerDir)) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::MissingCompilerAdvice()));
        return TCompileResult::CompilerUnavailable;
    }
    compile.signTools = platform::GetSignTools();
    return compile.Run(args[1]);
}
