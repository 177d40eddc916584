#pragma once

#include <QProcessEnvironment>
#include <QStringList>

class QProcess;

// How to start a program file with arguments: a Windows program runs under Wine on Linux (quiet,
// in the user's prefix) and directly on Windows; any other program runs directly. The program and
// its arguments stay separate, so a path with spaces can never start a different program.
struct TProgramCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;

    static TProgramCommand For(const QString& programFile, const QStringList& arguments);
    void ApplyTo(QProcess& process) const;
};
