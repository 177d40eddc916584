#pragma once

#include <QString>
#include <QStringList>

// Compiles and runs the small Pascal program that evaluates an #include argument:
//   program Evaluate; begin EvaluateIncludes(<argument>); end.
// It knows single-quoted string literals (a doubled quote stands for one), "+" joining,
// parentheses, Pascal comments, and calls of EvaluateIncludes, AddBackslash, SetupSetting,
// SourcePath and CompilerPath (names in any letter case). Nothing else runs.
class TIncludeProgram {
public:
    // The values SourcePath and CompilerPath give.
    TIncludeProgram(const QString& sourcePath, const QString& compilerPath);

    // Checks the program and keeps its calls. Compiler messages ("[Error] (row:col): text") go
    // to messages. False when the program is not valid.
    bool Compile(const QString& programText, QStringList& messages);
    // Runs the compiled calls; the result is the text last given to EvaluateIncludes.
    QString Run() const;

private:
    QString FSourcePath;
    QString FCompilerPath;
    QStringList FEvaluated; // the arguments of EvaluateIncludes, in call order
};
