#pragma once

#include "catalogue/LanguageCatalogue.h"

// The little the program knows of the language without a help file: the section names and the
// [Setup] directives of its own directive table, with the reason the rest is missing.
TLanguageCatalogue BuiltinCatalogue(const QString& missingReason);
