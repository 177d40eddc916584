#pragma once

#include "editors/FindInFilesDialog.h"

#include <QObject>

class ICommandWindow;
class QDockWidget;
class TFileTabs;
class TSearchResultsPane;

// Find in Files and Replace in Files: the dialog, the search over the script and its #include
// files (or a folder), the results in the search results pane; for Replace, the preview, then the
// checked replacements written into the open documents, one undo step per file. A file not open
// is opened in its tab first, so that every change can be undone and is written only by a save.
class TFindInFilesCommands final : public QObject {
    Q_OBJECT
public:
    TFindInFilesCommands(ICommandWindow& window, TFileTabs& tabs, TSearchResultsPane& pane, QDockWidget& dock);

    void FindInFiles(bool replace);

private:
    QList<TFileMatches> Search() const;
    void ShowPane(const QString& title, const QList<TFileMatches>& results);
    void Replace(const TTextSearch& search, const QList<TFileMatches>& found);

    ICommandWindow& FWindow;
    TFileTabs& FTabs;
    TSearchResultsPane& FPane;
    QDockWidget& FDock;
    TFindInFilesRequest FRequest; // what the dialog asked last, kept for the next time
};
