#include "mainwindow/MainWindow.h"

#include "preferences/InnoPreferences.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QStyle>
#include "widgets/Scintilla.h"

TNavEntry* TfrmMain::NavigationEntry(TPageId page) const
{
    return FBevelButtons.value(int(page));
}

TSectionListView* TfrmMain::PageList(TPageId page) const
{
    return FLists.value(int(page));
}

TSectionListView* TfrmMain::ActivePageList() const
{
    return PageList(FActivePage);
}

void TfrmMain::SelectNavigationEntry(TNavEntry* entry)
{
    if (!entry)
        return;
    pnlNavBar->Select(entry);
    TPageId page;
    if (!PageOfTag(entry->Tag(), page))
        return;
    ShowPage(page);
}

void TfrmMain::ShowPage(TPageId page)
{
    FActivePage = page;
    PageControl->setCurrentIndex(int(page));
    if (page == TPageId::pageScript)
        PostFocusEditor(ActiveSynEdit());
    if (page == TPageId::pageCode) {
        PostFocusEditor(SynEditPascal);
        FRebuildFunctions = true;
    }
    RefreshPage(page);
    UpdateUndoRedoStates();
}

void TfrmMain::RefreshPage(TPageId page)
{
    UpdateCaption();
    if (page == TPageId::pageScript || page == TPageId::pageCode)
        UpdateUndoRedoStates(); // the editors follow the document by themselves
    else
        FillListPage(page);
    PostCommandStates();
    QMetaObject::invokeMethod(this, [this] { RebuildPageMenus(); }, Qt::QueuedConnection);

    // Leave the script editor's caret where the list starts, for when the user switches to it.
    TSectionListView* list = PageList(FActivePage);
    if (!list || list->Rows()->rowCount() == 0)
        return;
    int row = 0;
    if (FActivePage == TPageId::pageFiles && list->Rows()->FirstRowOfKind(TRowKind::File) >= 0)
        row = list->Rows()->FirstRowOfKind(TRowKind::File);
    // The 0-based index taken as a 1-based number: the line above the entry, usually its header.
    const int line = std::max(0, FScript->LineFromScriptObj(list->Rows()->EntryAt(row)) - 1);
    PlaceScriptCaret(line, line - 3);
}

void TfrmMain::FillListPage(TPageId page)
{
    TSectionListView* list = PageList(page);
    const int focused = list->FocusedRow();
    const QList<int> selected = list->SelectedRows();
    const int countBefore = list->Rows()->rowCount();
    list->Rows()->ClearRows();
    const QList<TRowSource> sources = RowSources(page, *FScript);
    for (const TRowSource& source : sources)
        source.list->Refresh();
    if (page == TPageId::pageFiles)
        FIconIndexes.Clear();
    list->Rows()->SetSources(sources);
    // The rows shown as selected stay what the commands act on: the same rows when the page
    // kept its length (an edit, coming back to the page), else the focused row's place.
    const int count = list->Rows()->rowCount();
    const int current = count == 0 || focused < 0 ? -1 : std::min(focused, count - 1);
    if (count == countBefore)
        list->SetSelectedRows(selected, current);
    else
        list->SetSelectedRows(current < 0 ? QList<int>{} : QList<int>{current}, current);
    UpdateCommandStates();
}

QIcon TfrmMain::RowIcon(int kind, const TInnoSectionListItem& entry)
{
    const auto rowKind = TRowKind(kind);
    if (rowKind == TRowKind::Dir)
        return FIconIndexes.Picture(0);
    if (rowKind == TRowKind::File)
        return FIconIndexes.Picture(FIconIndexes.IconIndexFor(static_cast<const TInnoScriptFile&>(entry), *FScript));
    return QApplication::style()->standardIcon(RowPicture(rowKind));
}

void TfrmMain::ApplyListFontSize()
{
    const int size = FPreferences->ListViewFontSize() > 0 ? FPreferences->ListViewFontSize() : 8;
    for (TSectionListView* list : FLists) {
        if (list)
            list->SetFontSize(size);
    }
}

void TfrmMain::SyncSelectedFlags(TSectionListView* list, const QItemSelection& selected,
                                 const QItemSelection& deselected)
{
    TSectionRowsModel* rows = list->Rows();
    const auto mark = [rows](const QItemSelection& ranges, bool state) {
        for (const QItemSelectionRange& range : ranges)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (TInnoSectionListItem* entry = rows->EntryAt(row))
                    entry->SetSelected(state);
    };
    mark(deselected, false);
    mark(selected, true);
}

void TfrmMain::ListClicked(TSectionListView* list)
{
    const QList<int> selected = list->SelectedRows();
    if (!selected.isEmpty()) {
        const int first = selected.first();
        const int line = list->Rows()->EntryAt(first)->Line();
        PlaceScriptCaret(line, line - 11);
    }
    UpdateCommandStates();
}

void TfrmMain::PlaceScriptCaret(int line, int topLine)
{
    // The script's editor, also while an include's tab is selected: a list page leaves the tab.
    SynEditInno->setCursorPosition(line, 0);
    SynEditInno->setFirstVisibleLine(std::max(0, topLine));
}

void TfrmMain::FindInScript()
{
    TSectionListView* list = ActivePageList();
    if (!list)
        return;
    // The focused row when it is selected, else the first selected one.
    const QList<int> selected = list->SelectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.contains(list->FocusedRow()) ? list->FocusedRow() : selected.first();
    const int line = list->Rows()->EntryAt(row)->Line();
    SelectNavigationEntry(FBevelButtons.first());
    ShowDocumentTab();
    PlaceScriptCaret(line, line - 11);
}
