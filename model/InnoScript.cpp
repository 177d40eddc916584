#include "model/InnoScript.h"

#include "language/IncludeFile.h"
#include "language/IncludePath.h"
#include "model/SectionLines.h"
#include "platform/AnsiCodePage.h"
#include "platform/CorvaneError.h"
#include "platform/FileWriting.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

const QString kSettingsSection = QStringLiteral("[Corvane_Settings]");

QDateTime fileTime(const QString& path)
{
    return QFileInfo(path).lastModified();
}

} // namespace

TInnoScript::TInnoScript(QObject* parent)
    : QObject(parent)
{
    FScript.setOnChange([this] { ScriptChanged(); });
    FScript.setOnContentsChange([this](int first, int removed, int added) { ContentsChanged(first, removed, added); });
    FScript.setOnBatch([this](bool begins) {
        if (begins) {
            Q_EMIT OnEditBegin();
        } else {
            ReleaseHeldRewrites();
            Q_EMIT OnEditEnd();
        }
    });
}

void TInnoScript::ContentsChanged(int first, int removed, int added)
{
    FChanged = true; // at once, while the change notice waits for the edit's end
    // The section lists learn first which of them the change touched, before any view asks.
    bool entryRewrite = false;
    for (TInnoSectionList* list : SectionLists())
        entryRewrite = list->NoteChange(first, removed, added) || entryRewrite;
    // An entry rewriting its line in place within a batch: the views hear of a run of them at
    // once, rather than each of thousands of lines through each of them.
    if (entryRewrite && removed == 1 && added == 1 && FScript.inUpdate()) {
        if (FHeldCount > 0 && first == FHeldFirst + FHeldCount) {
            ++FHeldCount;
            return;
        }
        ReleaseHeldRewrites();
        FHeldFirst = first;
        FHeldCount = 1;
        return;
    }
    ReleaseHeldRewrites();
    Q_EMIT OnContentsChange(first, removed, added);
}

void TInnoScript::ReleaseHeldRewrites()
{
    if (FHeldCount == 0)
        return;
    const int count = std::exchange(FHeldCount, 0);
    Q_EMIT OnContentsChange(FHeldFirst, count, count);
}

TInnoScript::~TInnoScript()
{
    FScript.setOnChange({});
    FScript.setOnContentsChange({});
    FScript.setOnBatch({});
}

void TInnoScript::ScriptChanged()
{
    ReleaseHeldRewrites(); // the lines' changes come before the edit's notice
    FChanged = true;
    Q_EMIT OnChange();
}

QString TInnoScript::FilePath() const
{
    if (FFilename.isEmpty())
        return QString(QDir::separator());
    return QFileInfo(FFilename).absolutePath() + QDir::separator();
}

QString TInnoScript::ScriptFolder() const
{
    return FFilename.isEmpty() ? QDir::currentPath() : QFileInfo(FFilename).absolutePath();
}

QList<TInnoSectionList*> TInnoScript::SectionLists()
{
    return {&FMessages, &FCustomMessages, &FScriptFiles, &FLanguages, &FTypes, &FComponents,
            &FTasks, &FIcons, &FIniEntries, &FRegistryEntries, &FScriptDirs,
            &FInstallDeleteActions, &FUninstallDeleteActions, &FInstallRunActions,
            &FUninstallRunActions, &FPreCompileActions, &FPostCompileActions};
}

// ---------------------------------------------------------------------------------------------
// Files

namespace {

// Tells the views that the whole text is replaced, however the replacement ends.
class TReloadNotice {
public:
    explicit TReloadNotice(TInnoScript& script) : FScript(script) { Q_EMIT FScript.OnReloadBegin(); }
    ~TReloadNotice() { Q_EMIT FScript.OnReloadEnd(); }
    TReloadNotice(const TReloadNotice&) = delete;
    TReloadNotice& operator=(const TReloadNotice&) = delete;

private:
    TInnoScript& FScript;
};

} // namespace

void TInnoScript::New()
{
    const TReloadNotice notice(*this);
    FFilename.clear();
    FFormat = TTextFormat();
    FLoadProblem.clear();
    FScript.clear();
    FChanged = false;
    RememberSavedText();
}

void TInnoScript::RememberSavedText()
{
    FSavedRevision = FScript.textRevision();
    FSavedHash = qHash(FScript.text());
}

bool TInnoScript::IsSavedText() const
{
    return FScript.textRevision() == FSavedRevision || qHash(FScript.text()) == FSavedHash;
}

void TInnoScript::LoadFromFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QByteArray bytes = platform::ReadFileBytes(fileName);
    const TReloadNotice notice(*this);

    // Bytes that do not decode cleanly are kept as far as their encoding allows; the problem is
    // told to the user, and nothing is written unless they save.
    QString text;
    TTextFormat format;
    QString problem;
    platform::DecodeTextFile(bytes, text, format, &problem);
    FScript.setText(text);
    FFileDateTime = fileTime(fileName);
    FFormat = format;
    FFormat.lineBreak = LineBreakText(FScript.defaultBreak());
    FLoadProblem = problem;
    FFilename = info.absoluteFilePath();

    for (TInnoSectionList* list : QList<TInnoSectionList*>{
             &FScriptDirs, &FScriptFiles, &FIcons, &FIniEntries, &FRegistryEntries, &FMessages,
             &FCustomMessages, &FComponents, &FTasks, &FTypes, &FInstallDeleteActions,
             &FInstallRunActions, &FUninstallDeleteActions})
        list->Refresh();
    ScriptChanged();
    // What was read from the file is not a change of the user's.
    FChanged = false;
    RememberSavedText();
}

TTextFormat::Encoding TInnoScript::SaveEncoding(const QString& text) const
{
    if (FFormat.encoding == TTextFormat::Ansi && !platform::HasAnsiForm(TrimText(text)))
        return TTextFormat::Utf8Bom;
    return FFormat.encoding;
}

QString TInnoScript::SaveChangesReading() const
{
    const QString text = FScript.text();
    QString readBack;
    TTextFormat format;
    platform::DecodeTextFile(platform::EncodeTextFile(text, SaveEncoding(text)), readBack, format);
    if (readBack == text)
        return {};
    const QString name = FFilename.isEmpty() ? QStringLiteral("The script") : QStringLiteral("\"%1\"").arg(QFileInfo(FFilename).fileName());
    if (FFormat.encoding == TTextFormat::Ansi && format.encoding == TTextFormat::Utf8)
        return QStringLiteral("%1 is stored in the ANSI code page. After this edit its bytes happen to form valid UTF-8, "
                              "and such a file is read as UTF-8 (by Corvane and by the Inno Setup compiler): "
                              "characters you did not change would read differently.")
            .arg(name);
    return QStringLiteral("%1 would not read back as the text it holds.").arg(name);
}

void TInnoScript::SaveToFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    if (const QString problem = SaveChangesReading(); !problem.isEmpty())
        throw ECorvaneError(QStringLiteral("Cannot save file \"%1\". %2 It was not saved.").arg(fileName, problem));
    // Every line with its own break, as it was read or typed.
    const QString text = FScript.text();
    const TTextFormat::Encoding encoding = SaveEncoding(text);
    const QByteArray bytes = platform::EncodeTextFile(text, encoding);

    if (const QString error = platform::WriteWholeFile(fileName, bytes); !error.isEmpty())
        throw ECorvaneError(QStringLiteral("Cannot save file \"%1\". %2").arg(fileName, error));

    FFormat.encoding = encoding;
    FFilename = QFileInfo(fileName).absoluteFilePath();
    if (QFileInfo::exists(fileName))
        FFileDateTime = fileTime(fileName);
    FLoadProblem.clear();
    FChanged = false;
    FSavedRevision = FScript.textRevision();
    FSavedHash = qHash(text);
    Q_EMIT OnSaved();
}

bool TInnoScript::ModifiedSinceLoad() const
{
    if (FFilename.isEmpty() || !QFileInfo::exists(FFilename))
        return false;
    return fileTime(FFilename) != FFileDateTime;
}

// ---------------------------------------------------------------------------------------------
// Section lookup

int TInnoScript::SectionStrings(const QString& section, TCollectedLines& strings) const
{
    return CollectSection(section, FScript, strings);
}

int TInnoScript::SectionStrings(const QString& section, QStringList& strings) const
{
    TCollectedLines collected;
    const int result = SectionStrings(section, collected);
    for (const TCollectedLine& l : collected)
        strings.append(l.text);
    return result;
}

bool TInnoScript::SectionExists(const QString& section) const
{
    TCollectedLines ignored;
    return SectionStrings(section, ignored) != -1;
}

bool TInnoScript::LineInSection(int lineNum, QString section) const
{
    if (!section.startsWith(QLatin1Char('[')))
        section.prepend(QLatin1Char('['));
    if (!section.endsWith(QLatin1Char(']')))
        section.append(QLatin1Char(']'));
    TCollectedLines collected;
    SectionStrings(section, collected);
    for (const TCollectedLine& l : collected)
        if (l.lineNumber == lineNum)
            return true;
    return false;
}

int TInnoScript::LineFromScriptObj(const TInnoSectionListItem* item) const
{
    if (!item)
        return -1;
    const int index = FScript.indexOfBinding(item->Id(), item->LineHint());
    if (index >= 0)
        item->SetLineHint(index);
    return index;
}

int TInnoScript::SectionIndexOfLine(int lineNum) const
{
    const int last = std::min(lineNum, FScript.count());
    int headers = 0;
    for (int i = 0; i < last; ++i)
        if (FScript.isHeaderAt(i))
            ++headers;
    return headers - 1;
}

bool IsNameValueLine(const QString& line, const QString& name)
{
    // The text before the first "=" equals the name: the line begins with the name and "=".
    // Tested without searching the line for "=".
    const qsizetype n = name.size();
    return line.size() > n && line[n] == QLatin1Char('=') && !name.contains(QLatin1Char('='))
        && QStringView(line).first(n).compare(name, Qt::CaseInsensitive) == 0;
}

int TInnoScript::IndexOfScriptValue(const QString& name) const
{
    for (int i = 0; i < FScript.count(); ++i)
        if (IsNameValueLine(FScript.at(i), name))
            return i;
    return -1;
}

QString TInnoScript::GetScriptValue(const QString& name) const
{
    const int i = IndexOfScriptValue(name);
    return i < 0 ? QString() : TrimText(FScript.at(i).mid(name.size() + 1));
}

QString TInnoScript::GetSettingsValue(const QString& name) const
{
    QStringList lines;
    SectionStrings(kSettingsSection, lines);
    return ValueOfName(lines, name);
}

int TInnoScript::CountSetupValues(const QString& name) const
{
    QStringList lines;
    SectionStrings(QStringLiteral("[Setup]"), lines);
    const QString wanted = name.toLower();
    int count = 0;
    for (const QString& l : lines) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq >= 0 && l.left(eq).toLower() == wanted)
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Entries

int TInnoScript::EndOfFirstOccurrence(int header) const
{
    // After the last non-blank line of the section's first occurrence.
    int insertAt = header + 1;
    for (int i = header + 1; i < FScript.count() && !FScript.isHeaderAt(i); ++i)
        if (!TrimText(FScript.at(i)).isEmpty())
            insertAt = i + 1;
    return insertAt;
}

int TInnoScript::AddItem(const TInnoSectionListItem* item)
{
    return AddLines(item->SectionName(), {item->AsText()});
}

int TInnoScript::AddLines(const QString& section, const QStringList& lines)
{
    if (lines.isEmpty())
        return -1;
    for (const QString& line : lines)
        if (HoldsLineBreak(line))
            throw ECorvaneError(LineBreakRefusal(QStringLiteral("The entry \"%1\"").arg(line.simplified())));
    const int header = FindSection(section);
    if (header == -1) {
        // A new section at the end, one blank line after the text.
        QStringList added;
        if (!FScript.isEmpty() && !TrimText(FScript.at(FScript.count() - 1)).isEmpty())
            added.append(QString());
        added << section << lines;
        const int first = FScript.count() + int(added.size() - lines.size());
        FScript.insertLines(FScript.count(), added);
        return first;
    }
    const int first = EndOfFirstOccurrence(header);
    FScript.insertLines(first, lines);
    return first;
}

void TInnoScript::UpdateItem(const TInnoSectionListItem* item)
{
    const int index = LineFromScriptObj(item);
    if (index < 0)
        return;
    const QString text = item->AsText();
    if (HoldsLineBreak(text))
        throw ECorvaneError(LineBreakRefusal(QStringLiteral("The entry \"%1\"").arg(text.simplified())));
    FScript.rewriteRun(index, FScript.runLength(index), text);
}

void TInnoScript::DeleteItems(const QList<const TInnoSectionListItem*>& items)
{
    QSet<TScriptLines::Binding> ids;
    for (const TInnoSectionListItem* item : items)
        if (item)
            ids.insert(item->Id());
    FScript.removeBound(ids);
}

bool TInnoScript::PreprocessorLineBetween(const TInnoSectionListItem* item1, const TInnoSectionListItem* item2) const
{
    int i1 = LineFromScriptObj(item1);
    int i2 = LineFromScriptObj(item2);
    if (i1 < 0 || i2 < 0)
        return false;
    if (i1 > i2)
        std::swap(i1, i2);
    for (int i = i1 + FScript.runLength(i1); i < i2; ++i)
        if (TrimText(FScript.at(i)).startsWith(QLatin1Char('#')))
            return true;
    return false;
}

bool TInnoScript::SwapItems(TInnoSectionListItem* item1, TInnoSectionListItem* item2)
{
    int i1 = LineFromScriptObj(item1);
    int i2 = LineFromScriptObj(item2);
    if (i1 < 0 || i2 < 0 || i1 == i2 || PreprocessorLineBetween(item1, item2))
        return false;
    const int line1 = item1->Line();
    item1->SetLine(item2->Line());
    item2->SetLine(line1);
    // Each entry moves as its whole run of lines.
    const int n1 = FScript.runLength(i1);
    const int n2 = FScript.runLength(i2);
    if (i1 < i2)
        FScript.exchangeRuns(i1, n1, i2, n2);
    else
        FScript.exchangeRuns(i2, n2, i1, n1);
    LineFromScriptObj(item1);
    LineFromScriptObj(item2);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sections

void TInnoScript::ReplaceSection(const QString& section, QStringList newSection)
{
    RemoveBlankLines(newSection, true);
    TCollectedLines collected;
    int header = SectionStrings(section, collected);
    BeginEdit();
    if (header == -1 && !newSection.isEmpty()) {
        QStringList added;
        if (!TrimText(FScript.text()).isEmpty())
            added.append(QString());
        added.append(section);
        FScript.insertLines(FScript.count(), added);
        header = FScript.count() - 1;
    }
    if (!collected.isEmpty()) {
        QList<int> indexes;
        indexes.reserve(collected.size());
        for (const TCollectedLine& l : collected)
            indexes.append(l.lineNumber - 1);
        FScript.removeLines(indexes);
    }
    if (!newSection.isEmpty()) {
        newSection = TScriptLines::splitText(TrimRightText(newSection.join(QLatin1String("\r\n"))));
        newSection.append(QString());
        FScript.insertLines(header + 1, newSection);
    }
    EndEdit();
}

void TInnoScript::SetSetupValue(const QString& section, const QString& name, const QString& value)
{
    // The name=value line is changed where it stands; the rest of the section keeps its bytes.
    const int header = FindSection(section);
    if (header == -1) {
        if (!value.isEmpty())
            ReplaceSection(section, {name + QLatin1Char('=') + value});
        return;
    }
    int found = -1;
    ForEachSectionLine(section, FScript, [&](int index, const QString& line) {
        if (found >= 0)
            return;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            found = index;
    });
    const QString line = name + QLatin1Char('=') + value;
    int run = 1;
    while (found >= 0 && found + run - 1 < FScript.count() - 1 && IsSpanningLine(FScript.at(found + run - 1)))
        ++run;
    if (found >= 0 && value.isEmpty())
        FScript.replaceLines(found, run, TScriptLineList{});
    else if (found >= 0)
        FScript.rewriteRun(found, run, line);
    else if (!value.isEmpty())
        FScript.insert(EndOfFirstOccurrence(header), line);
}

int TInnoScript::FindSection(const QString& section) const
{
    const QString key = section;
    for (int header : FScript.headerIndexes())
        if (TrimView(FScript.at(header)).startsWith(key, Qt::CaseInsensitive))
            return header;
    return -1;
}

void TInnoScript::ReplaceLines(int first, int removed, const TScriptLineList& lines)
{
    FScript.replaceLines(first, removed, lines);
}

// ---------------------------------------------------------------------------------------------
// Preprocessor

QStringList TInnoScript::ISPP_Defines()
{
    RefreshISPPDefines();
    return FISPP_Defines;
}

void TInnoScript::RefreshISPPDefines()
{
    FISPP_Defines.clear();
    QString sourcePath = FFilename.isEmpty() ? QString() : QFileInfo(FFilename).absolutePath();
    SetNameValue(FISPP_Defines, QStringLiteral("SourcePath"), sourcePath);
    QString compilerPath = FInnoSetupDir;
    while (compilerPath.size() > 1 && (compilerPath.endsWith(QLatin1Char('/')) || compilerPath.endsWith(QLatin1Char('\\'))))
        compilerPath.chop(1);
    SetNameValue(FISPP_Defines, QStringLiteral("CompilerPath"), compilerPath);

    for (int i = 0; i < FScript.count(); ++i) {
        const QString t = TrimText(FScript.at(i));
        if (!t.startsWith(QLatin1String("#define ")))
            continue;
        const QString r = TrimText(t.mid(t.indexOf(QLatin1Char(' ')) + 1));
        const qsizetype space = r.indexOf(QLatin1Char(' '));
        const QString name = TrimText(space < 0 ? r : r.left(space));
        QString value = space < 0 ? QString() : TrimText(r.mid(space + 1));
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        const qsizetype quote = value.indexOf(QLatin1Char('"'));
        if (quote >= 0)
            value.truncate(quote);
        FISPP_Defines.append(name + QLatin1String("=\"") + value + QLatin1Char('"'));
    }
}

QString TInnoScript::ParseStrConstants(const QString& str)
{
    QString result = str;
    for (const QString& define : ISPP_Defines()) {
        const qsizetype eq = define.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QString value = define.mid(eq + 1);
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        result.replace(QLatin1String("{#") + define.left(eq) + QLatin1Char('}'), value, Qt::CaseInsensitive);
    }
    return result;
}

QString IncludeFileOfLine(const QString& line, const QString& fileName, const QString& compilerDir)
{
    QString arg = IncludeArgumentOfLine(line);
    if (arg.isNull())
        return {};
    const QString folder = fileName.isEmpty() ? QDir::currentPath() : QFileInfo(fileName).absolutePath();
    // A file the preprocessor would find, where it would find it; else, as before, a computed
    // argument evaluated or the path beside the file (which the includes menu shows as missing).
    const QString found = FindIncludeFile(arg, {{folder}, compilerDir});
    if (!found.isEmpty())
        return found;
    arg.replace(QLatin1Char('<'), QLatin1Char('"')).replace(QLatin1Char('>'), QLatin1Char('"'));
    if (arg.startsWith(QLatin1Char('"'))) {
        arg.remove(0, 1);
        if (arg.endsWith(QLatin1Char('"')))
            arg.chop(1);
        // A path that starts from a preprocessor value ({#SourcePath}\inc.iss) is left to
        // the evaluation, which knows the value; joined with the folder it would name nothing.
        if (!arg.contains(QLatin1String("{#")))
            arg = platform::HostPathFromWindows(arg, folder);
        arg = QLatin1Char('"') + arg + QLatin1Char('"');
    }
    return ResolveIncludePath(arg, {fileName, compilerDir});
}

QList<TScriptInclude> TInnoScript::GetIncludes() const
{
    QList<TScriptInclude> result;
    for (int i = 0; i < FScript.count(); ++i) {
        const QString path = IncludeFileOfLine(FScript.at(i), FFilename, FInnoSetupDir);
        if (!path.isEmpty())
            result.append({path, i});
    }
    return result;
}

QString TInnoScript::IncludesFileFromLine(int line) const
{
    for (const TScriptInclude& include : GetIncludes())
        if (include.lineIndex + 1 == line)
            return include.path;
    return {};
}
