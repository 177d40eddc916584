#pragma once

#include "catalogue/LanguageCatalogue.h"

#include <QString>
#include <QStringList>

// The language catalogue the dialogs offer their choices from: that of the compiler folder of the
// preferences, loaded once per folder and kept in memory for the run. Without a help file it is
// the built-in core, which names no flags, so a dialog then shows only its own controls.
namespace dialogcatalogue {

const TLanguageCatalogue& Of(const QString& compilerDir);
// The words a section's parameter takes ("Flags" of "Files"), as the catalogue lists them.
QStringList ParameterValues(const QString& compilerDir, const QString& section, const QString& parameter);

} // namespace dialogcatalogue
