#pragma once

#include "model/ActionEntries.h"
#include "model/CompileActionEntries.h"
#include "model/FileDirEntries.h"
#include "model/IniRegistryEntries.h"
#include "model/MessageEntries.h"
#include "model/ScriptLines.h"
#include "model/SetupEntries.h"
#include "platform/TextFileCodec.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

// Whether the line is a name=value line of that name (the text before its first "=" is the
// name, without regard to case).
bool IsNameValueLine(const QString& line, const QString& name);

// An #include line of the script: the resolved file path and the 0-based index of its line.
struct TScriptInclude {
    QString path;
    int lineIndex = -1;
};

// The file an #include line of the file named fileName denotes: the file the preprocessor finds
// (FindIncludeFile, looking beside that file and in the compiler folder), else the argument
// evaluated (see ResolveIncludePath: the argument unchanged when it cannot be resolved); empty when
// the line is no #include line.
QString IncludeFileOfLine(const QString& line, const QString& fileName, const QString& compilerDir);

// The script document: the text as a line list whose lines may be bound to the entries that
// represent them, and one section list per editable section kind over that line list.
// Every change of the text sets Changed and emits OnChange.
class TInnoScript : public QObject {
    Q_OBJECT
public:
    explicit TInnoScript(QObject* parent = nullptr);
    ~TInnoScript() override;

    bool Changed() const { return FChanged; }
    void SetChanged(bool changed) { FChanged = changed; }
    // Whether the text is the one last loaded or saved (an undo may bring it back).
    bool IsSavedText() const;
    QString Filename() const { return FFilename; }
    void SetFilename(const QString& filename) { FFilename = filename; }
    // The folder of Filename with a trailing separator; the separator alone when unnamed.
    QString FilePath() const;
    QString InnoSetupDir() const { return FInnoSetupDir; }
    void SetInnoSetupDir(const QString& dir) { FInnoSetupDir = dir; }
    // How the file was stored; saving keeps it (see SaveToFile).
    const TTextFormat& Format() const { return FFormat; }

    TScriptLines& Script() { return FScript; }
    const TScriptLines& Script() const { return FScript; }
    QString Text() const { return FScript.text(); }
    QByteArray TextUtf8() const { return FScript.toUtf8(); }
    quint64 TextRevision() const { return FScript.textRevision(); }
    // Whole-text replacement; drops every binding.
    void SetText(const QString& text) { FScript.setText(text); }
    // The one primitive of every change: lines [first, first + removed) are replaced. For editors,
    // which hand over the lines a keystroke touched.
    void ReplaceLines(int first, int removed, const TScriptLineList& lines);
    // Changes between BeginEdit and EndEdit are one step for the views (one undo step).
    void BeginEdit() { FScript.beginUpdate(); }
    void EndEdit() { FScript.endUpdate(); }
    bool InEdit() const { return FScript.inUpdate(); }
    // What was wrong with the bytes of the file last loaded (empty when they decoded cleanly).
    QString LoadProblem() const { return FLoadProblem; }
    // The folder of the script (absolute); the process's current folder for an unnamed script.
    QString ScriptFolder() const;

    // Preprocessor values known from the text, as name="value" lines; rebuilt on every read.
    QStringList ISPP_Defines();

    TInnoScriptStandardMessages& Messages() { return FMessages; }
    TInnoScriptCustomMessages& CustomMessages() { return FCustomMessages; }
    TInnoScriptFiles& ScriptFiles() { return FScriptFiles; }
    TInnoScriptLanguages& Languages() { return FLanguages; }
    TInnoScriptTypes& Types() { return FTypes; }
    TInnoScriptComponents& Components() { return FComponents; }
    TInnoScriptTasks& Tasks() { return FTasks; }
    TInnoScriptIcons& Icons() { return FIcons; }
    TInnoScriptIniEntries& IniEntries() { return FIniEntries; }
    TInnoScriptRegistryEntries& RegistryEntries() { return FRegistryEntries; }
    TInnoScriptDirs& ScriptDirs() { return FScriptDirs; }
    TInnoScriptInstallDeleteActions& InstallDeleteActions() { return FInstallDeleteActions; }
    TInnoScriptUninstallDeleteActions& UninstallDeleteActions() { return FUninstallDeleteActions; }
    TInnoScriptInstallRunActions& InstallRunActions() { return FInstallRunActions; }
    TInnoScriptUninstallRunActions& UninstallRunActions() { return FUninstallRunActions; }
    TInnoScriptPreCompileActions& PreCompileActions() { return FPreCompileActions; }
    TInnoScriptPostCompileActions& PostCompileActions() { return FPostCompileActions; }
    // All seventeen lists, in declaration order.
    QList<TInnoSectionList*> SectionLists();

    // File operations. Errors are raised as ECorvaneError; the text held is then kept.
    void New();
    void LoadFromFile(const QString& fileName);
    void Save() { SaveToFile(FFilename); }
    // Writes the text in the encoding it was loaded in (ANSI only while every character has an
    // ANSI form, else UTF-8 with a mark). A save that would be read back as a different text is
    // refused (see SaveChangesReading).
    void SaveToFile(const QString& fileName);
    // Empty when the saved file reads back as the text held; otherwise why not, for the user. An
    // ANSI file whose bytes after an edit happen to form valid UTF-8 (the last byte that did not
    // was removed) would be read as UTF-8, by Corvane and by the compiler, and its untouched
    // non-ASCII characters would change.
    QString SaveChangesReading() const;
    // From the next save on the file is written in this encoding (UTF-8 with a mark keeps every
    // character's meaning).
    void SetEncoding(TTextFormat::Encoding encoding) { FFormat.encoding = encoding; }
    bool ModifiedSinceLoad() const;

    // Section lookup
    int SectionStrings(const QString& section, TCollectedLines& strings) const;
    int SectionStrings(const QString& section, QStringList& strings) const;
    bool SectionExists(const QString& section) const;
    bool LineInSection(int lineNum, QString section) const;
    int LineFromScriptObj(const TInnoSectionListItem* item) const;
    int SectionIndexOfLine(int lineNum) const;
    QString GetScriptValue(const QString& name) const;
    // The line GetScriptValue reads, or -1.
    int IndexOfScriptValue(const QString& name) const;
    QString GetSettingsValue(const QString& name) const;
    int CountSetupValues(const QString& name) const;

    // Entry operations
    // Both return the index of the first line added (-1 when none was).
    int AddItem(const TInnoSectionListItem* item);
    // Entry lines of one section added after the last entry of its first occurrence (the section
    // is made at the end when missing), in one change.
    int AddLines(const QString& section, const QStringList& lines);
    void UpdateItem(const TInnoSectionListItem* item);
    template <typename List>
    void DeleteItems(const List& items);
    void DeleteItems(const QList<const TInnoSectionListItem*>& items);
    // Exchanges the two entries' lines. Refused (false, nothing changed) when either is unbound or
    // a preprocessor line stands between them: the exchange would move an entry into or out of an
    // #ifdef ... #endif block, changing what the compiler sees.
    bool SwapItems(TInnoSectionListItem* item1, TInnoSectionListItem* item2);
    // Whether a preprocessor line (#ifdef, #else, #endif, #include ...) stands between the lines
    // of the two entries; false when either is unbound.
    bool PreprocessorLineBetween(const TInnoSectionListItem* item1, const TInnoSectionListItem* item2) const;

    // Section operations
    void ReplaceSection(const QString& section, QStringList newSection);
    void SetSetupValue(const QString& section, const QString& name, const QString& value);

    // Preprocessor values and includes
    void RefreshISPPDefines();
    QString ParseStrConstants(const QString& str);
    QList<TScriptInclude> GetIncludes() const;
    QString IncludesFileFromLine(int line) const;

Q_SIGNALS:
    void OnChange();
    // Every change of the text, in order: lines [first, first + removed) became `added` lines.
    // Within a batch, entries that rewrite their own lines in place one after another (an entry
    // dialog over thousands of entries) are told as one change of those lines, before any other
    // change and before the batch ends.
    void OnContentsChange(int first, int removed, int added);
    // The outermost batch of changes begins and ends.
    void OnEditBegin();
    void OnEditEnd();
    // New or LoadFromFile replaces the whole text: the views take it whole when it ends, without
    // an undo step (the changes in between are told as well, for the views that follow lines).
    void OnReloadBegin();
    void OnReloadEnd();
    // The text was written to the file: it is the saved text now (the editors' save point).
    void OnSaved();

private:
    void ScriptChanged();
    void ContentsChanged(int first, int removed, int added);
    // Tells the entries' rewrites held back so far.
    void ReleaseHeldRewrites();
    // The encoding a save writes the text in.
    TTextFormat::Encoding SaveEncoding(const QString& text) const;
    // Index of the first header of the section, or -1.
    int FindSection(const QString& section) const;
    int EndOfFirstOccurrence(int header) const;

    bool FChanged = false;
    // Lines [FHeldFirst, FHeldFirst + FHeldCount) rewritten in place by their entries, not told yet.
    int FHeldFirst = 0;
    int FHeldCount = 0;
    void RememberSavedText();
    quint64 FSavedRevision = 0;
    size_t FSavedHash = 0;
    QString FFilename;
    QDateTime FFileDateTime;
    TScriptLines FScript;
    QStringList FISPP_Defines;
    TInnoScriptStandardMessages FMessages{&FScript};
    TInnoScriptCustomMessages FCustomMessages{&FScript};
    TInnoScriptFiles FScriptFiles{&FScript};
    TInnoScriptLanguages FLanguages{&FScript};
    TInnoScriptTypes FTypes{&FScript};
    TInnoScriptComponents FComponents{&FScript};
    TInnoScriptTasks FTasks{&FScript};
    TInnoScriptIcons FIcons{&FScript};
    TInnoScriptIniEntries FIniEntries{&FScript};
    TInnoScriptRegistryEntries FRegistryEntries{&FScript};
    TInnoScriptDirs FScriptDirs{&FScript};
    TInnoScriptInstallDeleteActions FInstallDeleteActions{&FScript};
    TInnoScriptUninstallDeleteActions FUninstallDeleteActions{&FScript};
    TInnoScriptInstallRunActions FInstallRunActions{&FScript};
    TInnoScriptUninstallRunActions FUninstallRunActions{&FScript};
    TInnoScriptPreCompileActions FPreCompileActions{&FScript};
    TInnoScriptPostCompileActions FPostCompileActions{&FScript};
    QString FInnoSetupDir;
    TTextFormat FFormat;
    QString FLoadProblem;
};

template <typename List>
void TInnoScript::DeleteItems(const List& items)
{
    QList<const TInnoSectionListItem*> all;
    for (const auto* item : items)
        all.append(item);
    DeleteItems(all);
}
