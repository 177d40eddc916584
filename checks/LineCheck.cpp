#include "checks/LineCheck.h"

#include "catalogue/HelpReader.h"
#include "catalogue/SetupDirectives.h"
#include "checks/ConstantScan.h"
#include "checks/EntryParameters.h"
#include "language/IncludeFile.h"
#include "language/OutlineIndex.h"
#include "model/ScriptLines.h"
#include "model/ScriptText.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

constexpr int kMaxIncludeDepth = 16;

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
    if (kPlain.contains(parameter))
        return false;
    // The names of types, components, tasks and languages are names, not text.
    static const QSet<QString> kNamed{QStringLiteral("types"), QStringLiteral("components"), QStringLiteral("tasks"),
                                      QStringLiteral("languages")};
    return !(kNamed.contains(section) && parameter == QLatin1String("name"));
}

// The compiler takes some undocumented (deprecated) support functions too, so a name the help
// does not list is only likely, not certain, to be missing: a warning.
QString UndefinedRoutine(const QString& name)
{
    return QStringLiteral("Function or procedure '%1' is neither defined in [Code] nor a support function the help "
                          "describes")
        .arg(name);
}

// The checks of one logical line that the catalogue and the line itself decide, and the findings
// whose verdict waits on the rest of the script.
class TLineFindings {
public:
    TLineFindings(const TLanguageCatalogue& catalogue, const QString& compilerDir, bool checkSources,
                  const QString& text, const QList<QPair<int, int>>& pieces, int base, TCheckedLine& out)
        : FCatalogue(catalogue), FCompilerDir(compilerDir), FCheckSources(checkSources), FText(text),
          FPieces(pieces), FBase(base), FOut(out)
    {
    }

    void Header(const QString& section);
    void Directive(const QString& section);
    void Message();
    void Entry(const TSectionInfo& section);

private:
    TFinding& Report(TProblem::TSeverity severity, int offset, int length, const QString& message,
                     TCondition condition = TCondition::None, const QString& key = {});
    void Constants(const QString& value, int offset);
    void Names(const TEntryParameter& parameter, TCondition condition, const QString& what);
    void Routines(const TEntryParameter& parameter);
    void Source(const TEntryLine& entry, const TEntryParameter& source);
    bool KnownRoutine(const QString& name) const { return FCatalogue.Function(name) || FCatalogue.Event(name); }

    const TLanguageCatalogue& FCatalogue;
    const QString& FCompilerDir;
    bool FCheckSources;
    const QString& FText;
    const QList<QPair<int, int>>& FPieces;
    int FBase;
    TCheckedLine& FOut;
};

TFinding& TLineFindings::Report(TProblem::TSeverity severity, int offset, int length, const QString& message,
                                TCondition condition, const QString& key)
{
    int index = 0;
    for (int i = 1; i < FPieces.size(); ++i)
        if (FPieces[i].first <= offset)
            index = i;
    TFinding finding;
    finding.condition = condition;
    finding.severity = severity;
    finding.line = FBase + index;
    finding.column = FPieces[index].second + offset - FPieces[index].first;
    finding.length = std::max(1, length);
    finding.message = message;
    finding.key = key;
    FOut.findings.push_back(std::move(finding));
    return FOut.findings.back();
}

void TLineFindings::Header(const QString& section)
{
    if (!FCatalogue.Section(section) && !section.startsWith(QLatin1Char('_'))
        && section.compare(QLatin1String("Corvane_Settings"), Qt::CaseInsensitive) != 0)
        Report(TProblem::TSeverity::Warning, int(FText.indexOf(section)), int(section.size()),
               QStringLiteral("Unknown section [%1]: the compiler ignores its lines").arg(section));
}

void TLineFindings::Directive(const QString& sectionName)
{
    const qsizetype equals = FText.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString written = FText.left(equals).trimmed();
    const int nameOffset = int(FText.indexOf(written));
    const bool langOptions = sectionName.compare(QLatin1String("LangOptions"), Qt::CaseInsensitive) == 0;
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
            Report(TProblem::TSeverity::Warning, nameOffset, int(written.size()),
                   QStringLiteral("The [Setup] section directive \"%1\" is obsolete and ignored").arg(name));
        return;
    }
    if (!directive) {
        const bool known = std::any_of(FCatalogue.directives.cbegin(), FCatalogue.directives.cend(),
                                       [&](const TDirectiveInfo& d) { return d.section == section; });
        if (FCatalogue.IsComplete() && known)
            Report(TProblem::TSeverity::Error, nameOffset, int(written.size()),
                   QStringLiteral("Unrecognized [%1] section directive \"%2\"").arg(section, name));
        return;
    }
    if (directive->obsolete) {
        QString message = QStringLiteral("The [%1] section directive \"%2\" is obsolete and ignored").arg(section, name);
        if (!directive->obsoleteNote.isEmpty())
            message += QStringLiteral(" (%1)").arg(directive->obsoleteNote);
        Report(TProblem::TSeverity::Warning, nameOffset, int(written.size()), message);
        return;
    }
    // A language file's [LangOptions] may be overridden by the script, so only [Setup] counts;
    // the line it was set on first is told when the problems are.
    if (!langOptions)
        Report(TProblem::TSeverity::Error, nameOffset, int(written.size()),
               QStringLiteral("[%1] section directive \"%2\" already specified").arg(section, name),
               TCondition::Duplicate, written.toLower());
    if (directive->takesConstants) {
        const QString value = FText.mid(equals + 1);
        const QString trimmed = value.trimmed();
        Constants(trimmed, int(equals + 1 + value.indexOf(trimmed)));
    }
}

void TLineFindings::Message()
{
    const qsizetype equals = FText.indexOf(QLatin1Char('='));
    if (equals <= 0 || FCatalogue.messages.isEmpty())
        return;
    const QString written = FText.left(equals).trimmed();
    const QString name = written.contains(QLatin1Char('.')) ? written.section(QLatin1Char('.'), 1) : written;
    if (!FCatalogue.HasMessage(name))
        Report(TProblem::TSeverity::Warning, int(FText.indexOf(written)), int(written.size()),
               QStringLiteral("Message name \"%1\" is not recognized by this version of Inno Setup; the compiler "
                              "ignores it")
                   .arg(name));
}

void TLineFindings::Constants(const QString& value, int offset)
{
    if (!FCatalogue.IsComplete())
        return;
    for (const TConstantUse& use : ScanConstants(value)) {
        const TConstantInfo* constant = FCatalogue.Constant(use.name);
        if (!constant) {
            Report(TProblem::TSeverity::Error, offset + use.start, use.length,
                   QStringLiteral("Unknown constant \"%1\"").arg(use.name));
            continue;
        }
        if (!constant->renamedTo.isEmpty())
            Report(TProblem::TSeverity::Warning, offset + use.start, use.length,
                   QStringLiteral("Constant \"%1\" has been renamed; use \"%2\" (or its \"auto\" form) instead")
                       .arg(use.name, constant->renamedTo));
        const QString kind = use.name.toLower();
        if (kind == QLatin1String("cm") && !use.argument.isEmpty() && !use.argument.contains(QLatin1Char('{'))) {
            const QString message = use.argument.section(QLatin1Char(','), 0, 0).trimmed();
            if (!FCatalogue.HasCustomMessage(message))
                Report(TProblem::TSeverity::Error, offset + use.argumentStart, int(message.size()),
                       QStringLiteral("A custom message named \"%1\" has not been defined").arg(message),
                       TCondition::CustomMessage, message.toLower());
        } else if (kind == QLatin1String("code") && !use.argument.isEmpty()) {
            const QString routine = use.argument.section(QLatin1Char('|'), 0, 0).trimmed();
            if (!routine.isEmpty() && !KnownRoutine(routine))
                Report(TProblem::TSeverity::Warning, offset + use.argumentStart, int(routine.size()),
                       UndefinedRoutine(routine), TCondition::Routine, routine.toLower());
        }
    }
}

void TLineFindings::Names(const TEntryParameter& parameter, TCondition condition, const QString& what)
{
    for (const auto& [name, offset] : ExpressionNames(parameter.value))
        Report(TProblem::TSeverity::Error, parameter.valueStart + offset, int(name.size()),
               QStringLiteral("Parameter \"%1\" includes an unknown %2 \"%3\"").arg(parameter.name, what, name),
               condition, name.toLower())
            .needsDefinitions = true;
}

void TLineFindings::Routines(const TEntryParameter& parameter)
{
    if (!FCatalogue.IsComplete())
        return;
    for (const auto& [name, offset] : CalledRoutines(parameter.value))
        if (!KnownRoutine(name))
            Report(TProblem::TSeverity::Warning, parameter.valueStart + offset, int(name.size()),
                   UndefinedRoutine(name), TCondition::Routine, name.toLower())
                .needsDefinitions = true;
}

void TLineFindings::Source(const TEntryLine& entry, const TEntryParameter& source)
{
    if (!FCheckSources)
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
    if (value.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive) && FCompilerDir.isEmpty())
        return;
    Report(TProblem::TSeverity::Error, source.valueStart, int(value.size()),
           QStringLiteral("Source file \"%1\" does not exist").arg(value), TCondition::Source, value)
        .needsDefinitions = true;
}

void TLineFindings::Entry(const TSectionInfo& section)
{
    const TEntryLine entry = ParseEntryLine(FText);
    if (!entry.wellFormed)
        return;
    const bool complete = FCatalogue.IsComplete();
    bool external = false;
    for (const TEntryParameter& parameter : entry.parameters)
        if (parameter.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
            external = parameter.value.toLower().split(QLatin1Char(' ')).contains(QLatin1String("external"));

    const QString sectionName = section.name.toLower();
    for (const TEntryParameter& parameter : entry.parameters) {
        const TParameterInfo* info = FCatalogue.Parameter(section.name, parameter.name);
        if (!info) {
            if (complete)
                Report(TProblem::TSeverity::Error, parameter.nameStart, int(parameter.name.size()),
                       QStringLiteral("Unrecognized parameter name \"%1\"").arg(parameter.name));
            continue;
        }
        const QString name = parameter.name.toLower();
        if (name == QLatin1String("flags") && !info->values.isEmpty()) {
            const QString& value = parameter.value;
            for (qsizetype at = 0; at < value.size();) {
                if (value[at].isSpace()) {
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < value.size() && !value[end].isSpace())
                    ++end;
                const QString flag = value.mid(at, end - at);
                if (!FCatalogue.HasFlag(section.name, flag))
                    Report(TProblem::TSeverity::Error, parameter.valueStart + int(at), int(flag.size()),
                           QStringLiteral("Parameter \"Flags\" includes an unknown flag \"%1\"").arg(flag));
                at = end;
            }
        }
        if (TakesConstants(sectionName, name) || (external && name == QLatin1String("source")))
            Constants(parameter.value, parameter.valueStart);
        if (name == QLatin1String("components"))
            Names(parameter, TCondition::Component, QStringLiteral("component"));
        else if (name == QLatin1String("tasks"))
            Names(parameter, TCondition::Task, QStringLiteral("task"));
        else if (name == QLatin1String("languages"))
            Names(parameter, TCondition::Language, QStringLiteral("language"));
        // Without [Types] the compiler makes default types of its own.
        else if (name == QLatin1String("types") && sectionName == QLatin1String("components"))
            Names(parameter, TCondition::Type, QStringLiteral("type"));
        else if (name == QLatin1String("check") || name == QLatin1String("beforeinstall")
                 || name == QLatin1String("afterinstall"))
            Routines(parameter);
        else if (name == QLatin1String("source") && !external && sectionName == QLatin1String("files"))
            Source(entry, parameter);
    }
}

} // namespace

TLineWalker::TLineWalker(const TLanguageCatalogue& catalogue, const QString& scriptFile, const QString& compilerDir)
    : FCatalogue(catalogue), FCompilerDir(compilerDir)
{
    if (!scriptFile.isEmpty())
        FScriptDir = QFileInfo(scriptFile).absolutePath();
    FIncludeStack.append(QFileInfo(scriptFile).absoluteFilePath());
}

void TLineWalker::Walk(const QString& text, const QList<QPair<int, int>>& pieces, const QString& file, int firstLine,
                       TWalkState& state, TCheckedLine& out, std::vector<TCheckedLine>& included)
{
    out.file = file;
    out.line = file.isEmpty() ? 0 : firstLine;
    const QString trimmed = TrimText(text);
    if (trimmed.startsWith(QLatin1Char('#'))) {
        Directive(trimmed, state, out, included);
        return;
    }
    if (trimmed.isEmpty())
        return;
    const bool conditional = state.conditionDepth > 0 || state.subDepth > 0;
    TLineFindings findings(FCatalogue, FCompilerDir, !FScriptDir.isEmpty(), text, pieces, out.line, out);
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        const QString section = close > 1 ? trimmed.mid(1, close - 1).trimmed() : QString();
        const bool suppressed = conditional || section.isEmpty() || text.contains(QLatin1String("{#"));
        state.section = section;
        state.sectionKnown = !suppressed;
        if (conditional)
            state.sectionChangedInCondition = true;
        if (!suppressed)
            findings.Header(section);
        return;
    }
    const bool suppressed = conditional || !state.sectionKnown || text.contains(QLatin1String("{#"));
    const QString section = state.section.toLower();
    if (section == QLatin1String("code")) {
        Code(text, state, out);
        return;
    }
    // The preprocessor takes "//" at the start of a line as a comment too.
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//")))
        return;
    Collect(text, section, suppressed, out);
    if (suppressed)
        return;
    if (section == QLatin1String("setup") || section == QLatin1String("langoptions")) {
        findings.Directive(state.section);
    } else if (section == QLatin1String("messages")) {
        findings.Message();
    } else if (const TSectionInfo* info = FCatalogue.Section(state.section);
               info && info->hasParameters && !info->parameters.isEmpty()) {
        findings.Entry(*info);
    }
}

void TLineWalker::WalkFile(const QStringList& lines, const QString& file, TWalkState& state,
                           std::vector<TCheckedLine>& included)
{
    FIncludeStack.append(QFileInfo(file).absoluteFilePath());
    for (int i = 0; i < lines.size(); ++i) {
        const int first = i + 1;
        QList<QPair<int, int>> pieces{{0, 0}};
        QString text = lines[i];
        // The preprocessor joins a line ending in " \" with the next one.
        while (IsSpanningLine(text) && i + 1 < lines.size()) {
            text.chop(1);
            ++i;
            pieces.append({int(text.size()), 0});
            text += lines[i];
        }
        TCheckedLine line;
        std::vector<TCheckedLine> nested;
        Walk(text, pieces, file, first, state, line, nested);
        included.push_back(std::move(line));
        for (TCheckedLine& inner : nested)
            included.push_back(std::move(inner));
    }
    FIncludeStack.removeLast();
}

void TLineWalker::Directive(const QString& trimmed, TWalkState& state, TCheckedLine& out,
                            std::vector<TCheckedLine>& included)
{
    QString rest = trimmed.mid(1).trimmed();
    qsizetype end = 0;
    while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == QLatin1Char('_')))
        ++end;
    const QString name = rest.left(end).toLower();
    rest = rest.mid(end).trimmed();
    if (name.startsWith(QLatin1String("if"))) {
        ++state.conditionDepth;
    } else if (name == QLatin1String("endif")) {
        state.conditionDepth = qMax(0, state.conditionDepth - 1);
        // A section opened inside a conditional block may or may not be the one that follows.
        if (state.conditionDepth == 0 && state.sectionChangedInCondition) {
            state.sectionKnown = false;
            state.sectionChangedInCondition = false;
        }
    } else if (name == QLatin1String("sub")) {
        ++state.subDepth;
    } else if (name == QLatin1String("endsub")) {
        state.subDepth = qMax(0, state.subDepth - 1);
    } else if (name == QLatin1String("include")) {
        // The folders of the file holding the #include and of those that included it, nearest first.
        TIncludeSearch search;
        search.compilerDir = FCompilerDir;
        for (qsizetype i = FIncludeStack.size() - 1; i >= 0; --i)
            if (i > 0 || !FScriptDir.isEmpty())
                search.folders.append(QFileInfo(FIncludeStack[i]).absolutePath());
        const QString found = FindIncludeFile(rest, search);
        QStringList lines;
        bool read = !found.isEmpty() && FIncludeStack.size() <= kMaxIncludeDepth
                    && !FIncludeStack.contains(QFileInfo(found).absoluteFilePath());
        if (read) {
            try {
                lines = TScriptLines::splitText(platform::ReadTextFile(found));
            } catch (const ECorvaneError&) {
                read = false;
            }
        }
        if (read) {
            WalkFile(lines, found, state, included);
        } else {
            // What it would have added is unknown, down to the section the text goes on in.
            out.incomplete |= kDefinitionsIncomplete | kCustomMessagesIncomplete | kRoutinesIncomplete;
            state.sectionKnown = false;
        }
    } else if (name == QLatin1String("emit") || name == QLatin1String("insert") || name == QLatin1String("append")
               || name == QLatin1String("file") || name == QLatin1String("for") || name == QLatin1String("exec")) {
        // Text made by the preprocessor may define anything.
        out.incomplete |= kDefinitionsIncomplete | kCustomMessagesIncomplete | kRoutinesIncomplete;
    }
}

void TLineWalker::Code(const QString& text, TWalkState& state, TCheckedLine& out)
{
    TPascalDeclaration declared = TPascalDeclaration::None;
    QString routine;
    state.pascal = ReadPascalLine(text.toUtf8(), state.pascal, declared, routine);
    // "function Foo : Boolean;" names Foo.
    routine = routine.trimmed();
    if (declared != TPascalDeclaration::None && !routine.isEmpty())
        out.defines.push_back({TCondition::Routine, routine.toLower()});
}

QStringList TLineWalker::CustomMessagesOf(const QString& messagesFile)
{
    const auto known = FMessageNames.constFind(messagesFile);
    if (known != FMessageNames.constEnd())
        return known.value();
    QStringList messages;
    QStringList customMessages;
    ReadMessageNames(messagesFile, messages, customMessages);
    for (QString& name : customMessages)
        name = name.toLower();
    FMessageNames.insert(messagesFile, customMessages);
    return customMessages;
}

void TLineWalker::Collect(const QString& text, const QString& section, bool suppressed, TCheckedLine& out)
{
    const bool preprocessed = text.contains(QLatin1String("{#"));
    if (section == QLatin1String("setup")) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0 && text.left(equals).trimmed().compare(QLatin1String("SourceDir"), Qt::CaseInsensitive) == 0) {
            out.setsSourceDir = true;
            out.sourceDir = text.mid(equals + 1).trimmed();
            out.sourceDirUnknown = preprocessed || suppressed || out.sourceDir.contains(QLatin1Char('{'));
        }
        return;
    }
    if (section == QLatin1String("custommessages")) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return;
        QString name = text.left(equals).trimmed();
        if (name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), 1);
        if (preprocessed)
            out.incomplete |= kCustomMessagesIncomplete;
        out.defines.push_back({TCondition::CustomMessage, name.toLower()});
        return;
    }
    const TCondition kind = section == QLatin1String("components") ? TCondition::Component
                            : section == QLatin1String("tasks")    ? TCondition::Task
                            : section == QLatin1String("types")    ? TCondition::Type
                            : section == QLatin1String("languages") ? TCondition::Language
                                                                    : TCondition::None;
    if (kind == TCondition::None)
        return;
    const TEntryLine entry = ParseEntryLine(text);
    if (!entry.wellFormed || preprocessed) {
        out.incomplete |= kDefinitionsIncomplete;
        if (kind == TCondition::Language)
            out.incomplete |= kCustomMessagesIncomplete;
        return;
    }
    for (const TEntryParameter& parameter : entry.parameters) {
        if (parameter.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            out.defines.push_back({kind, parameter.value.toLower()});
        if (kind == TCondition::Language
            && parameter.name.compare(QLatin1String("MessagesFile"), Qt::CaseInsensitive) == 0) {
            for (const QString& file : parameter.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString found = FindScriptFile(file.trimmed(), FScriptDir, FCompilerDir);
                if (found.isEmpty()) {
                    out.incomplete |= kCustomMessagesIncomplete;
                    continue;
                }
                for (const QString& name : CustomMessagesOf(found))
                    out.defines.push_back({TCondition::CustomMessage, name});
            }
        }
    }
}
