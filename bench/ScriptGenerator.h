#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Writes a synthetic script of about the given number of lines: half of them [Files] entries,
// the rest spread over the other entry sections, [Setup] and a [Code] section.
QString GenerateScriptFile(const QString& folder, int lines);
// The synthetic script of that many lines, written once per process into a temporary folder.
const QString& SyntheticScript(int lines);
// The synthetic script made whole: its [Files] sources exist (empty files beside it) and name a
// component that is defined, so that the local checks find nothing, as in a script being worked on.
const QString& WholeSyntheticScript(int lines);
// That temporary folder, for other files a benchmark writes.
QString SyntheticScriptFolder();
// A script of fileCount [Files] entries, each a file of a few kilobytes of words (so that
// compression has real work), written into folder; returns the script's path.
QString GenerateCompileProject(const QString& folder, int fileCount);
// Runs a program to its end and returns its wall-clock time; a failing run ends the benchmark.
double RunProcessMs(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
