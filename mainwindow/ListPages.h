#pragma once

#include "mainwindow/PageTable.h"
#include "widgets/FileIcons.h"

#include <QList>
#include <QObject>

#include <functional>

class ICommandWindow;
class QItemSelection;
class QMenu;
class QsciScintilla;
class TInnoSectionListItem;
class TSectionListView;

// The list pages: one list per section page, its rows read from the document's section lists,
// the selection the commands act on, and the script editor's caret following the row clicked.
class TListPages final : public QObject {
    Q_OBJECT
public:
    // rowMenu: the right-click menu of the rows. showScriptTab: selects the script's own file tab.
    TListPages(ICommandWindow& window, QMenu* rowMenu, std::function<void()> showScriptTab);
    // Where a clicked row puts the caret.
    void SetScriptEditor(QsciScintilla* editor) { FScriptEditor = editor; }

    // Makes the page's list (nullptr for the text pages); the window places it.
    TSectionListView* MakeList(TPageId page);
    TSectionListView* List(TPageId page) const { return FLists.value(int(page)); }
    const QList<TSectionListView*>& Lists() const { return FLists; }

    // Shows the rows the document holds now. Only the sections a change touched are read again;
    // the rows shown as selected stay what the commands act on, and the rows in view stay there.
    void Fill(TPageId page);
    // Leaves the script editor's caret where the page's list starts, for when the user switches
    // to the script.
    void PlaceCaretAtList(TPageId page);
    // The focused row's entry in the script editor, shown on the script page.
    void FindInScript(TPageId page);
    // The font size of the preferences; 8 when they set none.
    void ApplyFontSize(int preferred);
    // Lists refer to the document's entries: emptied before the document goes.
    void ClearRows();

private:
    QIcon RowIcon(int kind, const TInnoSectionListItem& entry);
    // Each entry's Selected flag follows its row's selection.
    void SyncSelectedFlags(TSectionListView* list, const QItemSelection& selected, const QItemSelection& deselected);
    void Clicked(TSectionListView* list);
    void PlaceScriptCaret(int line, int topLine);

    ICommandWindow& FWindow;
    QsciScintilla* FScriptEditor = nullptr;
    QMenu* FRowMenu;
    std::function<void()> FShowScriptTab;
    QList<TSectionListView*> FLists; // by page, nullptr for the text pages
    TFileImages FIconIndexes;
};
