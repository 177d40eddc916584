#include "editors/DialogCatalogue.h"

#include "catalogue/CatalogueCache.h"

#include <QDir>
#include <map>

namespace dialogcatalogue {

const TLanguageCatalogue& Of(const QString& compilerDir)
{
    // Dialogs open on the GUI thread only; the catalogues live as long as the program.
    // A map keeps each catalogue in place, so the references handed out stay valid.
    static std::map<QString, TLanguageCatalogue> loaded;
    const QString key = compilerDir.isEmpty() ? QString() : QDir::cleanPath(compilerDir);
    auto found = loaded.find(key);
    if (found == loaded.end())
        found = loaded.emplace(key, TCatalogueCache().Load(key)).first;
    return found->second;
}

QStringList ParameterValues(const QString& compilerDir, const QString& section, const QString& parameter)
{
    const TParameterInfo* info = Of(compilerDir).Parameter(section, parameter);
    return info ? info->values : QStringList();
}

} // namespace dialogcatalogue
