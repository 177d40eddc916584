#pragma once

#include "catalogue/LanguageCatalogue.h"

#include <QString>

// Reads the language catalogue out of Inno Setup's compiled help file (ISetup.chm) and the
// message names out of its default messages file (Default.isl). The pages are read as the help
// lays them out: the [Setup] directives' header tables, the sections' parameter and flag lists,
// the constants' list, the [Code] and preprocessor references. A help file that cannot be opened,
// or holds none of this, gives the built-in core with the reason (BuiltinCatalogue.h).
TLanguageCatalogue ReadHelpFile(const QString& helpFile, const QString& messagesFile);

// The message and custom message names of a messages file (".isl"), in file order; a language
// prefix ("en.Name") is dropped. Nothing when the file cannot be read.
void ReadMessageNames(const QString& messagesFile, QStringList& messages, QStringList& customMessages);
