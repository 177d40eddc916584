/*
 * Checks one logical line of a script against the language catalogue and records what it defines
 * and what it finds. TLineWalker::Walk receives a joined line and its pieces (where each physical
 * line starts in the joined text). It sends '#' lines to Directive, which tracks #if and #sub
 * depth and walks #include files through WalkFile. Section headers set the walk state, [Code]
 * lines go to the Pascal reader, and other lines go to Collect (definitions, SourceDir) and to
 * TLineFindings, whose checks append TFinding records to the TCheckedLine. A finding that depends
 * on names defined elsewhere carries a condition and a lowered key, so whether it is shown is
 * decided later. Each finding keeps a format and up to three arguments, which TFinding::Message
 * joins only when asked. The walker caches the current section's facts and recent look-ups between
 * lines; LookUpSection clears them when the section changes, and so does Detach.
 */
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

// Directive reads an include only while FIncludeStack holds at most this many paths, the script's
// own path included. A deeper chain is handled like an include that could not be read: the line's
// definitions become unknown.
constexpr int kMaxIncludeDepth = 16;

// A name lowered as QString::toLower lowers it, in a buffer of its own when it is short plain
// ASCII: the names of every entry are compared and looked up lowered.
class TLowered {
public:
    // Names of up to kSize characters are lowered into FBuffer as they are scanned, so a plain
    // ASCII name takes one pass and allocates nothing. The first non-ASCII character ends the loop
    // and leaves the buffer half written and unused.
    explicit TLowered(QStringView name)
    {
        if (name.size() <= kSize) {
            bool ascii = true;
            for (qsizetype i = 0; ascii && i < name.size(); ++i) {
                const char16_t c = name[i].unicode();
                ascii = c < 0x80;
                FBuffer[i] = c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c;
            }
            if (ascii) {
                // fromRawData points FText into FBuffer without copying, so Text() is valid only
                // while this object lives. A default copy would point into the other object's
                // buffer, which is why copying is deleted.
                FText = QString::fromRawData(reinterpret_cast<const QChar*>(FBuffer), name.size());
                return;
            }
        }
        // Longer names, or names with non-ASCII characters, go through QString::toLower, whose
        // Unicode rules may change the length.
        FText = name.toString().toLower();
    }
    TLowered(const TLowered&) = delete;
    TLowered& operator=(const TLowered&) = delete;

    const QString& Text() const { return FText; }
    bool operator==(QLatin1String lower) const { return FText == lower; }

private:
    // The buffer size, 64 characters, covers the parameter, flag and constant names of an entry.
    static constexpr qsizetype kSize = 64;
    char16_t FBuffer[kSize];
    QString FText;
};

// Whether the line holds preprocessor code ("{#...}").
bool HasInlineCode(QStringView text)
{
    // Found brace by brace: a line holds few, and the search for one is quick.
    for (qsizetype at = text.indexOf(QLatin1Char('{')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('{'), at + 1))
        if (text[at + 1] == QLatin1Char('#'))
            return true;
    // A '{' as the last character ends the loop, since no '#' can follow it.
    return false;
}

// Whether text lowered (as QString::toLower lowers it) is `lower`; nothing is allocated when text
// is plain ASCII, or when the lengths differ.
template <typename Lower>
bool LowersTo(QStringView text, const Lower& lower)
{
    // A single non-ASCII character sends the whole text to Unicode lowering, because that lowering
    // may change the length and the length test below would then be wrong.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return TLowered(text).Text() == lower;
    // Plain ASCII keeps its length.
    if (text.size() != lower.size())
        return false;
    // Example: "Flags" against "flags": both have 5 characters, 'F' is lowered to 'f' and the rest
    // match as they are, so the result is true.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c) != char16_t(lower[i].unicode()))
            return false;
    }
    return true;
}

// An empty view counts as ASCII.
bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether plain ASCII text, lowered, is `lower`.
bool AsciiLowersTo(QStringView text, QStringView lower)
{
    // Only text is lowered here; `lower` must already be lowered.
    if (text.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A non-ASCII character in text is compared unchanged. The bySize indexes hold only ASCII
        // names, so such a character never matches there.
        if ((c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c) != lower[i].unicode())
            return false;
    }
    return true;
}

// Whether the words of a "Flags" value (between spaces) hold "external" and
// "skipifsourcedoesntexist", letter case ignored: both found in one pass over the words.
void SourceFlags(QStringView value, bool& external, bool& skip)
{
    // Both outputs are cleared on entry, so in Entry `external` reflects only the last "Flags"
    // parameter, while `sourceMayBeMissing` collects over all of them.
    const QLatin1String kExternal("external");
    const QLatin1String kSkip("skipifsourcedoesntexist");
    external = false;
    skip = false;
    // The test is `<=` so the last word, which has no space after it, is read too. An empty value
    // yields one empty word, and repeated spaces yield empty words; neither matches.
    for (qsizetype at = 0; at <= value.size();) {
        qsizetype end = at;
        while (end < value.size() && value[end] != QLatin1Char(' '))
            ++end;
        // Example: "ignoreversion external" yields "ignoreversion" (13 characters, matching
        // neither length) and then "external" (8 characters, matching), so external becomes true.
        const QStringView word = value.sliced(at, end - at);
        // Plain ASCII keeps its length lowered: a word of another length is neither.
        if (!IsAscii(word)) {
            external = external || LowersTo(word, kExternal);
            skip = skip || LowersTo(word, kSkip);
        } else if (word.size() == kExternal.size()) {
            external = external || LowersTo(word, kExternal);
        } else if (word.size() == kSkip.size()) {
            skip = skip || LowersTo(word, kSkip);
        }
        at = end + 1;
    }
}

// Parameters whose values are names, words or expressions, never expanded as constants.
bool TakesConstants(const QString& section, const QString& parameter)
{
    // Both arguments arrive lowered, from LookUpSection's facts.lower and parameter.lower.
    // Example: ("files", "destdir") is in neither set and gives true; ("components", "name") gives
    // false.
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
    // These parameters never have their values checked for constants, whatever the section.
    if (kPlain.contains(parameter))
        return false;
    // The names of types, components, tasks and languages are names, not text.
    static const QSet<QString> kNamed{QStringLiteral("types"), QStringLiteral("components"), QStringLiteral("tasks"),
                                      QStringLiteral("languages")};
    // Apart from the plain parameters, only the Name of a defining section is excluded.
    return !(kNamed.contains(section) && parameter == QLatin1String("name"));
}

// The compiler takes some undocumented (deprecated) support functions too, so a name the help
// does not list is only likely, not certain, to be missing: a warning.
const QString kUndefinedRoutine =
    QStringLiteral("Function or procedure '%1' is neither defined in [Code] nor a support function the help describes");

// The checks of one logical line that the catalogue and the line itself decide, and the findings
// whose verdict waits on the rest of the script. Messages are kept as a format and its arguments:
// most findings wait on something and are never shown.
class TLineFindings {
public:
    // Every member except FBase and FCheckSources is a reference, so the text, the pieces, the
    // output line and the cache must outlive this object. Walk builds one per line on the stack.
    TLineFindings(const TLanguageCatalogue& catalogue, const QString& compilerDir, bool checkSources,
                  const QString& text, const QList<QPair<int, int>>& pieces, int base, TCheckedLine& out,
                  TRecentLookUps& recent)
        : FCatalogue(catalogue), FCompilerDir(compilerDir), FCheckSources(checkSources), FText(text),
          FPieces(pieces), FBase(base), FOut(out), FRecent(recent)
    {
    }

    void Header(const QString& section);
    void Directive(const QString& section);
    void Message();
    // sectionName: the section's name lowered.
    // entry: the line's parameters, already parsed.
    void Entry(const TSectionFacts& section, const TEntryViews& entry);

private:
    // Turns an offset in the joined text into a line and column, and appends a finding to FOut.
    TFinding& Report(TProblem::TSeverity severity, int offset, int length, const QString& format,
                     std::initializer_list<QString> arguments, TCondition condition = TCondition::None,
                     const QString& key = {});
    // Checks every {constant} in value; offset is where value starts in the joined text.
    void Constants(QStringView value, int offset);
    void Names(const TEntryView& parameter, const TSectionFacts::TParameter& known, TCondition condition,
               const QString& what);
    void Routines(const TEntryView& parameter);
    void Source(const TEntryView& source);
    // A routine is known when the catalogue lists it as a support function or as an event.
    bool KnownRoutine(QStringView name) const { return FCatalogue.Function(name) || FCatalogue.Event(name); }
    const TConstantInfo* Constant(QStringView name);
    // The section's parameter of that name, the parameter at the same place in the entry before
    // when it is written the same.
    const TSectionFacts::TParameter* Parameter(const TSectionFacts& section, int at, QStringView name);
    // Whether the section knows the flag, as the entries before told when they named it too.
    bool KnownFlag(const TSectionFacts& section, QStringView flag);

    const TLanguageCatalogue& FCatalogue;
    // The compiler folder; Source skips "compiler:" paths while it is empty.
    const QString& FCompilerDir;
    // False when the script has no folder (an unnamed script), so sources are never checked then.
    bool FCheckSources;
    const QString& FText;
    // Each pair holds the offset in FText where a physical line starts and the column it starts at
    // there, in ascending order of offset.
    const QList<QPair<int, int>>& FPieces;
    // The number of the logical line's first physical line; 0 when the file has no name.
    int FBase;
    TCheckedLine& FOut;
    TRecentLookUps& FRecent;
};

TFinding& TLineFindings::Report(TProblem::TSeverity severity, int offset, int length, const QString& format,
                                std::initializer_list<QString> arguments, TCondition condition, const QString& key)
{
    // The last piece that starts at or before offset holds it. Example: pieces {{0,0},{20,0}} and
    // offset 25 give index 1, so the line is FBase + 1 and the column is 0 + 25 - 20 = 5.
    int index = 0;
    for (int i = 1; i < FPieces.size(); ++i)
        if (FPieces[i].first <= offset)
            index = i;
    // A line that finds something mostly finds a second thing too: a source and a component, say.
    if (FOut.findings.empty())
        FOut.findings.reserve(2);
    TFinding& finding = FOut.findings.emplace_back();
    finding.condition = condition;
    finding.severity = severity;
    finding.line = FBase + index;
    finding.column = FPieces[index].second + offset - FPieces[index].first;
    // A zero-length span is widened to one character so the mark stays visible.
    finding.length = std::max(1, length);
    finding.format = format;
    // finding.arguments is a fixed array; Message handles at most three arguments.
    Q_ASSERT(arguments.size() <= std::size(finding.arguments));
    std::copy(arguments.begin(), arguments.end(), finding.arguments);
    finding.argumentCount = quint8(arguments.size());
    finding.key = key;
    return finding;
}

void TLineFindings::Header(const QString& section)
{
    // Only names the catalogue does not know are reported. Names that start with '_', and one
    // fixed name compared without regard to case, are exempt. The offset is the first occurrence
    // of the name in the line; for "[Files]" that is 1.
    if (!FCatalogue.Section(section) && !section.startsWith(QLatin1Char('_'))
        && section.compare(QLatin1String("Corvane_Settings"), Qt::CaseInsensitive) != 0)
        Report(TProblem::TSeverity::Warning, int(FText.indexOf(section)), int(section.size()),
               QStringLiteral("Unknown section [%1]: the compiler ignores its lines"), {section});
}

void TLineFindings::Directive(const QString& sectionName)
{
    // With no '=', or a '=' in the first column, there is no directive name to check.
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
    // A directive the help lacks but the table knows is reported only when the table marks it
    // obsolete; otherwise it is accepted silently.
    if (!directive && own >= 0) {
        if (SetupDirectives()[own].obsolete)
            Report(TProblem::TSeverity::Warning, nameOffset, int(written.size()),
                   QStringLiteral("The [Setup] section directive \"%1\" is obsolete and ignored"), {name});
        return;
    }
    if (!directive) {
        const bool known = std::any_of(FCatalogue.directives.cbegin(), FCatalogue.directives.cend(),
                                       [&](const TDirectiveInfo& d) { return d.section == section; });
        // An unknown name is an error only when the catalogue is complete and lists at least one
        // directive for this section. Otherwise the catalogue cannot tell, and nothing is
        // reported.
        if (FCatalogue.IsComplete() && known)
            Report(TProblem::TSeverity::Error, nameOffset, int(written.size()),
                   QStringLiteral("Unrecognized [%1] section directive \"%2\""), {section, name});
        return;
    }
    if (directive->obsolete) {
        if (directive->obsoleteNote.isEmpty())
            Report(TProblem::TSeverity::Warning, nameOffset, int(written.size()),
                   QStringLiteral("The [%1] section directive \"%2\" is obsolete and ignored"), {section, name});
        else
            Report(TProblem::TSeverity::Warning, nameOffset, int(written.size()),
                   QStringLiteral("The [%1] section directive \"%2\" is obsolete and ignored (%3)"),
                   {section, name, directive->obsoleteNote});
        return;
    }
    // A language file's [LangOptions] may be overridden by the script, so only [Setup] counts;
    // the line it was set on first is told when the problems are.
    if (!langOptions)
        Report(TProblem::TSeverity::Error, nameOffset, int(written.size()),
               QStringLiteral("[%1] section directive \"%2\" already specified"), {section, name},
               TCondition::Duplicate, written.toLower());
    if (directive->takesConstants) {
        const QString value = FText.mid(equals + 1);
        const QString trimmed = value.trimmed();
        // The offset points at the trimmed value. Example: "AppName = {app}x" has '=' at 8 and the
        // value " {app}x" trimmed from position 1, so the offset is 8 + 1 + 1 = 10.
        Constants(trimmed, int(equals + 1 + value.indexOf(trimmed)));
    }
}

void TLineFindings::Message()
{
    const qsizetype equals = FText.indexOf(QLatin1Char('='));
    // A catalogue without messages gives nothing to compare against, so no message name is
    // reported.
    if (equals <= 0 || FCatalogue.messages.isEmpty())
        return;
    const QString written = FText.left(equals).trimmed();
    // A language prefix such as "en." is dropped, keeping the text after the first dot.
    const QString name = written.contains(QLatin1Char('.')) ? written.section(QLatin1Char('.'), 1) : written;
    if (!FCatalogue.HasMessage(name))
        Report(TProblem::TSeverity::Warning, int(FText.indexOf(written)), int(written.size()),
               QStringLiteral("Message name \"%1\" is not recognized by this version of Inno Setup; the compiler "
                              "ignores it"),
               {name});
}

void TLineFindings::Constants(QStringView value, int offset)
{
    // With an incomplete catalogue an unknown constant cannot be told from a missing entry, so
    // none of these checks run.
    if (!FCatalogue.IsComplete())
        return;
    for (const TConstantView& use : ScanConstants(value)) {
        const TConstantInfo* constant = Constant(use.name);
        if (!constant) {
            Report(TProblem::TSeverity::Error, offset + use.start, use.length,
                   QStringLiteral("Unknown constant \"%1\""), {use.name.toString()});
            continue;
        }
        if (!constant->renamedTo.isEmpty())
            Report(TProblem::TSeverity::Warning, offset + use.start, use.length,
                   QStringLiteral("Constant \"%1\" has been renamed; use \"%2\" (or its \"auto\" form) instead"),
                   {use.name.toString(), constant->renamedTo});
        // The message name is the argument before the first comma. An argument holding '{'
        // contains another constant and is left alone.
        if (LowersTo(use.name, QLatin1String("cm")) && !use.argument.isEmpty() && !use.argument.contains(QLatin1Char('{'))) {
            const qsizetype comma = use.argument.indexOf(QLatin1Char(','));
            const QStringView message = (comma < 0 ? use.argument : use.argument.first(comma)).trimmed();
            // The catalogue's custom messages are checked first. A name it lacks becomes a finding
            // keyed on its lowered form, to be decided by the script's own [CustomMessages] and
            // messages files.
            if (!FCatalogue.HasCustomMessage(message)) {
                const QString written = message.toString();
                Report(TProblem::TSeverity::Error, offset + use.argumentStart, int(message.size()),
                       QStringLiteral("A custom message named \"%1\" has not been defined"), {written},
                       TCondition::CustomMessage, written.toLower());
            }
        } else if (LowersTo(use.name, QLatin1String("code")) && !use.argument.isEmpty()) {
            // For {code:...} the routine is the text before '|', which separates it from its
            // parameter.
            const qsizetype bar = use.argument.indexOf(QLatin1Char('|'));
            const QStringView routine = (bar < 0 ? use.argument : use.argument.first(bar)).trimmed();
            if (!routine.isEmpty() && !KnownRoutine(routine)) {
                const QString written = routine.toString();
                Report(TProblem::TSeverity::Warning, offset + use.argumentStart, int(routine.size()),
                       kUndefinedRoutine, {written}, TCondition::Routine, written.toLower());
            }
        }
    }
}

const TSectionFacts::TParameter* TLineFindings::Parameter(const TSectionFacts& section, int at, QStringView name)
{
    // Only the first kParameters positions are cached; later positions always ask the section.
    if (at >= TRecentLookUps::kParameters)
        return section.Parameter(name);
    QString& written = FRecent.parameterNames[at];
    // The isNull test keeps a slot cleared by LookUpSection from matching an empty parameter name.
    if (SameText(name, written) && !written.isNull())
        return FRecent.parameters[at];
    KeepText(written, name);
    // A miss is cached too, so the same unknown name at the same position is looked up once.
    FRecent.parameters[at] = section.Parameter(name);
    return FRecent.parameters[at];
}

bool TLineFindings::KnownFlag(const TSectionFacts& section, QStringView flag)
{
    // The look-up goes through FRecent.flags, given a function that asks the section itself.
    return FRecent.flags.Find(flag, [&section](QStringView name) { return section.HasFlag(name); });
}

const TConstantInfo* TLineFindings::Constant(QStringView name)
{
    return FRecent.constants.Find(name, [this](QStringView written) { return FCatalogue.Constant(written); });
}

void TLineFindings::Names(const TEntryView& parameter, const TSectionFacts::TParameter& known, TCondition condition,
                          const QString& what)
{
    // Each name comes with its offset in the parameter's value, so the finding marks the name
    // alone.
    const auto names = ExpressionNames(parameter.value);
    if (names.isEmpty())
        return;
    // Mostly written as the catalogue writes it.
    const QString parameterName = parameter.name == known.name ? known.name : parameter.name.toString();
    for (const auto& [name, offset] : names) {
        // FRecent keeps the last name and its lowered form, so lines that repeat a name reuse both
        // strings for the argument and the key.
        if (!SameText(name, FRecent.name)) {
            FRecent.name = name.toString();
            FRecent.lower = FRecent.name.toLower();
        }
        Report(TProblem::TSeverity::Error, parameter.valueStart + offset, int(name.size()),
               QStringLiteral("Parameter \"%1\" includes an unknown %2 \"%3\""), {parameterName, what, FRecent.name},
               condition, FRecent.lower)
            .needsDefinitions = true;
    }
}

void TLineFindings::Routines(const TEntryView& parameter)
{
    // With an incomplete catalogue an unlisted routine proves nothing, so calls are not checked.
    if (!FCatalogue.IsComplete())
        return;
    for (const auto& [name, offset] : CalledRoutines(parameter.value.toString()))
        if (!KnownRoutine(name))
            Report(TProblem::TSeverity::Warning, parameter.valueStart + offset, int(name.size()), kUndefinedRoutine,
                   {name}, TCondition::Routine, name.toLower())
                .needsDefinitions = true;
}

void TLineFindings::Source(const TEntryView& source)
{
    // Entry calls this only for [Files] entries whose flags neither mark them external nor allow a
    // missing source.
    if (!FCheckSources)
        return;
    const QStringView value = source.value;
    if (value.isEmpty())
        return;
    // A wildcard or a constant makes the path unknown until the script is compiled, so it is not
    // looked up.
    for (const QChar c : value)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('{'))
            return;
    // A "compiler:" path can be resolved only with a compiler folder; without one it is skipped.
    if (FCompilerDir.isEmpty() && value.size() >= 9 && IsWordIgnoringCase(value.first(9), QLatin1String("compiler:")))
        return;
    const QString written = value.toString();
    // The key is the path as written, not lowered, because the lookup on disk uses it as it
    // stands.
    Report(TProblem::TSeverity::Error, source.valueStart, int(value.size()),
           QStringLiteral("Source file \"%1\" does not exist"), {written}, TCondition::Source, written)
        .needsDefinitions = true;
}

void TLineFindings::Entry(const TSectionFacts& section, const TEntryViews& entry)
{
    // A malformed entry gets no parameter checks.
    if (!entry.wellFormed)
        return;
    const bool complete = FCatalogue.IsComplete();
    // The last "Flags" tells whether the entry is external; any may tell to skip a missing source.
    bool external = false;
    bool sourceMayBeMissing = false;
    // Every "Flags" parameter is read, so a second one can still allow a missing source.
    for (const TEntryView& parameter : entry.parameters) {
        if (!IsWordIgnoringCase(parameter.name, QLatin1String("Flags")))
            continue;
        bool skip = false;
        SourceFlags(parameter.value, external, skip);
        sourceMayBeMissing = sourceMayBeMissing || external || skip;
    }

    for (qsizetype at = 0; at < entry.parameters.size(); ++at) {
        const TEntryView& parameter = entry.parameters[at];
        // The parameter is looked up by its position in the entry, so consecutive entries that
        // share a layout hit FRecent's cache.
        const TSectionFacts::TParameter* known = Parameter(section, int(at), parameter.name);
        if (!known) {
            // Unknown parameters are errors only when the catalogue is complete.
            if (complete)
                Report(TProblem::TSeverity::Error, parameter.nameStart, int(parameter.name.size()),
                       QStringLiteral("Unrecognized parameter name \"%1\""), {parameter.name.toString()});
            continue;
        }
        // Flags are checked only when the catalogue lists the allowed values. Words are split on
        // any whitespace, unlike SourceFlags, which splits on single spaces.
        if (known->role == TSectionFacts::Flags && !known->info->values.isEmpty()) {
            const QStringView value = parameter.value;
            for (qsizetype at = 0; at < value.size();) {
                if (value[at].isSpace()) {
                    ++at;
                    continue;
                }
                qsizetype end = at;
                while (end < value.size() && !value[end].isSpace())
                    ++end;
                const QStringView flag = value.sliced(at, end - at);
                if (!KnownFlag(section, flag))
                    Report(TProblem::TSeverity::Error, parameter.valueStart + int(at), int(flag.size()),
                           QStringLiteral("Parameter \"Flags\" includes an unknown flag \"%1\""), {flag.toString()});
                at = end;
            }
        }
        // A Source value is checked for constants only when the entry is external, unless the
        // parameter takes constants anyway.
        if (known->takesConstants || (external && known->role == TSectionFacts::Source))
            Constants(parameter.value, parameter.valueStart);
        switch (known->role) {
        case TSectionFacts::ComponentNames:
            Names(parameter, *known, TCondition::Component, QStringLiteral("component"));
            break;
        case TSectionFacts::TaskNames:
            Names(parameter, *known, TCondition::Task, QStringLiteral("task"));
            break;
        case TSectionFacts::LanguageNames:
            Names(parameter, *known, TCondition::Language, QStringLiteral("language"));
            break;
        case TSectionFacts::TypeNames:
            Names(parameter, *known, TCondition::Type, QStringLiteral("type"));
            break;
        case TSectionFacts::Routines:
            Routines(parameter);
            break;
        case TSectionFacts::Source:
            // Only [Files] sources are checked on disk, and only when no flag marks them external
            // or allows them to be missing.
            if (!external && !sourceMayBeMissing && section.kind == TSectionFacts::Files)
                Source(parameter);
            break;
        default:
            break;
        }
    }
}

} // namespace

// FScriptDir stays empty for an unnamed script, which turns off source checks and keeps the
// script's folder out of include searches.
TLineWalker::TLineWalker(const TLanguageCatalogue& catalogue, const QString& scriptFile, const QString& compilerDir)
    : FCatalogue(catalogue), FCompilerDir(compilerDir)
{
    if (!scriptFile.isEmpty())
        FScriptDir = QFileInfo(scriptFile).absolutePath();
    // The stack always starts with the script's own path, even an empty one, so include depth and
    // recursion checks count it.
    FIncludeStack.append(QFileInfo(scriptFile).absoluteFilePath());
}

void TLineWalker::Walk(const QString& text, const QList<QPair<int, int>>& pieces, const QString& file, int firstLine,
                       TWalkState& state, TCheckedLine& out, std::vector<TCheckedLine>& included)
{
    out.file = file;
    // Findings of an unnamed script are numbered from 0, because Report adds piece indexes to this
    // base.
    out.line = file.isEmpty() ? 0 : firstLine;
    const QStringView trimmed = TrimView(text);
    if (trimmed.startsWith(QLatin1Char('#'))) {
        Directive(trimmed.toString(), state, out, included);
        return;
    }
    if (trimmed.isEmpty())
        return;
    // Lines inside #if or #sub blocks may not be compiled, so their checks are suppressed.
    const bool conditional = state.conditionDepth > 0 || state.subDepth > 0;
    const bool preprocessed = HasInlineCode(text);
    TLineFindings findings(FCatalogue, FCompilerDir, !FScriptDir.isEmpty(), text, pieces, out.line, out, FRecent);
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        // The name lies between '[' and the first ']'. "[]", or a line without ']', gives an empty
        // name.
        const QString section = close > 1 ? trimmed.sliced(1, close - 1).trimmed().toString() : QString();
        const bool suppressed = conditional || section.isEmpty() || preprocessed;
        state.section = section;
        // A header that is suppressed still sets the section, but marks it as unknown, so the
        // lines under it are not checked.
        state.sectionKnown = !suppressed;
        if (conditional)
            state.sectionChangedInCondition = true;
        if (!suppressed)
            findings.Header(section);
        return;
    }
    const bool suppressed = conditional || !state.sectionKnown || preprocessed;
    // The section facts are rebuilt only when the name changes; LookUpSection compares names with
    // case.
    LookUpSection(state.section);
    const TSectionFacts::TKind kind = FSection.kind;
    if (kind == TSectionFacts::Code) {
        Code(text, state, out);
        return;
    }
    // The preprocessor takes "//" at the start of a line as a comment too.
    if (trimmed.startsWith(QLatin1Char(';')) || (trimmed.size() >= 2 && trimmed[0] == QLatin1Char('/') && trimmed[1] == QLatin1Char('/')))
        return;
    // The entries of the sections that define names are parsed once, for both.
    TEntryViews entry;
    bool parsed = false;
    // Collect runs even for suppressed lines, so definitions inside #if blocks still count. For
    // SourceDir, `suppressed` marks the value as unknown.
    Collect(text, suppressed, preprocessed, out, entry, parsed);
    if (suppressed)
        return;
    if (kind == TSectionFacts::Setup || kind == TSectionFacts::LangOptions) {
        findings.Directive(state.section);
    } else if (kind == TSectionFacts::Messages) {
        findings.Message();
    } else if (const TSectionInfo* info = FSection.info; info && info->hasParameters && !info->parameters.isEmpty()) {
        // Collect has already parsed entries of defining sections, and that parse is reused here.
        if (!parsed)
            ParseEntryLine(text, entry);
        findings.Entry(FSection, entry);
    }
}

void TLineWalker::LookUpSection(const QString& section)
{
    // FSectionKnown is false after Detach, which forces a rebuild even for the same name.
    if (FSectionKnown && section == FSection.name)
        return;
    FSectionKnown = true;
    TSectionFacts& facts = FSection;
    facts.name = section;
    facts.lower = section.toLower();
    facts.info = FCatalogue.Section(section);
    static const QHash<QString, TSectionFacts::TKind> kKinds{
        {QStringLiteral("code"), TSectionFacts::Code},
        {QStringLiteral("setup"), TSectionFacts::Setup},
        {QStringLiteral("langoptions"), TSectionFacts::LangOptions},
        {QStringLiteral("messages"), TSectionFacts::Messages},
        {QStringLiteral("custommessages"), TSectionFacts::CustomMessages},
        {QStringLiteral("components"), TSectionFacts::Components},
        {QStringLiteral("tasks"), TSectionFacts::Tasks},
        {QStringLiteral("types"), TSectionFacts::Types},
        {QStringLiteral("languages"), TSectionFacts::Languages},
        {QStringLiteral("files"), TSectionFacts::Files}};
    facts.kind = kKinds.value(facts.lower, TSectionFacts::Other);
    // The parameters the entries before named are the other section's.
    for (QString& written : FRecent.parameterNames)
        written = QString();
    FRecent.flags.Forget();
    facts.parameters.clear();
    facts.flags.clear();
    facts.parametersBySize.clear();
    facts.flagsBySize.clear();
    static const QHash<QString, TSectionFacts::TRole> kRoles{
        {QStringLiteral("flags"), TSectionFacts::Flags},
        {QStringLiteral("components"), TSectionFacts::ComponentNames},
        {QStringLiteral("tasks"), TSectionFacts::TaskNames},
        {QStringLiteral("languages"), TSectionFacts::LanguageNames},
        {QStringLiteral("types"), TSectionFacts::TypeNames},
        {QStringLiteral("check"), TSectionFacts::Routines},
        {QStringLiteral("beforeinstall"), TSectionFacts::Routines},
        {QStringLiteral("afterinstall"), TSectionFacts::Routines},
        {QStringLiteral("source"), TSectionFacts::Source}};
    // The catalogue's look-ups go by lowered names: every section of this name adds its parameters.
    for (const TSectionInfo& other : FCatalogue.sections) {
        if (other.name.toLower() != facts.lower)
            continue;
        for (const TParameterInfo& info : other.parameters) {
            TSectionFacts::TParameter parameter;
            // The name is copied into a string of its own, so it shares no reference count with
            // the catalogue's string.
            parameter.name = QString(info.name.constData(), info.name.size());
            parameter.lower = info.name.toLower();
            parameter.info = &info;
            parameter.role = kRoles.value(parameter.lower, TSectionFacts::Plain);
            // Without [Types] the compiler makes default types of its own.
            if (parameter.role == TSectionFacts::TypeNames && facts.kind != TSectionFacts::Components)
                parameter.role = TSectionFacts::Plain;
            parameter.takesConstants = TakesConstants(facts.lower, parameter.lower);
            facts.parameters.push_back(parameter);
            if (info.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
                for (const QString& flag : info.values)
                    facts.flags.push_back(flag.toLower());
        }
    }
    // Only plain ASCII names: a name with other letters never matches one lowered as ASCII.
    const auto index = [](const auto& names, std::vector<std::vector<int>>& bySize) {
        // The index is built from the last name back, so in each length bucket later entries come
        // first. This matches Parameter's reverse fallback scan, so a later duplicate always wins.
        // Example: "name", "flags", "types" give bucket 4 = {0} and bucket 5 = {2, 1}.
        for (int i = int(names.size()) - 1; i >= 0; --i) {
            const QString& lower = names[size_t(i)];
            if (!IsAscii(lower))
                continue;
            // Buckets are indexed by length, and the vector grows to the longest ASCII name seen.
            if (size_t(lower.size()) >= bySize.size())
                bySize.resize(size_t(lower.size()) + 1);
            bySize[size_t(lower.size())].push_back(i);
        }
    };
    std::vector<QString> lowers;
    for (const TSectionFacts::TParameter& parameter : facts.parameters)
        lowers.push_back(parameter.lower);
    index(lowers, facts.parametersBySize);
    index(facts.flags, facts.flagsBySize);
}

void TLineWalker::Detach()
{
    // Findings keep the folders their sources were looked for in.
    FScriptDir = QString(FScriptDir.constData(), FScriptDir.size());
    FCompilerDir = QString(FCompilerDir.constData(), FCompilerDir.size());
    FSectionKnown = false;
    // Cleared section facts and recent look-ups make the next Walk rebuild them from the
    // catalogue.
    FSection = TSectionFacts();
    FRecent = TRecentLookUps();
}

const TSectionFacts::TParameter* TSectionFacts::Parameter(QStringView name) const
{
    // Plain ASCII keeps its length lowered: most names are told apart by it. Only a name that
    // matches none of the same length may have to be lowered by Unicode's rules.
    if (size_t(name.size()) < parametersBySize.size())
        for (const int i : parametersBySize[size_t(name.size())])
            if (AsciiLowersTo(name, parameters[size_t(i)].lower))
                return &parameters[size_t(i)];
    // An ASCII name keeps its length when lowered, so missing its bucket means it is unknown.
    if (IsAscii(name))
        return nullptr;
    const TLowered lowered(name);
    const QString& lower = lowered.Text();
    // The scan runs from the back, so a later parameter of the same name wins, as in the index.
    for (auto it = parameters.crbegin(); it != parameters.crend(); ++it)
        if (SameText(it->lower, lower))
            return &*it;
    return nullptr;
}

bool TSectionFacts::HasFlag(QStringView flag) const
{
    if (size_t(flag.size()) < flagsBySize.size()) {
        const std::vector<int>& known = flagsBySize[size_t(flag.size())];
        if (std::any_of(known.cbegin(), known.cend(), [&](int i) { return AsciiLowersTo(flag, flags[size_t(i)]); }))
            return true;
    }
    // The same shortcut as Parameter: an ASCII flag not found in its bucket is unknown.
    if (IsAscii(flag))
        return false;
    const TLowered lowered(flag);
    return std::any_of(flags.cbegin(), flags.cend(), [&](const QString& known) { return SameText(known, lowered.Text()); });
}

void TLineWalker::WalkFile(const QStringList& lines, const QString& file, TWalkState& state,
                           std::vector<TCheckedLine>& included)
{
    // Pushing the file lets nested includes search its folder first, and lets Directive refuse to
    // include it again.
    FIncludeStack.append(QFileInfo(file).absoluteFilePath());
    for (int i = 0; i < lines.size(); ++i) {
        // Lines of an include are numbered from 1 within their own file.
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
        // The including line comes before the lines its includes produced, in the order they were
        // read.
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
    // The directive name is the run of letters, digits and '_' after '#', lowered below.
    while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == QLatin1Char('_')))
        ++end;
    const QString name = rest.left(end).toLower();
    rest = rest.mid(end).trimmed();
    // Every directive whose name starts with "if" opens a level; "endif" closes one and never goes
    // below 0.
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
        // The folders are listed from the nearest file outward. The script's own folder, at index
        // 0, is added only when the script has a name.
        for (qsizetype i = FIncludeStack.size() - 1; i >= 0; --i)
            if (i > 0 || !FScriptDir.isEmpty())
                search.folders.append(QFileInfo(FIncludeStack[i]).absolutePath());
        const QString found = FindIncludeFile(rest, search);
        QStringList lines;
        // The include is read only if it was found, the depth limit is not exceeded, and the file
        // is not already being walked (a cycle).
        bool read = !found.isEmpty() && FIncludeStack.size() <= kMaxIncludeDepth
                    && !FIncludeStack.contains(QFileInfo(found).absoluteFilePath());
        if (read) {
            try {
                lines = TScriptLines::splitText(platform::ReadTextFile(found));
            } catch (const ECorvaneError&) {
                // A read error makes the include count as unread.
                read = false;
            }
        }
        if (read) {
            WalkFile(lines, found, state, included);
        } else {
            // What it would have added is unknown, down to the section the text goes on in.
            out.incomplete |= kDefinitionsIncomplete | kCustomMessagesIncomplete | kRoutinesIncomplete;
            // The section the text continues in is unknown too, so the lines after it go unchecked
            // until the next header.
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
    // The Pascal reader gets the line as UTF-8 together with the state carried from the previous
    // line, and returns the new state.
    state.pascal = ReadPascalLine(text.toUtf8(), state.pascal, declared, routine);
    // "function Foo : Boolean;" names Foo.
    routine = routine.trimmed();
    if (declared != TPascalDeclaration::None && !routine.isEmpty())
        out.defines.push_back({TCondition::Routine, routine.toLower()});
}

QStringList TLineWalker::CustomMessagesOf(const QString& messagesFile)
{
    // Each messages file is read once per walker, under its found path, and the result is kept
    // afterward.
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

void TLineWalker::Collect(const QString& text, bool suppressed, bool preprocessed, TCheckedLine& out,
                          TEntryViews& entry, bool& parsed)
{
    if (FSection.kind == TSectionFacts::Setup) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Only "SourceDir" is collected from [Setup]; every other [Setup] line returns with
        // nothing defined.
        if (equals > 0 && text.left(equals).trimmed().compare(QLatin1String("SourceDir"), Qt::CaseInsensitive) == 0) {
            out.setsSourceDir = true;
            out.sourceDir = text.mid(equals + 1).trimmed();
            // A value that comes through the preprocessor, sits in a suppressed line or holds a
            // constant cannot be resolved, so it is marked unknown.
            out.sourceDirUnknown = preprocessed || suppressed || out.sourceDir.contains(QLatin1Char('{'));
        }
        return;
    }
    if (FSection.kind == TSectionFacts::CustomMessages) {
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return;
        QString name = text.left(equals).trimmed();
        if (name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), 1);
        // A preprocessed line may hold other names than the one read here, so the kind is marked
        // incomplete while the name is still recorded.
        if (preprocessed)
            out.incomplete |= kCustomMessagesIncomplete;
        out.defines.push_back({TCondition::CustomMessage, name.toLower()});
        return;
    }
    const TCondition kind = FSection.kind == TSectionFacts::Components ? TCondition::Component
                            : FSection.kind == TSectionFacts::Tasks      ? TCondition::Task
                            : FSection.kind == TSectionFacts::Types      ? TCondition::Type
                            : FSection.kind == TSectionFacts::Languages  ? TCondition::Language
                                                                         : TCondition::None;
    if (kind == TCondition::None)
        return;
    ParseEntryLine(text, entry);
    parsed = true;
    // A malformed or preprocessed entry may define names that cannot be read. For [Languages] its
    // messages file, and so its custom messages, are unknown too.
    if (!entry.wellFormed || preprocessed) {
        out.incomplete |= kDefinitionsIncomplete;
        if (kind == TCondition::Language)
            out.incomplete |= kCustomMessagesIncomplete;
        return;
    }
    for (const TEntryView& parameter : entry.parameters) {
        if (IsWordIgnoringCase(parameter.name, QLatin1String("Name")))
            out.defines.push_back({kind, parameter.value.toString().toLower()});
        if (kind == TCondition::Language
            && IsWordIgnoringCase(parameter.name, QLatin1String("MessagesFile"))) {
            // MessagesFile may list several files separated by commas. A file that cannot be found
            // makes the custom messages incomplete.
            for (const QString& file : parameter.value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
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

QString TFinding::Message() const
{
    // Without arguments the format is returned as it stands.
    if (argumentCount == 0)
        return format;
    // The formats are the program's own, each of %1..%3 in them at most once: found, measured,
    // then filled in.
    const QStringView text(format);
    struct TMark {
        qsizetype at;
        int argument;
    };
    constexpr int kMarks = 3; // as many as there are arguments
    TMark marks[kMarks];
    int count = 0;
    qsizetype size = text.size();
    // Each argument is marked once: the scan ends at the last of them.
    for (qsizetype at = 0; at + 1 < text.size() && count < argumentCount; ++at) {
        if (text[at] != QLatin1Char('%'))
            continue;
        const int n = text[at + 1].unicode() - '1';
        if (n < 0 || n >= argumentCount)
            continue;
        marks[count++] = {at, n};
        // Each mark swaps two characters for the argument, so the final size is known before
        // anything is written. Example: "Unknown constant \"%1\"" with "foo" grows by 3 - 2 = 1.
        size += arguments[n].size() - 2;
    }
    // The string is allocated once, uninitialized, and the copies below fill every character.
    QString message(size, Qt::Uninitialized);
    QChar* out = message.data();
    qsizetype from = 0;
    for (int i = 0; i < count; ++i) {
        out = std::copy(text.begin() + from, text.begin() + marks[i].at, out);
        out = std::copy(arguments[marks[i].argument].cbegin(), arguments[marks[i].argument].cend(), out);
        from = marks[i].at + 2;
    }
    std::copy(text.begin() + from, text.end(), out);
    return message;
}
