/*
 * Builds the fallback catalogue that is used when no help file can be read. It adds the five
 * parameterless sections first and the thirteen entry sections after them. It then turns each
 * Setup-group entry of the program's directive table into a [Setup] directive, and indexes the
 * catalogue last.
 */
#include "catalogue/BuiltinCatalogue.h"

#include "catalogue/SetupDirectives.h"

TLanguageCatalogue BuiltinCatalogue(const QString& missingReason)
{
    TLanguageCatalogue catalogue;
    catalogue.source = TLanguageCatalogue::TSource::BuiltIn;
    catalogue.missingReason = missingReason;
    // Sections without parameters hold directives, messages or code.
    static const char* const kDirectiveSections[] = {"Setup", "Messages", "CustomMessages", "LangOptions", "Code"};
    static const char* const kEntrySections[] = {"Types",     "Components", "Tasks",         "Languages",
                                                 "Dirs",      "Files",      "Icons",         "INI",
                                                 "InstallDelete", "Registry", "Run",         "UninstallDelete",
                                                 "UninstallRun"};
    // The boolean in each entry says whether the section takes parameters. This keeps the five
    // directive sections ahead of the thirteen entry sections in the list.
    for (const char* name : kDirectiveSections)
        catalogue.sections.append({QString::fromLatin1(name), false, {}, {}});
    for (const char* name : kEntrySections)
        catalogue.sections.append({QString::fromLatin1(name), true, {}, {}});
    // Directives of other groups in the table are skipped, so only [Setup] gets directives here.
    for (const TSetupDirective& directive : SetupDirectives()) {
        if (directive.group != TDirectiveGroup::Setup)
            continue;
        TDirectiveInfo info;
        info.name = directive.name;
        info.section = QStringLiteral("Setup");
        info.obsolete = directive.obsolete;
        // Flags, numbers and choices map one to one onto value kinds; any other directive kind
        // becomes free text.
        info.kind = directive.kind == TDirectiveKind::Flag     ? TValueKind::YesNo
                    : directive.kind == TDirectiveKind::Number ? TValueKind::Number
                    : directive.kind == TDirectiveKind::Choice ? TValueKind::Choice
                                                               : TValueKind::Text;
        // The choice words are taken over as they stand, so only Choice directives carry a value
        // list here.
        info.values = directive.choices;
        catalogue.directives.append(info);
    }
    // Index runs only after every section and directive has been appended.
    catalogue.Index();
    return catalogue;
}
