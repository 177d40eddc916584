// The local checks over any text: they end, and every problem of the script itself points into
// it (a line of the script, columns inside that line); the help pages' HTML reading and the
// constant scan take the same bytes.
#include "fuzz/FuzzCheck.h"
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/HelpReader.h"
#include "catalogue/HtmlTree.h"
#include "checks/ConstantScan.h"
#include "checks/ScriptChecker.h"
#include "model/ScriptLines.h"

#include <QDir>

namespace {

// The test compiler's help file when the environment names its folder, else the built-in core.
const TLanguageCatalogue& Catalogue()
{
    static const TLanguageCatalogue catalogue = [] {
        const QString dir = qEnvironmentVariable("CORVANE_INNOSETUP_DIR");
        if (dir.isEmpty())
            return BuiltinCatalogue(QStringLiteral("no help file"));
        return ReadHelpFile(QDir(dir).filePath(QStringLiteral("ISetup.chm")), QDir(dir).filePath(QStringLiteral("Default.isl")));
    }();
    return catalogue;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    const QStringList lines = TScriptLines::splitText(text);
    for (const TProblem& problem : TScriptChecker(Catalogue()).Check(lines, QString())) {
        FUZZ_CHECK(!problem.message.isEmpty());
        if (!problem.file.isEmpty())
            continue; // an absolute #include the input named
        FUZZ_CHECK(problem.line >= 1 && problem.line <= lines.size());
        FUZZ_CHECK(problem.column >= 1 && problem.endColumn > problem.column);
        FUZZ_CHECK(problem.column - 1 <= lines[problem.line - 1].size());
    }
    for (const TConstantUse& use : ScanConstants(text)) {
        FUZZ_CHECK(use.start >= 0 && use.length >= 2 && use.start + use.length <= text.size());
        FUZZ_CHECK(use.argumentStart >= use.start && use.argumentStart + use.argument.size() <= use.start + use.length);
    }
    const THtmlTree tree(text);
    FUZZ_CHECK(tree.Root().PlainText().size() <= text.size());
    return 0;
}
