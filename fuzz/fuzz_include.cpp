// #include arguments from any bytes: evaluated as the preprocessor expression they are, and
// the small evaluation program compiled and run on the text as it is.
#include "fuzz/FuzzCheck.h"
#include "language/IncludePath.h"
#include "language/IncludeProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    const TIncludeContext context{QStringLiteral("/work/setup.iss"), QStringLiteral("/opt/inno/")};
    QStringList diagnostics;
    (void)EvaluateIncludesPath(text, context, &diagnostics);

    TIncludeProgram program(QStringLiteral("/work/"), QStringLiteral("/opt/inno/"));
    QStringList messages;
    if (program.Compile(text, messages))
        (void)program.Run();
    else
        FUZZ_CHECK(!messages.isEmpty());
    return 0;
}
