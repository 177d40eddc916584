#pragma once

#include <QString>

class THelpFile;

// The page of Inno Setup's help file that documents the word at a place in a script line: a
// section header, a [Setup] or [LangOptions] directive, a constant, a parameter or flag of an
// entry section (its section's page), a [Code] support function, event function or class, a
// preprocessor directive or function. The first page that documents the word and is in the help
// file wins. Empty when there is no word at the column or no page for it.
// line: the line's text; column: 0-based, in characters; section: the section the line is in
// ("Setup", "Files", "Code"; empty before the first header).
QString HelpTopicAt(const THelpFile& help, const QString& line, int column, const QString& section);
