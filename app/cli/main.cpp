// corvane-cli: Corvane's headless command line.
#include "app/cli/CommandLineCheck.h"
#include "app/cli/CommandLineCompile.h"
#include "app/cli/CommandLineLsp.h"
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
        "  check SCRIPT     Checks a script: unknown sections, directives, parameters, flags and\n"
        "                   constants, a directive set twice, obsolete directives, references to\n"
        "                   components, tasks, types, languages, custom messages and [Code]\n"
        "                   functions that are not defined, and [Files] sources that do not exist,\n"
        "                   as the help file of the compiler folder describes the language; lines\n"
        "                   the preprocessor decides (#if blocks, {#...}, what an unreadable\n"
        "                   #include adds) are not judged. Then the compiler itself checks the\n"
        "                   script with output turned off (no setup program is made); its error and\n"
        "                   warnings are added. --no-compiler leaves that out. --format text\n"
        "                   (default), gcc (\"file:line:column: error: message\") or json.\n"
        "  lsp              Serves the Language Server Protocol over standard input and output for\n"
        "                   editors: completion, hover, signature help, document symbols, go to\n"
        "                   definition, references, rename, and the local checks' problems as\n"
        "                   diagnostics while typing, with the compiler's own check (a second\n"
        "                   after typing stops and on save) unless --no-compiler. The README says how\n"
        "                   to set it up in Kate, VS Code and Neovim.\n"
        "  setup-compiler   Fetches Inno Setup (the npm package innosetup, checked against its known\n"
        "                   digest) with npm into Corvane's data folder, where compiles find it.\n\n"
        "The Inno Setup folder: --compiler-dir, else the one in Corvane's preferences, else Inno\n"
        "Setup installed in the Wine prefix (WINEPREFIX), else CORVANE_INNOSETUP_DIR, else the copy\n"
        "setup-compiler made, else share/corvane/innosetup of the installation.\n\n"
        "Exit codes: 0 compiled (or set up, or checked without errors; warnings do not count), 1\n"
        "compile error (or errors found by check; the compiler not starting gives 3 when no error\n"
        "was found), 2 cancelled or a compile action aborted\n"
        "the run, 3 the compiler could not be started (or set up), 4 the script could not be read or\n"
        "the command line is wrong."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption compilerDir(QStringLiteral("compiler-dir"),
                                         QStringLiteral("The Inno Setup folder that holds ISCmplr.dll (default: the "
                                                        "one in Corvane's preferences, else the first one found, as described above)."),
                                         QStringLiteral("DIR"));
    parser.addOption(compilerDir);
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("check: how problems are printed: text, gcc or json."),
                                    QStringLiteral("FORMAT"), QStringLiteral("text"));
    parser.addOption(format);
    const QCommandLineOption noCompiler(QStringLiteral("no-compiler"),
                                        QStringLiteral("check and lsp: only the local checks, without running the compiler."));
    parser.addOption(noCompiler);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("compile, check, lsp or setup-compiler."),
                                 QStringLiteral("compile|check|lsp|setup-compiler"));
    parser.addPositionalArgument(QStringLiteral("SCRIPT"), QStringLiteral("The script to compile or check."), QStringLiteral("[SCRIPT]"));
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
    if (args.size() == 2 && args[0] == QLatin1String("check")) {
        TCommandLineCheck check;
        if (!TCommandLineCheck::ParseFormat(parser.value(format), check.format)) {
            std::fprintf(stderr, "Unknown format \"%s\": use text, gcc or json.\n", qPrintable(parser.value(format)));
            return TCompileResult::BadInput;
        }
        const std::unique_ptr<TInnoPreferences> preferences = UserPreferences();
        SetCompilerHostInProcessSync(preferences->InProcessSync());
        check.compilerDir = parser.isSet(compilerDir) ? parser.value(compilerDir) : preferences->CompilerDir();
        check.useCompiler = !parser.isSet(noCompiler);
        return check.Run(args[1]);
    }
    if (args == QStringList{QStringLiteral("lsp")}) {
        TCommandLineLsp lsp;
        const std::unique_ptr<TInnoPreferences> preferences = UserPreferences();
        SetCompilerHostInProcessSync(preferences->InProcessSync());
        lsp.useCompiler = !parser.isSet(noCompiler);
        lsp.compilerDir = parser.isSet(compilerDir) ? parser.value(compilerDir) : preferences->CompilerDir();
        return lsp.Run();
    }
    if (args.size() != 2 || args[0] != QLatin1String("compile")) {
        std::fprintf(stderr, "Usage: corvane-cli compile SCRIPT [--compiler-dir DIR]\n"
                             "       corvane-cli check SCRIPT [--format text|gcc|json] [--no-compiler] [--compiler-dir DIR]\n"
                             "       corvane-cli lsp [--no-compiler] [--compiler-dir DIR]\n"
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
