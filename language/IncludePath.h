#pragma once

#include <QString>
#include <QStringList>

// What an #include argument may refer to while it is evaluated.
struct TIncludeContext {
    QString ScriptFileName; // the document's file name (empty for a new script)
    QString CompilerDir;    // the compiler folder of the preferences
};

// The file an #include argument denotes: the argument itself when a file exists there, else the
// value of the argument evaluated as a preprocessor string expression (as a host path), else the
// argument unchanged. Diagnostic lines of the evaluation are appended to diagnostics when given.
QString ResolveIncludePath(const QString& argument, const TIncludeContext& context,
                           QStringList* diagnostics = nullptr);

// The evaluation alone: the argument with double quotes made single and the {#compilerpath} and
// {#sourcepath} references replaced becomes the parameter of EvaluateIncludes in a generated
// program; the result is what the program passes to it, empty when it cannot be compiled.
QString EvaluateIncludesPath(const QString& path, const TIncludeContext& context,
                             QStringList* diagnostics = nullptr);
