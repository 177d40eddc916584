#include "checks/ScriptWalk.h"

#include "catalogue/HelpReader.h"
#include "checks/EntryParameters.h"
#include "language/OutlineIndex.h"
#include "model/ScriptLines.h"
#include "model/ScriptText.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kMaxIncludeDepth = 16;

// A path as a script writes it (backslashes, "compiler:") to an existing host file, or empty.
QString ExistingFile(QString path, const QString& baseDir, const QString& compilerDir)
{
    QString base = baseDir;
    if (path.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        if (compilerDir.isEmpty())
            return {};
        path = path.mid(9);
        base = compilerDir;
    }
    if (base.isEmpty() && !platform::HasDriveLetter(path) && !path.startsWith(QLatin1Char('/')))
        return {};
    const QString host = platform::HostPathFromWindows(path, base);
    if (host.isEmpty())
        return {};
    const QString found = platform::FindPathIgnoringCase(QDir::cleanPath(host));
    return QFileInfo(found).isFile() ? found : QString();
}

class TWalk {
public:
    TWalk(const QString& compilerDir, TScriptFacts& facts) : FCompilerDir(compilerDir), FFacts(facts) {}

    void Walk(const QStringList& lines, const QString& fileName, int depth);
    void Finish();

private:
    void Directive(const QString& trimmed, const QString& fileName, int depth);
    void Collect(const TLogicalLine& line);

    QString FCompilerDir;
    TScriptFacts& FFacts;
    QString FSection;
    bool FSectionKnown = true;
    int FConditionDepth = 0;
    bool FSectionChangedInCondition = false;
    int FSubDepth = 0;
    QStringList FIncludeStack;
    QStringList FCodeLines;
    QString FSourceDirValue;
};

void TWalk::Walk(const QStringList& lines, const QString& fileName, int depth)
{
    FIncludeStack.append(QFileInfo(fileName).absoluteFilePath());
    for (int i = 0; i < lines.size(); ++i) {
        TLogicalLine line;
        line.file = fileName;
        line.line = i + 1;
        line.pieces.append({0, 0});
        line.text = lines[i];
        // The preprocessor joins a line ending in " \" with the next one.
        while (IsSpanningLine(line.text) && i + 1 < lines.size()) {
            line.text.chop(1);
            ++i;
            line.pieces.append({int(line.text.size()), 0});
            line.text += lines[i];
        }
        const QString trimmed = TrimText(line.text);
        if (trimmed.startsWith(QLatin1Char('#'))) {
            Directive(trimmed, fileName, depth);
            continue;
        }
        if (trimmed.isEmpty())
            continue;
        const bool conditional = FConditionDepth > 0 || FSubDepth > 0;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            line.kind = TLogicalLine::TKind::SectionHeader;
            line.section = close > 1 ? trimmed.mid(1, close - 1).trimmed() : QString();
            line.suppressed = conditional || line.section.isEmpty() || line.text.contains(QLatin1String("{#"));
            FSection = line.section;
            FSectionKnown = !line.suppressed;
            if (conditional)
                FSectionChangedInCondition = true;
            FFacts.lines.append(line);
            continue;
        }
        line.section = FSection;
        line.suppressed = conditional || !FSectionKnown || line.text.contains(QLatin1String("{#"));
        if (FSection.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0) {
            FCodeLines.append(line.text);
            continue;
        }
        // The preprocessor takes "//" at the start of a line as a comment too.
        if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1String("//")))
            continue;
        Collect(line);
        FFacts.lines.append(line);
    }
    FIncludeStack.removeLast();
}

void TWalk::Directive(const QString& trimmed, const QString& fileName, int depth)
{
    QString rest = trimmed.mid(1).trimmed();
    qsizetype end = 0;
    while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == QLatin1Char('_')))
        ++end;
    const QString name = rest.left(end).toLower();
    rest = rest.mid(end).trimmed();
    if (name.startsWith(QLatin1String("if"))) {
        ++FConditionDepth;
    } else if (name == QLatin1String("endif")) {
        FConditionDepth = qMax(0, FConditionDepth - 1);
        // A section opened inside a conditional block may or may not be the one that follows.
        if (FConditionDepth == 0 && FSectionChangedInCondition) {
            FSectionKnown = false;
            FSectionChangedInCondition = false;
        }
    } else if (name == QLatin1String("sub")) {
        ++FSubDepth;
    } else if (name == QLatin1String("endsub")) {
        FSubDepth = qMax(0, FSubDepth - 1);
    } else if (name == QLatin1String("include")) {
        // Only a plain string (or <name>) is followed; an expression is not evaluated here.
        QString path;
        if (rest.size() >= 2 && ((rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
                                 || (rest.startsWith(QLatin1Char('<')) && rest.endsWith(QLatin1Char('>')))))
            path = rest.mid(1, rest.size() - 2);
        QString found;
        if (!path.isEmpty() && !path.contains(QLatin1Char('"'))) {
            found = ExistingFile(path, QFileInfo(fileName).absolutePath(), FCompilerDir);
            if (found.isEmpty() && !FFacts.scriptDir.isEmpty())
                found = ExistingFile(path, FFacts.scriptDir, FCompilerDir);
            if (found.isEmpty() && !FCompilerDir.isEmpty())
                found = ExistingFile(path, FCompilerDir, FCompilerDir);
        }
        QStringList included;
        bool read = !found.isEmpty() && depth < kMaxIncludeDepth
                    && !FIncludeStack.contains(QFileInfo(found).absoluteFilePath());
        if (read) {
            try {
                included = TScriptLines::splitText(platform::ReadTextFile(found));
            } catch (const ECorvaneError&) {
                read = false;
            }
        }
        if (read) {
            Walk(included, found, depth + 1);
        } else {
            // What it would have added is unknown, down to the section the text goes on in.
            FFacts.definitionsComplete = false;
            FFacts.customMessagesComplete = false;
            FFacts.routinesComplete = false;
            FSectionKnown = false;
        }
    } else if (name == QLatin1String("emit") || name == QLatin1String("insert") || name == QLatin1String("append")
               || name == QLatin1String("file") || name == QLatin1String("for") || name == QLatin1String("exec")) {
        // Text made by the preprocessor may define anything.
        FFacts.definitionsComplete = false;
        FFacts.customMessagesComplete = false;
        FFacts.routinesComplete = false;
    }
}

void TWalk::Collect(const TLogicalLine& line)
{
    const QString section = line.section.toLower();
    const bool preprocessed = line.text.contains(QLatin1String("{#"));
    if (section == QLatin1String("setup")) {
        const qsizetype equals = line.text.indexOf(QLatin1Char('='));
        if (equals > 0 && line.text.left(equals).trimmed().compare(QLatin1String("SourceDir"), Qt::CaseInsensitive) == 0) {
            FSourceDirValue = line.text.mid(equals + 1).trimmed();
            if (preprocessed || line.suppressed || FSourceDirValue.contains(QLatin1Char('{')))
                FFacts.sourceDirKnown = false;
        }
        return;
    }
    if (section == QLatin1String("custommessages")) {
        const qsizetype equals = line.text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return;
        QString name = line.text.left(equals).trimmed();
        if (name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), 1);
        if (preprocessed)
            FFacts.customMessagesComplete = false;
        FFacts.customMessages.insert(name.toLower());
        return;
    }
    QSet<QString>* names = section == QLatin1String("components") ? &FFacts.components
                           : section == QLatin1String("tasks")    ? &FFacts.tasks
                           : section == QLatin1String("types")    ? &FFacts.types
                           : section == QLatin1String("languages") ? &FFacts.languages
                                                                   : nullptr;
    if (!names)
        return;
    const TEntryLine entry = ParseEntryLine(line.text);
    if (!entry.wellFormed || preprocessed) {
        FFacts.definitionsComplete = false;
        if (section == QLatin1String("languages"))
            FFacts.customMessagesComplete = false;
        return;
    }
    for (const TEntryParameter& parameter : entry.parameters) {
        if (parameter.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            names->insert(parameter.value.toLower());
        if (section == QLatin1String("languages")
            && parameter.name.compare(QLatin1String("MessagesFile"), Qt::CaseInsensitive) == 0) {
            for (const QString& file : parameter.value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString found = ExistingFile(file.trimmed(), FFacts.scriptDir, FCompilerDir);
                if (found.isEmpty()) {
                    FFacts.customMessagesComplete = false;
                    continue;
                }
                QStringList messages;
                QStringList customMessages;
                ReadMessageNames(found, messages, customMessages);
                for (const QString& name : std::as_const(customMessages))
                    FFacts.customMessages.insert(name.toLower());
            }
        }
    }
}

void TWalk::Finish()
{
    for (const TCodeRoutine& routine : ScanCodeRoutines(FCodeLines, true, true))
        FFacts.routines.insert(routine.name.toLower());
    if (!FSourceDirValue.isEmpty() && FFacts.sourceDirKnown && !FFacts.scriptDir.isEmpty()) {
        FFacts.sourceDir = platform::HostPathFromWindows(FSourceDirValue, FFacts.scriptDir);
        FFacts.sourceDirKnown = !FFacts.sourceDir.isEmpty();
    }
}

} // namespace

QPair<int, int> TLogicalLine::Position(int offset) const
{
    int index = 0;
    for (int i = 1; i < pieces.size(); ++i)
        if (pieces[i].first <= offset)
            index = i;
    return {line + index, pieces[index].second + offset - pieces[index].first};
}

TScriptFacts WalkScript(const QStringList& lines, const QString& fileName, const QString& compilerDir)
{
    TScriptFacts facts;
    if (!fileName.isEmpty()) {
        facts.scriptDir = QFileInfo(fileName).absolutePath();
        facts.sourceDir = facts.scriptDir;
    }
    TWalk walk(compilerDir, facts);
    walk.Walk(lines, fileName, 0);
    walk.Finish();
    return facts;
}
