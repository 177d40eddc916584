#pragma once

#include "model/TextMatch.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TMatchTracker;
class TScriptSession;

// The search results pane: a title ("12 matches of "AppName" in 3 files") over the rows, grouped
// by file, each match with its line number and its line, the matched text marked. A click (or
// Enter) opens the file at the match and selects it. The rows follow the later edits of the open
// documents (see TMatchTracker); a row whose text was edited away says so. Any list of places
// fits it: Find in Files fills it, and so can a list of a name's uses.
class TSearchResultsPane final : public QWidget {
    Q_OBJECT
public:
    // open: shows the file (empty for an unnamed script) with the 0-based line's characters
    // [column, column + length) selected.
    TSearchResultsPane(TScriptSession& session, std::function<void(const QString& file, int line, int column, int length)> open,
                       QWidget* parent = nullptr);
    ~TSearchResultsPane() override;

    // Shows the rows under the title, replacing what was shown. A match without its lineText
    // gets it from the open document or the file.
    void ShowResults(const QString& title, const QList<TFileMatches>& results);
    QString Title() const;
    int MatchCount() const;
    const TMatchTracker& Tracker() const { return *FTracker; }

    // Opens the place of a match's row.
    void OpenRow(QTreeWidgetItem* item);

private:
    void Rebuild();
    // Shows the rows of the file from firstRow on as the tracker holds them.
    void UpdateFile(int fileIndex, int firstRow);

    TMatchTracker* FTracker;
    std::function<void(const QString&, int, int, int)> FOpen;
    QLabel* FTitle;
    QTreeWidget* FRows;
};
