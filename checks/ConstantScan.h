#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// A constant written in a value: "{app}", "{cm:Name,Arg}", "{code:Func|Param}", "{%PATH|x}".
// Offsets are into the scanned value; nested constants inside an argument come as uses of their
// own. "{{" is an escaped brace, "{#...}" the preprocessor's: neither is a use.
struct TConstantUse {
    QString name;     // "app", "cm", "%", "\"
    int start = 0;    // of the "{"
    int length = 0;   // through the "}"
    QString argument; // what follows "name:" (or "%NAME|..." after the "%"), nested constants included
    int argumentStart = 0;
};

// The same with views into the scanned value, for the checks that read every line.
struct TConstantView {
    QStringView name;
    int start = 0;
    int length = 0;
    QStringView argument;
    int argumentStart = 0;
};

// The constants of a value; an unclosed "{" ends the scan (the compiler reports it, not us).
QList<TConstantUse> ScanConstants(const QString& value);
QVarLengthArray<TConstantView, 4> ScanConstants(QStringView value);
