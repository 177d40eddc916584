#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

// How a directive's control shows its value and writes it back.
enum class TDirectiveKind {
    Text,          // edit: the value unchanged
    File,          // edit with a file browse button
    Folder,        // edit with a folder browse button
    Flag,          // check box: "true"/"yes" checked, written "true" or "false"
    Choice,        // drop-down list of fixed items
    Number,        // number box
    Colour,        // colour picker: a colour name or a number
    Direction,     // BackColorDirection: "Top to bottom" / "Left to right"
    Compression,   // method with a named level or a number
    VersionPair,   // "windows,nt" in two edits with version menus
    UninstallIcon, // a file the script installs, and an icon in it
    LogMethod,     // LogFileOverwrite as the radio buttons Overwrite / Append
};

// Where a directive is written: [Setup], or the program's own [Corvane_Settings].
enum class TDirectiveGroup { Setup, CorvaneSettings };

struct TSetupDirective {
    QString page;       // caption of its page
    QString name;       // spelled as the dialog writes it
    QString label;      // the caption beside its control
    QString control;    // object name of its (first) control
    TDirectiveKind kind;
    QString initial;    // the value the control starts from; its written form is the default
    QStringList choices = {};
    TDirectiveGroup group = TDirectiveGroup::Setup;
    bool obsolete = false; // Inno Setup 6 ignores it (with a warning)
    QString hint = {};     // shown greyed in an empty text edit: a usual form of the value
};

// Every directive the dialog's controls handle, in the order the dialog produces them (new lines
// are appended to [Setup] in this order).
const QList<TSetupDirective>& SetupDirectives();

// Index into SetupDirectives of the directive with that name (letter case and surrounding blanks
// ignored), or -1.
int DirectiveIndex(const QString& name);

// The smallest and largest number the compiler takes for a Number directive.
struct TNumberLimits {
    qint64 min = 0;
    qint64 max = std::numeric_limits<qint64>::max();
};
TNumberLimits NumberLimits(const QString& name);

// Why a directive's name or value holding a line break is refused (empty when it holds none): a
// directive is one line of the script, and the rest of the value would stand on a line of its own.
QString LineBreakProblem(const QString& directive, const QString& text);

// The named compression levels, of "Compression" (lzma, lzma2) and "InternalCompressLevel".
const QStringList& CompressionLevels();

// The dialog's pages in navigation order; the last one lists the [Setup] lines no control handles.
const QStringList& SettingsPageCaptions();
QString OtherDirectivesPage();
