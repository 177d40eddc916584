#pragma once

#include "language/HighlightAttributes.h"
#include "language/InnoScanner.h"
#include "language/PascalScanner.h"

// The attribute sets of the three highlighters and which attribute draws which token kind.
//   script:  the script outside [Code]
//   code:    the [Code] section inside the script editor (Pascal with the script additions)
//   pascal:  the [Code] editor (plain Pascal)
enum class TAttributeDefaults {
    AfterConstruction, // a highlighter of its own, as the preferences dialog makes one
    MainWindow,        // what the main window's editors show before the user changes colours
};

// Attribute indexes of the script highlighter, in registration order.
namespace InnoAttr {
enum : int { Comment, Identifier, IllegalChar, ReservedWord, Number, Space, String, Directive, Symbol, ISPP,
             CompilerDirective, Parameter, Section, Count };
}

// Attribute indexes of the Pascal highlighters; the code highlighter adds the last two. Its
// "Directive" draws both Pascal's compiler directives and the preprocessor's lines, which share
// that storage name.
namespace PascalAttr {
enum : int { Comment, Directive, Identifier, ReservedWord, Number, Space, String, Symbol, Constant, EventFunction,
             Count };
constexpr int PlainCount = Constant;
}

THighlightAttributes InnoHighlightAttributes(TAttributeDefaults defaults);
THighlightAttributes CodeHighlightAttributes(TAttributeDefaults defaults);
// The [Code] editor's own look (comments green without style, directives #0080FF, reserved
// words red, numbers blue, strings fuchsia).
THighlightAttributes PascalHighlightAttributes();

// The texts the preferences show in their sample editors (lines separated by CR LF).
QString InnoSampleSource();
QString CodeSampleSource();

// The attribute index of a token kind, -1 for kinds drawn in the editor's default look.
int InnoAttributeOf(TInnoTokenKind kind);
int PascalAttributeOf(TPascalTokenKind kind);

// Loads the data folder's "highlight_inno.ini" into the script set and "highlight_pas.ini" into
// the other two, each only when it exists. Throws ECorvaneError when a file cannot be read.
void LoadHighlighterFiles(THighlightAttributes& script, THighlightAttributes& code, THighlightAttributes& pascal);
