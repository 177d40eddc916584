#pragma once

#include <QList>
#include <QString>

// One problem found in a script: where (file, 1-based line, 1-based columns, end exclusive) and
// what. Errors are what the compiler refuses; warnings what it takes but reports or ignores; hints
// what it takes silently but the user may want to know (a name defined and never used).
struct TProblem {
    enum class TSeverity { Error, Warning, Hint };
    TSeverity severity = TSeverity::Error;
    QString file;
    int line = 0;
    int column = 0;
    int endColumn = 0;
    QString message;
    bool fromCompiler = false; // the real compiler's verdict, not a local check's

    bool IsError() const { return severity == TSeverity::Error; }
    friend bool operator==(const TProblem&, const TProblem&) = default;
};

using TProblemList = QList<TProblem>;
