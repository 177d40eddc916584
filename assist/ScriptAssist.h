#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TLanguageCatalogue;
class TScriptLines;

// The text an editor shows, as the assistance reads it around the caret.
struct TAssistText {
    // The 0-based line's text without its break.
    std::function<QString(int line)> line;
    int lineCount = 0;
    // Every line is Pascal code (the [Code] editor); otherwise a script, read by its sections.
    bool codeOnly = false;
    // The document the script's own names are read from (its components, tasks, [Code] routines...).
    const TScriptLines* document = nullptr;
};

// A script document's lines as the assistance reads them.
TAssistText AssistTextOf(const TScriptLines& document);

// A completion list: the items, and the column where the word they replace begins.
struct TCompletion {
    int start = -1;
    QStringList items;
    bool IsEmpty() const { return items.isEmpty(); }
};

// A call tip: the prototype, and the part of it (the current argument) to highlight.
struct TCallTip {
    QString text;
    int highlightStart = -1;
    int highlightEnd = -1;
    // Where each argument's declaration stands in the text (start, end), in order.
    QList<QPair<int, int>> parameters;
    bool IsEmpty() const { return text.isEmpty(); }
};

// Completion, call tips and hover texts for a script, from the language catalogue of the
// compiler in use and the script's own names. Widget-free: the editors ask it with their text and
// caret and show what it answers.
class TScriptAssist {
public:
    explicit TScriptAssist(const TLanguageCatalogue& catalogue) : FCatalogue(catalogue) {}

    // What may be typed at the 0-based line and column (the caret): section names after "[",
    // directives and their values in [Setup], parameter names, flags and the script's own names in
    // entry sections, constants after "{", preprocessor directives after "#", and in [Code] the
    // support functions, classes, the script's routines and the members of a variable's class
    // after ".". Empty when nothing fits.
    TCompletion Complete(const TAssistText& text, int line, int column) const;
    // The prototype of the [Code] or preprocessor routine whose argument list holds the caret.
    TCallTip CallTip(const TAssistText& text, int line, int column) const;
    // The prototype or a one-line description of the name at the column; empty when none.
    QString Hover(const TAssistText& text, int line, int column) const;

private:
    const TLanguageCatalogue& FCatalogue;
};
