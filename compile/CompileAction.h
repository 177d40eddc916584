#pragma once

#include <QString>

class TInnoScript;
class TInnoScriptBaseCompileAction;

// One pre- or post-compile action as the compile thread runs it, taken from the document on the
// user-interface thread before the run starts, so the worker never touches the document.
struct TCompileAction {
    QString name;       // Name as written in the script
    QString program;    // Name with the script's define references expanded
    QString parameters; // Parameters expanded and rewritten (RewriteActionParameters)
    bool runMinimized = false;
    bool abortOnError = false;
    bool cmdPrompt = false;

    static TCompileAction From(const TInnoScriptBaseCompileAction& entry, TInnoScript& script);
};

// A doubled double quote stands for one double quote, single double quotes vanish, and an
// apostrophe becomes a double quote: /a ""x y"" 'z' gives /a "x y" "z".
QString RewriteActionParameters(QString parameters);
