#pragma once

#include "model/ChangedLines.h"
#include "model/CodeSectionView.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TIncludeDocument;
class TInnoScript;
class TSessionQuestions;

// One script as the user works on it, without any window: the document, the [Code] view over
// it, the #include files opened beside it, whether any of them holds unsaved changes, and what
// the disk says about their files. It opens, saves and closes them, asking its questions (save
// first? overwrite? reload?) through TSessionQuestions. Windows show it and pass it their edits;
// every view learns of a change from the document itself.
class TScriptSession final : public QObject {
    Q_OBJECT
public:
    explicit TScriptSession(TSessionQuestions& questions, QObject* parent = nullptr);
    ~TScriptSession() override;

    TInnoScript& Document() const { return *FDocument; }

    // The [Code] page: every [Code] section's body lines, always the document's.
    const TCodeSectionView& CodeView() const { return FCodeView; }
    // Writes shown [Code] lines [first, first + removed) as lines (see TCodeSectionView::Write);
    // true when the view read the sections again meanwhile (a header typed).
    bool WriteCode(int first, int removed, const QStringList& lines);
    // The [Code] functions usable as a Check parameter, and the procedures for BeforeInstall and
    // AfterInstall, in text order.
    QStringList CheckFunctions() const;
    QStringList CodeProcedures() const;

    // The include files opened, in the order they were opened.
    int IncludeCount() const { return int(FIncludes.size()); }
    TIncludeDocument* Include(int index) const { return FIncludes.at(size_t(index)).get(); }
    int IndexOfInclude(const QString& file) const;
    // The include of the file (an absolute path), opened when it is not yet; nullptr, said to the
    // user, when the file is none. Throws ECorvaneError when it cannot be read.
    TIncludeDocument* OpenInclude(const QString& file);
    // Closes the include, asking first whether to save its changes; false when the user cancelled.
    bool CloseInclude(int index);
    void SaveInclude(TIncludeDocument& include);

    // The script or an include holds changes that are not saved.
    bool Modified() const;
    // A name for the script: its file's name, "untitled.iss" before it has one.
    QString DisplayName() const;

    // Script files. Each throws ECorvaneError when a file cannot be read or written; what the
    // session held is then kept.
    // Loads the script (closing the includes of the one before); nothing happens for a path that
    // does not exist.
    void Open(const QString& path);
    // A new, empty script.
    void New();
    // Asks whether to save the changed files; true when the work may go on (saved or dropped).
    bool QuerySaveChanges();
    // Writes the script (and the changed includes) to its file; Save As when it has no usable
    // name. False when the user cancelled.
    bool Save();
    bool SaveAs();
    // An editor undid back to its save point: the script is unmodified if its text is the saved one.
    void SavePointReached();

    // The file watch. CheckScriptFile asks the disk again whether the script's file exists.
    void CheckScriptFile();
    bool ScriptFileExists() const;
    // The script has a name, but no file has it any more (another program deleted it).
    bool ScriptFileDeleted() const;
    // Offers to reload the script and the includes that another program wrote; a deleted script
    // counts as changed from then on, so that Save writes it back and closing asks first.
    void CheckFilesChangedOnDisk();

Q_SIGNALS:
    // A script was opened or made new; its includes are closed.
    void Opened();
    // The script was loaded again from its file, which another program wrote.
    void Reloaded();
    // The script was written to the file.
    void Saved();
    // A file the user opened or saved the script as, for the recent files.
    void FileUsed(const QString& file);
    // An include was opened, written to its file, or is about to close.
    void IncludeOpened(TIncludeDocument* include);
    void IncludeSaved(TIncludeDocument* include);
    void IncludeClosing(TIncludeDocument* include);
    // What the script, an include or their files are changed: the marks of the modified state.
    void StateChanged();
    // The shown [Code] lines changed (not told for the view's own writes), or were read again whole.
    void CodeViewChanged(const TCodeSectionView::TChange& change);
    void CodeViewReloaded();

private:
    void WriteScript(const QString& fileName);
    void DocumentChanged(int first, int removed, int added);
    void BatchEnds();
    void CloseAllIncludes();
    // The routines of the [Code] view, read again only once its lines changed: every entry
    // dialog asks for them as it opens, and an edit of entries leaves [Code] as it was.
    struct TCodeRoutineNames {
        QStringList readFrom; // the view's lines they were read from
        QStringList checkFunctions;
        QStringList procedures;
        bool read = false;
    };
    const TCodeRoutineNames& CodeRoutineNames() const;

    TSessionQuestions& FQuestions;
    std::unique_ptr<TInnoScript> FDocument;
    std::vector<std::unique_ptr<TIncludeDocument>> FIncludes;

    TCodeSectionView FCodeView;
    bool FWritingCode = false;
    bool FCodeReloaded = false;
    bool FInBatch = false;
    bool FReloading = false;
    TChangedLines FBatch; // the document lines a batch changed, not yet passed to the [Code] view
    mutable TCodeRoutineNames FCodeRoutineNames;

    QString FCheckedFilename; // the file whose existence FScriptFileExists tells
    bool FScriptFileExists = false;
    bool FCheckingFiles = false;
};
