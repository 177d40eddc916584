#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a file as the desktop would, without waiting: a Windows program starts (under Wine on
// Linux), any other file opens in the program the desktop associates with it. False when
// nothing could be started.
bool ShellOpen(const QString& file);

// Tests install a recorder in place of the real opening (with one installed every type has a
// program); an empty function puts it back.
using TShellOpener = std::function<bool(const QString& file)>;
void SetShellOpener(TShellOpener opener);

// Opens a web address, or a document in the program the desktop associates with its type,
// through the desktop's services, without waiting. False when nothing could be started.
bool OpenUrl(const QUrl& url);
// Whether the desktop has a program for the file's type. True where that cannot be asked.
bool HasOpenerFor(const QString& file);

// Opens one page of a compiled help file (".chm") in the desktop's viewer for that type, when
// the viewer can be told a page (xchm, KchmViewer); false otherwise, and the caller opens the
// whole file. A recorder installed by SetUrlOpener gets the file's URL with the page as fragment.
bool OpenHelpPage(const QString& helpFile, const QString& page);
// The command line that opens the page in the viewer of a desktop entry ("xchm.desktop"):
// program first; empty when that viewer cannot be told a page.
QStringList HelpPageCommand(const QString& desktopEntry, const QString& helpFile, const QString& page);

// Tests install a recorder of the desktop's services; with one installed every type has a program.
using TUrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(TUrlOpener opener);

// Starts a program (a Windows one under Wine on Linux) without waiting. On failure the reason, in
// plain words; empty when it started.
QString StartProgram(const QString& program, const QStringList& arguments);
// Runs a program and waits until it has ended, keeping the windows responsive meanwhile. On
// failure to start the reason, in plain words; empty otherwise.
QString RunProgramAndWait(const QString& program, const QStringList& arguments);
