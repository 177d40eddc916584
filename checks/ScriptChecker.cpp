#include "checks/ScriptChecker.h"

#include "catalogue/SetupDirectives.h"
#include "checks/ConstantScan.h"
#include "checks/EntryParameters.h"
#include "checks/ScriptWalk.h"
#include "model/ScriptLines.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Parameters whose values are names, words or expressions, never expanded as constants.
bool TakesConstants(const QString& section, const QString& parameter)
{
    static const QSet<QString> kPlain{
        QStringLiteral("flags"),       QStringLiteral("components"),   QStringLiteral("tasks"),
        QStringLiteral("languages"),   QStringLiteral("check"),        QStringLiteral("beforeinstall"),
        QStringLiteral("afterinstall"), QStringLiteral("minversion"),  QStringLiteral("onlybelowversion"),
        QStringLiteral("types"),       QStringLiteral("attribs"),      QStringLiteral("permissions"),
        QStringLiteral("excludes"),    QStringLiteral("root"),         QStringLiteral("valuetype"),
        QStringLiteral("type"),        QStringLiteral("extradiskspacerequired"), QStringLiteral("externalsize"),
        QStringLiteral("runonceid"),   QStringLiteral("appusermodeltoastactivatorclsid"),
        QStringLiteral("appusermodelid"), QStringLiteral("strongassemblyname"), QStringLiteral("fontinstall"),
        QStringLiteral("hotkey"),      QStringLiteral("iconindex"),    QStringLiteral("messagesfile"),
        QStringLiteral("licensefile"), QStringLiteral("infobeforefile"), QStringLiteral("infoafterfile"),
        QStringLiteral("source"),      QStringLiteral("downloadisverificationfile")};
    if (kPlain.contains(parameter.toLower()))
        return false;
    // The names of types, components, tasks and languages are names, not text.
    static const QSet<QString> kNamed{QStringLiteral("types"), QStringLiteral("components"), QStringLiteral("tasks"),
                                      QStringLiteral("languages")};
    return !(kNamed.contains(section.toLower()) && parameter.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0);
}

// The compiler takes some undocumented (deprecated) support functions too, so a name the help
// does not list is only likely, not certain, to be missing: a warning.
QString UndefinedRoutine(const QString& name)
{
    return QStringLiteral("Function or procedure '%1' is neither defined in [Code] nor a support function the help "
                          "describes")
        .arg(name);
}

class TCheckRun {
public:
    TCheckRun(const TLanguageCatalogue& catalogue, const TScriptFacts& facts, const QString& compilerDir)
        : FCatalogue(catalogue), FFacts(facts), FCompilerDir(compilerDir)
    {
    }

    TProblemList Run();

private:
    void Report(TProblem::TSeverity severity, const TLogicalLine& line, int offset, int length, const QString& message);
    void CheckDirective(const TLogicalLine& line);
    void CheckMessage(const TLogicalLine& line);
    void CheckEntry(const TLogicalLine& line, const TSectionInfo& section);
    void CheckConstants(const TLogicalLine& line, const QString& value, int offset);
    void CheckNames(const TLogicalLine& line, const TEntryParameter& parameter, const QSet<QString>& defined,
                    const QString& what);
    void CheckRoutines(const TLogicalLine& line, const TEntryParameter& parameter);
    void CheckSource(const TLogicalLine& line, const TEntryLine& entry, const TEntryParameter& source);
    bool RoutineDefined(const QString& name) const;

    const TLanguageCatalogue& FCatalogue;
    const TScriptFacts& FFacts;
    QString FCompilerDir;
    TProblemList FProblems;
    QHash<QString, QPair<QString, int>> FDirectivesSet; // [Setup] directive to where it was first set
};

void TCheckRun::Report(TProblem::TSeverity severity, const TLogicalLine& line, int offset, int length,
                       const QString& message)
{
    const auto [physical, column] = line.Position(offset);
    TProblem problem;
    problem.severity = severity;
    problem.file = line.file;
    problem.line = physical;
    problem.column = column + 1;
    problem.endColumn = column + 1 + qMax(1, length);
    problem.message = message;
    FProblems.append(problem);
}

bool TCheckRun::RoutineDefined(const QString& name) const
{
    return FFacts.routines.contains(name.toLower()) || FCatalogue.Function(name) || FCatalogue.Event(name);
}

TProblemList TCheckRun::Run()
{
    for (const TLogicalLine& line : FFacts.lines) {
        if (line.suppressed)
            continue;
        if (line.kind == TLogicalLine::TKind::SectionHeader) {
            if (!FCatalogue.Section(line.section) && !line.section.startsWith(QLatin1Char('_'))
                && line.section.compare(QLatin1String("Corvane_Settings"), Qt::CaseInsensitive) != 0)
                Report(TProblem::TSeverity::Warning, line, line.text.indexOf(line.section), int(line.section.size()),
                       QStringLiteral("Unknown section [%1]: the compiler ignores its lines").arg(line.section));
            continue;
        }
        const QString section = line.section.toLower();
        if (section == QLatin1String("setup") || section == QLatin1String("langoptions")) {
            CheckDirective(line);
        } else if (section == QLatin1String("messages")) {
            CheckMessage(line);
        } else if (const TSectionInfo* info = FCatalogue.Section(line.section);
                   info && info->hasParameters && !info->parameters.isEmpty()) {
            CheckEntry(line, *info);
        }
    }
    return FProblems;
}

void TCheckRun::CheckDirective(const TLogicalLine& line)
{
    const qsizetype equals = line.text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString written = line.text.left(equals).trimmed();
    const int nameOffset = int(line.text.indexOf(written));
    const bool langOptions = line.section.compare(QLatin1String("LangOptions"), Qt::CaseInsensitive) == 0;
    // "en.LanguageName" sets it for one language only.
    const QString name = langOptions && written.contains(QLatin1Char('.')) ? written.section(QLatin1Char('.'), 1)
                                                                          : written;
    const QString section = langOptions ? QStringLiteral("LangOptions") : QStringLiteral("Setup");
    const TDirectiveInfo* directive = FCatalogue.Directive(section, name);
    // The compiler still takes some obsolete directives the help no longer names; the program's
    // own directive table knows them.
    const int own = langOptions ? -1 : DirectiveIndex(name);
    if (!directive && own >= 0) {
        if (SetupDirectives()[own].obsolete)
            Report(TProblem::TSeverity::Warning, line, nameOffset, int(written.size()),
                   QStringLiteral("The [Setup] section directive \"%1\" is obsolete and ignored").arg(name));
        return;
    }
    if (!directive) {
        const bool known = std::any_of(FCatalogue.directives.cbegin(), FCatalogue.directives.cend(),
                                       [&](const TDirectiveInfo& d) { return d.section == section; });
        if (FCatalogue.IsComplete() && known)
            Report(TProblem::TSeverity::Error, line, nameOffset, int(written.size()),
                   QStringLiteral("Unrecognized [%1] section directive \"%2\"").arg(section, name));
        return;
    }
    if (directive->obsolete) {
        QString message = QStringLiteral("The [%1] section directive \"%2\" is obsolete and ignored").arg(section, name);
        if (!directive->obsoleteNote.isEmpty())
            message += QStringLiteral(" (%1)").arg(directive->obsoleteNote);
        Report(TProblem::TSeverity::Warning, line, nameOffset, int(written.size()), message);
        return;
    }
    // A language file's [LangOptions] may be overridden by the script, so only [Setup] counts.
    if (!langOptions) {
        const QString key = written.toLower();
        const auto first = FDirectivesSet.constFind(key);
        if (first != FDirectivesSet.constEnd())
            Report(TProblem::TSeverity::Error, line, nameOffset, int(written.size()),
                   QStringLiteral("[%1] section directive \"%2\" already specified (line %3%4)")
                       .arg(section, name)
                       .arg(first->second)
                       .arg(first->first == line.file ? QString() : QStringLiteral(" of ") + first->first));
        else
            FDirectivesSet.insert(key, {line.file, line.line});
    }
    if (directive->takesConstants) {
        const QString value = line.text.mid(equals + 1);
        const QString trimmed = value.trimmed();
        CheckConstants(line, trimmed, int(equals + 1 + value.indexOf(trimmed)));
    }
}

void TCheckRun::CheckMessage(const TLogicalLine& line)
{
    const qsizetype equals = line.text.indexOf(QLatin1Char('='));
    if (equals <= 0 || FCatalogue.messages.isEmpty())
        return;
    const QString written = line.text.left(equals).trimmed();
    const QString name = written.contains(QLatin1Char('.')) ? written.section(QLatin1Char('.'), 1) : written;
    if (!FCatalogue.HasMessage(name))
        Report(TProblem::TSeverity::Warning, line, int(line.text.indexOf(written)), int(written.size()),
               QStringLiteral("Message name \"%1\" is not recognized by this version of Inno Setup; the compiler "
                              "ignores it")
                   .arg(name));
}

void TCheckRun::CheckConstants(const TLogicalLine& line, const QString& value, int offset)
{
    if (!FCatalogue.IsComplete())
        return;
    for (const TConstantUse& use : ScanConstants(value)) {
        const TConstantInfo* constant = FCatalogue.Constant(use.name);
        if (!constant) {
            Report(TProblem::TSeverity::Error, line, offset + use.start, use.length,
                   QStringLiteral("Unknown constant \"%1\"").arg(use.name));
            continue;
        }
        if (!constant->renamedTo.isEmpty())
            Report(TProblem::TSeverity::Warning, line, offset + use.start, use.length,
                   QStringLiteral("Constant \"%1\" has been renamed; use \"%2\" (or its \"auto\" form) instead")
                       .arg(use.name, constant->renamedTo));
        const QString kind = use.name.toLower();
        if (kind == QLatin1String("cm") && FFacts.customMessagesComplete && !use.argument.isEmpty()
            && !use.argument.contains(QLatin1Char('{'))) {
            const QString message = use.argument.section(QLatin1Char(','), 0, 0).trimmed();
            if (!FFacts.customMessages.contains(message.toLower()) && !FCatalogue.HasCustomMessage(message))
                Report(TProblem::TSeverity::Error, line, offset + use.argumentStart, int(message.size()),
                       QStringLiteral("A custom message named \"%1\" has not been defined").arg(message));
        } else if (kind == QLatin1String("code") && FFacts.routinesComplete && !use.argument.isEmpty()) {
            const QString routine = use.argument.section(QLatin1Char('|'), 0, 0).trimmed();
            if (!routine.isEmpty() && !RoutineDefined(routine))
                Report(TProblem::TSeverity::Warning, line, offset + use.argumentStart, int(routine.size()),
                       UndefinedRoutine(routine));
        }
    }
}

void TCheckRun::CheckNames(const TLogicalLine& line, const TEntryParameter& parameter, const QSet<QString>& defined,
                           const QString& what)
{
    for (const auto& [name, offset] : ExpressionNames(parameter.value)) {
        if (!defined.contains(name.toLower()))
            Report(TProblem::TSeverity::Error, line, parameter.valueStart + offset, int(name.size()),
                   QStringLiteral("Parameter \"%1\" includes an unknown %2 \"%3\"").arg(parameter.name, what, name));
    }
}

void TCheckRun::CheckRoutines(const TLogicalLine& line, const TEntryParameter& parameter)
{
    if (!FFacts.routinesComplete || !FCatalogue.IsComplete())
        return;
    for (const auto& [name, offset] : CalledRoutines(parameter.value))
        if (!RoutineDefined(name))
            Report(TProblem::TSeverity::Warning, line, parameter.valueStart + offset, int(name.size()),
                   UndefinedRoutine(name));
}

void TCheckRun::CheckSource(const TLogicalLine& line, const TEntryLine& entry, const TEntryParameter& source)
{
    if (FFacts.scriptDir.isEmpty() || !FFacts.sourceDirKnown)
        return;
    const QString value = source.value;
    if (value.isEmpty() || value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?'))
        || value.contains(QLatin1Char('{')))
        return;
    for (const TEntryParameter& parameter : entry.parameters) {
        if (parameter.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList flags = parameter.value.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (flags.contains(QLatin1String("external")) || flags.contains(QLatin1String("skipifsourcedoesntexist")))
            return;
    }
    QString host;
    if (value.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        if (FCompilerDir.isEmpty())
            return;
        host = platform::HostPathFromWindows(value.mid(9), FCompilerDir);
    } else {
        host = platform::HostPathFromWindows(value, FFacts.sourceDir);
    }
    if (host.isEmpty())
        return; // a drive the Wine prefix does not map: nothing to tell
    if (platform::FindPathIgnoringCase(QDir::cleanPath(host)).isEmpty())
        Report(TProblem::TSeverity::Error, line, source.valueStart, int(value.size()),
               QStringLiteral("Source file \"%1\" does not exist").arg(value));
}

void TCheckRun::CheckEntry(const TLogicalLine& line, const TSectionInfo& section)
{
    const TEntryLine entry = ParseEntryLine(line.text);
    if (!entry.wellFormed)
        return;
    const bool complete = FCatalogue.IsComplete();
    bool external = false;
    for (const TEntryParameter& parameter : entry.parameters)
        if (parameter.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
            external = parameter.value.toLower().split(QLatin1Char(' ')).contains(QLatin1String("external"));

    for (const TEntryParameter& parameter : entry.parameters) {
        const TParameterInfo* info = FCatalogue.Parameter(section.name, parameter.name);
        if (!info) {
            if (complete)
                Report(TProblem::TSeverity::Error, line, parameter.nameStart, int(parameter.name.size()),
                       QStringLiteral("Unrecognized parameter name \"%1\"").arg(parameter.name));
            continue;
        }
        const QString name = parameter.name.toLower();
        if (name == QLatin1String("flags") && !info->values.isEmpty()) {
            static const QRegularExpression word(QStringLiteral("\\S+"));
            QRegularExpressionMatchIterator it = word.globalMatch(parameter.value);
            while (it.hasNext()) {
                const QRegularExpressionMatch flag = it.next();
                if (!FCatalogue.HasFlag(section.name, flag.captured()))
                    Report(TProblem::TSeverity::Error, line, parameter.valueStart + int(flag.capturedStart()),
                           int(flag.capturedLength()),
                           QStringLiteral("Parameter \"Flags\" includes an unknown flag \"%1\"").arg(flag.captured()));
            }
        }
        if (TakesConstants(section.name, parameter.name)
            || (external && name == QLatin1String("source")))
            CheckConstants(line, parameter.value, parameter.valueStart);
        if (!FFacts.definitionsComplete)
            continue;
        if (name == QLatin1String("components"))
            CheckNames(line, parameter, FFacts.components, QStringLiteral("component"));
        else if (name == QLatin1String("tasks"))
            CheckNames(line, parameter, FFacts.tasks, QStringLiteral("task"));
        else if (name == QLatin1String("languages") && !FFacts.languages.isEmpty())
            CheckNames(line, parameter, FFacts.languages, QStringLiteral("language"));
        // Without [Types] the compiler makes default types of its own.
        else if (name == QLatin1String("types") && !FFacts.types.isEmpty()
                 && section.name.compare(QLatin1String("Components"), Qt::CaseInsensitive) == 0)
            CheckNames(line, parameter, FFacts.types, QStringLiteral("type"));
        else if (name == QLatin1String("check") || name == QLatin1String("beforeinstall")
                 || name == QLatin1String("afterinstall"))
            CheckRoutines(line, parameter);
        else if (name == QLatin1String("source") && !external
                 && section.name.compare(QLatin1String("Files"), Qt::CaseInsensitive) == 0)
            CheckSource(line, entry, parameter);
    }
}

} // namespace

TScriptChecker::TScriptChecker(const TLanguageCatalogue& catalogue, QString compilerDir)
    : FCatalogue(catalogue), FCompilerDir(std::move(compilerDir))
{
}

TProblemList TScriptChecker::Check(const QStringList& lines, const QString& fileName) const
{
    const TScriptFacts facts = WalkScript(lines, fileName, FCompilerDir);
    return TCheckRun(FCatalogue, facts, FCompilerDir).Run();
}

TProblemList TScriptChecker::CheckFile(const QString& fileName) const
{
    QString text;
    try {
        text = platform::ReadTextFile(fileName);
    } catch (const ECorvaneError& e) {
        TProblem problem;
        problem.file = fileName;
        problem.message = e.message();
        return {problem};
    }
    return Check(TScriptLines::splitText(text), fileName);
}
