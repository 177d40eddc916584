/*
 * Builds the default attribute lists of the three highlighters, maps each scanner token kind to an
 * index in those lists, and loads user overrides from the data folder. The script and code lists
 * differ by whether they are built for the main window or for a standalone highlighter. The code
 * and Pascal lists both start from one plain Pascal set and then recolour entries or add to it.
 * The indexes returned by the mapping functions are positions in the lists built here, so the
 * InnoAttr and PascalAttr enum orders must match the slots assigned below.
 */
#include "language/HighlightSchemes.h"

#include "platform/DataFolder.h"

namespace {

constexpr int kNone = kColorNone;

// Every attribute built here has Background kNone; the brace order follows the struct fields:
// storage name, friendly name, foreground, background, style.
THighlightAttribute attr(const char* storage, const char* friendly, int foreground, int style)
{
    return {QString::fromLatin1(storage), QString::fromLatin1(friendly), foreground, kNone, style};
}

} // namespace

THighlightAttributes InnoHighlightAttributes(TAttributeDefaults defaults)
{
    const bool main = defaults == TAttributeDefaults::MainWindow;
    // The list is sized to Count and filled by index, so each enum slot from Comment to Section
    // needs its own assignment.
    THighlightAttributes a(InnoAttr::Count);
    // The main-window comment colour works out to 0x80 + 0x80*256 = 32896; the standalone one also
    // adds 0x80*65536.
    a[InnoAttr::Comment] = main ? attr("Comment", "Comment", ColorCode(0x80, 0x80, 0), fsItalic)
                                : attr("Comment", "Comment", ColorCode(0x80, 0x80, 0x80), fsItalic);
    a[InnoAttr::Identifier] = attr("Identifier", "Identifier", main ? ColorCode(0, 0, 0) : kNone, 0);
    a[InnoAttr::IllegalChar] = attr("IllegalChar", "Illegal Char", kNone, 0);
    a[InnoAttr::ReservedWord] = main ? attr("ReservedWord", "Reserved Word", ColorCode(0, 0, 0xFF), 0)
                                     : attr("ReservedWord", "Reserved Word", ColorCode(0, 0, 0x80), fsBold);
    a[InnoAttr::Number] = attr("Number", "Number", main ? ColorCode(0, 0, 0) : ColorCode(0x80, 0, 0), 0);
    a[InnoAttr::Space] = attr("Space", "Space", kNone, 0);
    a[InnoAttr::String] = attr("String", "String", main ? kNone : ColorCode(0, 0, 0xFF), 0);
    a[InnoAttr::Directive] = main ? attr("Directive", "Directive", ColorCode(0xFF, 0, 0), 0)
                                  : attr("Directive", "Directive", ColorCode(0, 0x80, 0x80), fsBold | fsItalic);
    a[InnoAttr::Symbol] = attr("Symbol", "Symbol", kNone, 0);
    a[InnoAttr::ISPP] = attr("ISPP", "Inno Setup Preprocessor", ColorCode(0, 0x80, 0xFF), 0);
    a[InnoAttr::CompilerDirective] = attr("CompilerDirective", "Compiler Directive", ColorCode(0, 0x80, 0), 0);
    a[InnoAttr::Parameter] = main ? attr("Parameter", "Parameter", ColorCode(0x80, 0, 0), 0)
                                  : attr("Parameter", "Parameter", ColorCode(0x80, 0x80, 0), fsBold);
    a[InnoAttr::Section] = attr("Section", "Section", main ? ColorCode(0, 0, 0) : ColorCode(0xFF, 0, 0), fsBold);
    return a;
}

namespace {

// Pascal's own attributes as a fresh highlighter has them.
THighlightAttributes plainPascal()
{
    // PlainCount equals Constant (8), so only indexes 0 to 7 exist here and the code highlighter's
    // two extra entries have to be appended.
    THighlightAttributes a(PascalAttr::PlainCount);
    a[PascalAttr::Comment] = attr("Comment", "Comment", kNone, fsItalic);
    a[PascalAttr::Directive] = attr("Directive", "Directive", kNone, fsItalic);
    a[PascalAttr::Identifier] = attr("Identifier", "Identifier", kNone, 0);
    // This storage name contains a space, and it is the section name looked up in the Pascal
    // attribute file.
    a[PascalAttr::ReservedWord] = attr("Reserved Word", "Reserved Word", kNone, fsBold);
    a[PascalAttr::Number] = attr("Number", "Number", kNone, 0);
    a[PascalAttr::Space] = attr("Space", "Space", kNone, 0);
    a[PascalAttr::String] = attr("String", "String", kNone, 0);
    a[PascalAttr::Symbol] = attr("Symbol", "Symbol", kNone, 0);
    return a;
}

} // namespace

THighlightAttributes CodeHighlightAttributes(TAttributeDefaults defaults)
{
    THighlightAttributes a = plainPascal();
    // Storage name "Directive" is kept, so the same file section loads into it; attr sets style 0,
    // dropping the italic that plainPascal gave.
    a[PascalAttr::Directive] = attr("Directive", "Inno Setup Preprocessor", ColorCode(0, 0x80, 0xFF), 0);
    // Appending in this order puts Constant at index 8 and EventFunction at 9, the positions
    // PascalAttr names.
    a.append(attr("Constant", "Constant", ColorCode(0, 0x80, 0xFF), 0));
    a.append(attr("Event function", "Event function", kNone, fsBold));
    // Only foregrounds change here; the comment keeps its italic and reserved words keep their
    // bold from plainPascal.
    if (defaults == TAttributeDefaults::MainWindow) {
        a[PascalAttr::Comment].Foreground = ColorCode(0x80, 0x80, 0);
        a[PascalAttr::ReservedWord].Foreground = ColorCode(0xFF, 0, 0);
        a[PascalAttr::Number].Foreground = ColorCode(0, 0, 0xFF);
        a[PascalAttr::String].Foreground = ColorCode(0xFF, 0, 0xFF);
    }
    return a;
}

THighlightAttributes PascalHighlightAttributes()
{
    // Built on the same eight plain entries, with no Constant or EventFunction slot.
    THighlightAttributes a = plainPascal();
    a[PascalAttr::Comment].Foreground = ColorCode(0, 0x80, 0);
    // Clearing the style removes the italic plainPascal gave comments.
    a[PascalAttr::Comment].Style = 0;
    a[PascalAttr::Directive].Foreground = ColorCode(0, 0x80, 0xFF);
    a[PascalAttr::ReservedWord].Foreground = ColorCode(0xFF, 0, 0);
    a[PascalAttr::Number].Foreground = ColorCode(0, 0, 0xFF);
    a[PascalAttr::String].Foreground = ColorCode(0xFF, 0, 0xFF);
    return a;
}

int InnoAttributeOf(TInnoTokenKind kind)
{
    using K = TInnoTokenKind;
    switch (kind) {
    case K::tkComment: return InnoAttr::Comment;
    // Constants of the script are drawn with the Directive attribute.
    case K::tkConstant: return InnoAttr::Directive;
    case K::tkIdentifier:
    case K::tkUnknown: return InnoAttr::Identifier;
    case K::tkKey: return InnoAttr::ReservedWord;
    case K::tkNumber: return InnoAttr::Number;
    case K::tkParameter: return InnoAttr::Parameter;
    case K::tkSection: return InnoAttr::Section;
    case K::tkSpace: return InnoAttr::Space;
    case K::tkString: return InnoAttr::String;
    case K::tkSymbol: return InnoAttr::Symbol;
    case K::tkISPP: return InnoAttr::ISPP;
    case K::tkCompilerDirective: return InnoAttr::CompilerDirective;
    case K::tkKeyOrParameter:
    // These two kinds fall through to -1, the editor's default look.
    case K::tkNull: break;
    }
    return -1;
}

int PascalAttributeOf(TPascalTokenKind kind)
{
    using K = TPascalTokenKind;
    switch (kind) {
    case K::Space: return PascalAttr::Space;
    case K::Comment: return PascalAttr::Comment;
    case K::Directive:
    // Compiler directives and preprocessor lines share the Directive slot, the one
    // CodeHighlightAttributes relabels.
    case K::Preprocessor: return PascalAttr::Directive;
    case K::Identifier:
    case K::Unknown: return PascalAttr::Identifier;
    case K::ReservedWord: return PascalAttr::ReservedWord;
    case K::Number: return PascalAttr::Number;
    case K::String: return PascalAttr::String;
    case K::Symbol: return PascalAttr::Symbol;
    case K::Constant: return PascalAttr::Constant;
    case K::EventFunction: return PascalAttr::EventFunction;
    }
    return -1;
}

void LoadHighlighterFiles(THighlightAttributes& script, THighlightAttributes& code, THighlightAttributes& pascal)
{
    // Each load returns without change when its file does not exist.
    LoadHighlightAttributes(script, platform::HighlightInnoFile());
    const QString pas = platform::HighlightPasFile();
    LoadHighlightAttributes(code, pas);
    // Both Pascal lists read the same file, so they take their values from the same section names.
    LoadHighlightAttributes(pascal, pas);
}
