#include "model/ScriptSession.h"

#include "language/OutlineIndex.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/LegacySettings.h"
#include "model/SessionQuestions.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <utility>

namespace {

QStringList NamesOf(const QList<TCodeRoutine>& routines)
{
    QStringList names;
    names.reserve(routines.size());
    for (const TCodeRoutine& routine : routines)
        names.append(routine.name);
    return names;
}

QString WithIssExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".iss") : fileName;
}

} // namespace

TScriptSession::TScriptSession(TSessionQuestions& questions, QObject* parent)
    : QObject(parent)
    , FQuestions(questions)
    , FDocument(std::make_unique<TInnoScript>())
{
    TInnoScript* document = FDocument.get();
    connect(document, &TInnoScript::OnContentsChange, this, &TScriptSession::DocumentChanged);
    connect(document, &TInnoScript::OnEditBegin, this, [this] { FInBatch = true; });
    connect(document, &TInnoScript::OnEditEnd, this, &TScriptSession::BatchEnds);
    // A loaded text is read whole, once.
    connect(document, &TInnoScript::OnReloadBegin, this, [this] { FReloading = true; });
    connect(document, &TInnoScript::OnReloadEnd, this, [this] {
        FReloading = false;
        FBatch = {};
        FCodeView.Load(*FDocument);
        Q_EMIT CodeViewReloaded();
    });
    FCodeView.Load(*FDocument);
}

TScriptSession::~TScriptSession()
{
    // The views of the includes go before the includes.
    CloseAllIncludes();
}

// ---------------------------------------------------------------------------------------------
// The [Code] view

void TScriptSession::DocumentChanged(int first, int removed, int added)
{
    if (FReloading)
        return;
    if (FWritingCode) {
        // The [Code] editor's own edit: it shows the lines already.
        FCodeReloaded = FCodeView.FollowChange(FDocument->Script(), first, removed, added).reloaded || FCodeReloaded;
        return;
    }
    if (FInBatch) {
        // Followed once, when the batch ends: an edit over thousands of entries reads the view once.
        FBatch.Add(first, removed, added);
        return;
    }
    const TCodeSectionView::TChange change = FCodeView.FollowChange(FDocument->Script(), first, removed, added);
    if (!change.IsEmpty())
        Q_EMIT CodeViewChanged(change);
}

void TScriptSession::BatchEnds()
{
    FInBatch = false;
    const TChangedLines lines = std::exchange(FBatch, {});
    if (lines.IsEmpty())
        return;
    const TCodeSectionView::TChange change =
        FCodeView.FollowChange(FDocument->Script(), lines.first, lines.Removed(), lines.Added());
    if (!change.IsEmpty())
        Q_EMIT CodeViewChanged(change);
}

bool TScriptSession::WriteCode(int first, int removed, const QStringList& lines)
{
    QScopedValueRollback writing(FWritingCode, true);
    FCodeReloaded = false;
    FCodeView.Write(*FDocument, first, removed, lines);
    return FCodeReloaded;
}

const TScriptSession::TCodeRoutineNames& TScriptSession::CodeRoutineNames() const
{
    // Lines the view has not changed since are the same list, found equal at once.
    TCodeRoutineNames& names = FCodeRoutineNames;
    if (!names.read || names.readFrom != FCodeView.Lines()) {
        names.readFrom = FCodeView.Lines();
        names.checkFunctions = NamesOf(ScanCheckFunctions(names.readFrom));
        names.procedures = NamesOf(ScanInstallProcedures(names.readFrom));
        names.read = true;
    }
    return names;
}

QStringList TScriptSession::CheckFunctions() const
{
    return CodeRoutineNames().checkFunctions;
}

QStringList TScriptSession::CodeProcedures() const
{
    return CodeRoutineNames().procedures;
}

// ---------------------------------------------------------------------------------------------
// Includes

int TScriptSession::IndexOfInclude(const QString& file) const
{
    for (size_t i = 0; i < FIncludes.size(); ++i)
        if (FIncludes[i]->Filename() == file)
            return int(i);
    return -1;
}

TIncludeDocument* TScriptSession::OpenInclude(const QString& file)
{
    if (!QFileInfo(file).isFile()) {
        FQuestions.Inform(QStringLiteral("Unable to open #includes file...\r\n\r\n") + file);
        return nullptr;
    }
    // An include open already keeps its text and its modified state.
    if (const int index = IndexOfInclude(file); index >= 0)
        return Include(index);
    auto include = std::make_unique<TIncludeDocument>();
    include->Load(file);
    FIncludes.push_back(std::move(include));
    TIncludeDocument* opened = FIncludes.back().get();
    Q_EMIT IncludeOpened(opened);
    if (!opened->LoadProblem().isEmpty())
        FQuestions.Inform(opened->LoadProblem());
    return opened;
}

bool TScriptSession::CloseInclude(int index)
{
    TIncludeDocument* include = Include(index);
    if (include->Changed()) {
        switch (FQuestions.SaveIncludeChanges(include->Filename())) {
        case TSessionQuestions::TAnswer::Cancel:
            return false;
        case TSessionQuestions::TAnswer::Yes:
            SaveInclude(*include);
            break;
        case TSessionQuestions::TAnswer::No:
            break;
        }
    }
    Q_EMIT IncludeClosing(include);
    FIncludes.erase(FIncludes.begin() + index);
    Q_EMIT StateChanged();
    return true;
}

void TScriptSession::CloseAllIncludes()
{
    while (!FIncludes.empty()) {
        Q_EMIT IncludeClosing(FIncludes.back().get());
        FIncludes.pop_back();
    }
}

void TScriptSession::SaveInclude(TIncludeDocument& include)
{
    FQuestions.AgreeEncoding(include.Document(), include.Filename());
    include.Save();
    Q_EMIT IncludeSaved(&include);
    Q_EMIT StateChanged();
}

// ---------------------------------------------------------------------------------------------
// The modified state and the script's files

bool TScriptSession::Modified() const
{
    if (FDocument->Changed())
        return true;
    for (const auto& include : FIncludes)
        if (include->Changed())
            return true;
    return false;
}

QString TScriptSession::DisplayName() const
{
    return FDocument->Filename().isEmpty() ? QStringLiteral("untitled.iss") : QFileInfo(FDocument->Filename()).fileName();
}

void TScriptSession::Open(const QString& path)
{
    // A path that is gone (a stale recent file) opens nothing; a device, a pipe or a folder is
    // refused by the document with the reason.
    if (!QFileInfo::exists(path))
        return;
    FDocument->LoadFromFile(path);
    // The include files of the previous script are not this one's (the caller asked to save them).
    CloseAllIncludes();
    const bool imported = ImportLegacySettings(*FDocument);
    CheckScriptFile();
    Q_EMIT FileUsed(path);
    Q_EMIT Opened();
    // Bytes that did not decode cleanly were kept as far as their encoding allows; said before
    // the user edits, since saving may repair them.
    if (!FDocument->LoadProblem().isEmpty())
        FQuestions.Inform(FDocument->LoadProblem());
    if (imported)
        FQuestions.Inform(QStringLiteral("Imported [_Corvane] settings into the [Corvane_Settings] script section"));
}

void TScriptSession::New()
{
    FDocument->New();
    CloseAllIncludes();
    CheckScriptFile();
    Q_EMIT Opened();
}

bool TScriptSession::QuerySaveChanges()
{
    QStringList names;
    if (FDocument->Changed())
        names.append(QFileInfo(FDocument->Filename()).fileName());
    for (const auto& include : FIncludes)
        if (include->Changed())
            names.append(QFileInfo(include->Filename()).fileName());
    if (names.isEmpty())
        return true;
    switch (FQuestions.SaveChanges(names)) {
    case TSessionQuestions::TAnswer::No:
        return true;
    case TSessionQuestions::TAnswer::Yes:
        break;
    case TSessionQuestions::TAnswer::Cancel:
        return false;
    }
    if (!FDocument->Filename().isEmpty()) {
        WriteScript(FDocument->Filename());
    } else if (FDocument->Changed()) {
        const QString chosen = FQuestions.ScriptFileName(QString());
        if (chosen.isEmpty())
            return false;
        WriteScript(WithIssExtension(chosen));
    }
    // Every changed include too, also beside a script that had no name yet: none is lost.
    for (const auto& include : FIncludes)
        if (include->Changed())
            SaveInclude(*include);
    return true;
}

bool TScriptSession::Save()
{
    // A script deleted by another program is written back to its name; a name that something
    // else took (a folder) needs another one.
    const QString file = FDocument->Filename();
    if (file.isEmpty() || (QFileInfo::exists(file) && !QFileInfo(file).isFile()))
        return SaveAs();
    WriteScript(file);
    for (const auto& include : FIncludes)
        if (include->Changed())
            SaveInclude(*include);
    Q_EMIT FileUsed(file);
    return true;
}

bool TScriptSession::SaveAs()
{
    const QString folder = FDocument->Filename().isEmpty() ? QString() : QFileInfo(FDocument->Filename()).absolutePath();
    QString chosen = FQuestions.ScriptFileName(folder);
    if (chosen.isEmpty())
        return false;
    chosen = WithIssExtension(chosen);
    if (QFileInfo::exists(chosen) && !FQuestions.Overwrite(chosen))
        return false;
    WriteScript(chosen);
    Q_EMIT FileUsed(chosen);
    return true;
}

void TScriptSession::WriteScript(const QString& fileName)
{
    FQuestions.AgreeEncoding(*FDocument, fileName);
    FDocument->SaveToFile(fileName);
    CheckScriptFile();
    Q_EMIT Saved();
    Q_EMIT StateChanged();
}

void TScriptSession::SavePointReached()
{
    // An editor undid back to the text last loaded or saved. Each editor's history holds the
    // other's edits as edits of its own, so the document itself tells whether it is that text.
    if (FDocument->InEdit()) {
        // The edit that brought it back is still open (the [Code] editor's action): it would
        // mark the script changed after this.
        QMetaObject::invokeMethod(this, [this] { SavePointReached(); }, Qt::QueuedConnection);
        return;
    }
    if (ScriptFileDeleted() || !FDocument->IsSavedText())
        return;
    FDocument->SetChanged(false);
    Q_EMIT StateChanged();
}

// ---------------------------------------------------------------------------------------------
// The file watch

void TScriptSession::CheckScriptFile()
{
    FCheckedFilename = FDocument->Filename();
    FScriptFileExists = QFileInfo::exists(FCheckedFilename);
}

bool TScriptSession::ScriptFileExists() const
{
    return FCheckedFilename == FDocument->Filename() ? FScriptFileExists : QFileInfo::exists(FDocument->Filename());
}

bool TScriptSession::ScriptFileDeleted() const
{
    return !FDocument->Filename().isEmpty() && FCheckedFilename == FDocument->Filename() && !FScriptFileExists;
}

void TScriptSession::CheckFilesChangedOnDisk()
{
    // The questions themselves may make the application inactive and active again.
    if (FCheckingFiles)
        return;
    QScopedValueRollback checking(FCheckingFiles, true);
    CheckScriptFile();
    // A script another program deleted lives on in the editor alone.
    if (ScriptFileDeleted())
        FDocument->SetChanged(true);
    // Answering No keeps the recorded times, so the next check asks again.
    const QString file = FDocument->Filename();
    if (QFileInfo(file).isFile() && FDocument->ModifiedSinceLoad()
        && FQuestions.Reload(QFileInfo(file).fileName(), FDocument->Changed())) {
        FDocument->LoadFromFile(file);
        Q_EMIT Reloaded();
        if (!FDocument->LoadProblem().isEmpty())
            FQuestions.Inform(FDocument->LoadProblem());
    }
    for (const auto& include : FIncludes) {
        if (include->ModifiedExternally() && FQuestions.Reload(include->Filename(), include->Changed())) {
            include->Reload();
            if (!include->LoadProblem().isEmpty())
                FQuestions.Inform(include->LoadProblem());
        }
    }
    Q_EMIT StateChanged();
}
