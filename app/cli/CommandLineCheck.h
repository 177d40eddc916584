#pragma once

#include <QString>

// corvane-cli check: the script's problems found without the compiler (checks/ScriptChecker.h)
// and, unless turned off, those of the real compiler run with output turned off
// (compile/CompilerCheck.h), printed as text, in the "file:line:column: error: message" form
// editors and CI tools read, or as JSON. Exit code 0 without errors (warnings are listed), 1 with
// errors, 3 when the compiler was wanted but could not run (the local problems are still
// printed), 4 when the script cannot be read.
class TCommandLineCheck {
public:
    enum class TFormat { Text, Gcc, Json };

    QString compilerDir; // where the help file and the messages file are read from
    TFormat format = TFormat::Text;
    bool useCompiler = true;

    int Run(const QString& scriptFile);

    // "text", "gcc" or "json"; false for anything else.
    static bool ParseFormat(const QString& name, TFormat& format);
};
