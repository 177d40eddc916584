#include "mainwindow/ImportCommands.h"

#include "editors/AddDirectory.h"
#include "editors/FileDialogs.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CommandWindow.h"
#include "editors/InnoMainWindow.h"
#include "model/ScriptSession.h"
#include "mainwindow/SectionListView.h"
#include "model/CompilerRules.h"
#include "model/EntryBatch.h"
#include "model/FolderImport.h"
#include "model/InnoScript.h"
#include "model/ParameterName.h"
#include "model/RegistryImport.h"
#include "model/ScriptPaths.h"
#include "platform/WindowsPaths.h"
#include "widgets/Scintilla.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QAbstractScrollArea>
#include <QAction>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

QStringList localPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

bool isRegFile(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("reg");
}

// At most this many problems are listed; the message says how many more there were.
constexpr int kShownProblems = 10;

} // namespace

TImportCommands::TImportCommands(ICommandWindow& window, QWidget* scriptEditor)
    : QObject(window.Widget())
    , FWindow(window)
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    connect(a.actImportIniFromFile, &QAction::triggered, this, [this, parent] { RunGuarded(parent, [this] { ImportIniFile(); }); });
    connect(a.actAddMultipleFiles, &QAction::triggered, this, [this, parent] { RunGuarded(parent, [this] { InsertFiles(); }); });
    for (QAction* action : {a.actImportIniFromFile, a.actAddMultipleFiles}) {
        a.Landed.insert(action);
        action->setEnabled(true);
    }

    TSectionListView* files = window.PageList(TPageId::pageFiles);
    TSectionListView* registry = window.PageList(TPageId::pageRegistry);
    FFilesTarget = files->viewport();
    FRegistryTarget = registry->viewport();
    FEditorTarget = static_cast<QAbstractScrollArea*>(scriptEditor)->viewport();
    for (QWidget* target : {files->viewport(), registry->viewport()}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    static_cast<QAbstractScrollArea*>(scriptEditor)->viewport()->installEventFilter(this);
}

bool TImportCommands::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = localPaths(drop->mimeData());
    // The script editor takes only registry files this way; other drops stay its own.
    const bool wanted = watched == FEditorTarget ? std::any_of(paths.begin(), paths.end(), isRegFile) : !paths.isEmpty();
    if (!wanted)
        return watched == FEditorTarget ? QObject::eventFilter(watched, event) : false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        // The drop returns to the file manager first; dialogs and messages come after.
        QMetaObject::invokeMethod(this, [this, watched, paths] {
            RunGuarded(FWindow.Widget(), [&] {
                if (watched == FFilesTarget)
                    DropFiles(paths);
                else
                    DropRegistryFiles(paths);
            });
        }, Qt::QueuedConnection);
    }
    return true;
}

QString TImportCommands::SourceOf(const QString& hostPath) const
{
    return PathForScript(FWindow.Session().Document(), hostPath);
}

void TImportCommands::Finish(const QStringList& problems)
{
    FWindow.RefreshPage(FWindow.ActivePage());
    if (problems.isEmpty())
        return;
    QStringList shown = problems.mid(0, kShownProblems);
    if (problems.size() > kShownProblems)
        shown.append(QStringLiteral("... and %1 more.").arg(problems.size() - kShownProblems));
    TMessageBoxes::Current().Error(FWindow.Widget(), QStringLiteral("Some of it could not be added:\n\n") + shown.join(QLatin1Char('\n')));
}

void TImportCommands::DropFiles(const QStringList& paths)
{
    QStringList problems;
    {
        TEntryBatch batch(FWindow.Session().Document());
        for (const QString& path : paths) {
            if (LeftOut(path, problems))
                continue;
            if (QFileInfo(path).isDir()) {
                AddDirectory(path, batch, problems);
                continue;
            }
            TInnoScriptFile file;
            file.SetSource(SourceOf(path));
            file.SetDestDir(QStringLiteral("{app}"));
            batch.Add(file);
        }
        batch.Flush();
    }
    Finish(problems);
}

void TImportCommands::AddDirectory(const QString& folder, TEntryBatch& batch, QStringList& problems)
{
    TAddDirectoryOptions options;
    if (!ExecuteAddDirectory({&FWindow.Session().Document(), FWindow.SelectedPreferences(), FWindow.Requests()}, options,
                             FWindow.Widget()))
        return;
    const TFolderImport import = ImportFolder(folder, options, [this](const QString& path) { return SourceOf(path); });
    for (const auto& entry : import.entries)
        batch.Add(*entry);
    problems += import.problems;
}

void TImportCommands::DropRegistryFiles(const QStringList& paths)
{
    QStringList problems;
    bool any = false;
    TEntryBatch batch(FWindow.Session().Document());
    for (const QString& path : paths) {
        if (!isRegFile(path))
            continue;
        any = true;
        const TRegistryImport import = ImportRegistryFile(path);
        for (const auto& entry : import.entries)
            batch.Add(*entry);
        for (const QString& problem : import.problems)
            problems.append(import.problems.size() == 1 && import.entries.empty()
                                ? problem
                                : QFileInfo(path).fileName() + QStringLiteral(", ") + problem);
    }
    batch.Flush();
    if (any)
        Finish(problems);
}

void TImportCommands::ImportIniFile()
{
    const QString file = TFileDialogs::Current().OpenFileName(FWindow.Widget(), QStringLiteral("Import Configuration File"), QString(),
                                                              QStringLiteral("Configuration Files (*.ini);;All Files (*)"));
    if (file.isEmpty())
        return;
    QList<TInnoScriptIniEntry*> entries;
    QStringList problems;
    TInnoScriptIniEntries::Import(file, entries, &problems);
    std::vector<std::unique_ptr<TInnoScriptIniEntry>> owned(entries.begin(), entries.end());
    if (owned.empty() && !problems.isEmpty()) {
        Finish(problems);
        return;
    }
    if (owned.empty()) {
        TMessageBoxes::Current().Information(FWindow.Widget(), QStringLiteral("%1 holds no keys in sections: nothing was added.")
                                                           .arg(QDir::toNativeSeparators(file)));
        return;
    }
    // The file the entries write on the user's machine, under the installation folder; the
    // entries can then be edited together in the INI dialog.
    const QString filename = QStringLiteral("{app}\\") + compiler_rules::LiteralInConstants(QFileInfo(file).fileName());
    TEntryBatch batch(FWindow.Session().Document());
    for (const auto& entry : owned) {
        entry->SetFilename(filename);
        batch.Add(*entry);
    }
    batch.Flush();
    Finish(problems);
}

void TImportCommands::InsertFiles()
{
    const QStringList files = TFileDialogs::Current().OpenFileNames(
        FWindow.Widget(), QStringLiteral("Insert Files"), FWindow.Session().Document().ScriptFolder(), QStringLiteral("All Files (*)"));
    if (files.isEmpty())
        return;
    QStringList problems;
    TEntryBatch batch(FWindow.Session().Document());
    for (const QString& path : files) {
        if (LeftOut(path, problems))
            continue;
        TInnoScriptFile file;
        file.SetSource(SourceOf(path));
        file.SetDestDir(QStringLiteral("{app}"));
        batch.Add(file);
    }
    batch.Flush();
    Finish(problems);
}

bool TImportCommands::LeftOut(const QString& path, QStringList& problems)
{
    if (!HoldsLineBreak(path))
        return false;
    problems.append(LeftOutForLineBreak(QStringLiteral("%1 %2").arg(QFileInfo(path).isDir() ? QStringLiteral("The folder")
                                                                                           : QStringLiteral("The file"),
                                                                   ShownWithBreaks(QDir::toNativeSeparators(path)))));
    return true;
}
