#include "mainwindow/FindInFilesCommands.h"

#include "editors/MessageBoxes.h"
#include "editors/ReplacePreviewDialog.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/SearchResultsPane.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/SearchScope.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QDockWidget>
#include <QFileInfo>

namespace {

QString Counted(qsizetype count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

int MatchCount(const QList<TFileMatches>& results)
{
    int count = 0;
    for (const TFileMatches& file : results)
        count += int(file.matches.size());
    return count;
}

} // namespace

TFindInFilesCommands::TFindInFilesCommands(ICommandWindow& window, TFileTabs& tabs, TSearchResultsPane& pane,
                                           QDockWidget& dock)
    : QObject(window.Widget())
    , FWindow(window)
    , FTabs(tabs)
    , FPane(pane)
    , FDock(dock)
{
    TMainActions& a = *window.Actions();
    OnCommand(a.actFindInFiles, this, window.Widget(), [this] { FindInFiles(false); });
    OnCommand(a.actReplaceInFiles, this, window.Widget(), [this] { FindInFiles(true); });
    for (QAction* action : {a.actFindInFiles, a.actReplaceInFiles}) {
        a.Landed.insert(action);
        action->setEnabled(true);
    }
}

void TFindInFilesCommands::FindInFiles(bool replace)
{
    // The text selected within one line is what the user wants to find.
    if (QsciScintilla* editor = FWindow.ActiveSynEdit()) {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        if (editor->hasSelectedText() && lineFrom == lineTo)
            FRequest.options.pattern = editor->selectedText();
    }
    if (FRequest.folder.isEmpty())
        FRequest.folder = FWindow.Session().Document().ScriptFolder();
    TFindInFilesDialog dialog(FRequest, replace, FWindow.Widget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    FRequest = dialog.Request();
    const TTextSearch search(FRequest.options);
    const QList<TFileMatches> found = Search();
    if (replace) {
        Replace(search, found);
        return;
    }
    const int count = MatchCount(found);
    int files = 0;
    int unsearched = 0;
    for (const TFileMatches& file : found) {
        files += file.matches.isEmpty() ? 0 : 1;
        unsearched += file.problem.isEmpty() ? 0 : 1;
    }
    QString title = count == 0 ? QStringLiteral("No matches of \"%1\"").arg(FRequest.options.pattern)
                               : QStringLiteral("%1 of \"%2\" in %3")
                                     .arg(Counted(count, "match", "matches"), FRequest.options.pattern,
                                          Counted(files, "file", "files"));
    // What was not searched is said where the count is read.
    if (unsearched > 0)
        title += QStringLiteral("; %1 not searched (see below)").arg(Counted(unsearched, "file", "files"));
    ShowPane(title, found);
}

QList<TFileMatches> TFindInFilesCommands::Search() const
{
    const TScriptSession& session = FWindow.Session();
    const QList<TSearchSource> sources =
        FRequest.inFolder ? FolderSources(session, FRequest.folder, FRequest.filePatterns, FRequest.subfolders)
                          : ScriptSources(session, FWindow.SelectedPreferences()->CompilerDir());
    return SearchSources(sources, TTextSearch(FRequest.options));
}

void TFindInFilesCommands::ShowPane(const QString& title, const QList<TFileMatches>& results)
{
    FPane.ShowResults(title, results);
    FDock.show();
    FDock.raise();
}

void TFindInFilesCommands::Replace(const TTextSearch& search, const QList<TFileMatches>& found)
{
    QList<TReplacePreviewDialog::TFile> files;
    for (const TFileMatches& file : found) {
        if (file.matches.isEmpty())
            continue;
        TReplacePreviewDialog::TFile changes{file.file, {}};
        for (const TTextMatch& match : file.matches)
            changes.replacements.append({match, search.Replacement(match.lineText, match, FRequest.replaceText)});
        files.append(changes);
    }
    if (files.isEmpty()) {
        ShowPane(QStringLiteral("No matches of \"%1\": nothing was replaced").arg(FRequest.options.pattern), found);
        return;
    }
    TReplacePreviewDialog preview(files, FWindow.Widget());
    if (preview.exec() != QDialog::Accepted)
        return;
    files = preview.Checked();

    // Every file's document first: a file that cannot be opened changes nothing anywhere.
    TScriptSession& session = FWindow.Session();
    QList<TInnoScript*> documents;
    for (const TReplacePreviewDialog::TFile& file : files) {
        if (file.file.isEmpty() || (QFileInfo(file.file) == QFileInfo(session.Document().Filename()))) {
            documents.append(&session.Document());
            continue;
        }
        TIncludeDocument* include = FTabs.OpenIncludeTab(file.file);
        if (!include)
            return; // said to the user already
        documents.append(&include->Document());
    }
    QList<TFileMatches> placed;
    int replaced = 0;
    int skipped = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const TReplaceOutcome outcome = ApplyReplacements(*documents[i], files[i].replacements);
        replaced += outcome.replaced;
        skipped += outcome.skipped;
        if (!outcome.placed.isEmpty())
            placed.append({files[i].file, outcome.placed, {}});
    }
    FTabs.UpdateMarks();
    FWindow.RefreshPage(FWindow.ActivePage());
    FWindow.UpdateCommandStates();
    QString title = QStringLiteral("Replaced %1 of \"%2\" in %3; not saved yet")
                        .arg(Counted(replaced, "match", "matches"), FRequest.options.pattern, Counted(files.size(), "file", "files"));
    if (skipped > 0)
        title += QStringLiteral("; %1 left alone: their lines changed after the search").arg(skipped);
    ShowPane(title, placed);
}
