#include "mainwindow/EntryCommands.h"

#include "mainwindow/ImportCommands.h"
#include "editors/InnoBaseForm.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <algorithm>

namespace {

TFormContext contextOf(TfrmMain& window)
{
    return {.script = window.SelectedScript(), .preferences = window.SelectedPreferences(), .requests = &window};
}

// Enter in a list edits the selected entries, as a double click does.
class TEnterEdits final : public QObject {
public:
    TEnterEdits(QObject* parent, QAction* edit)
        : QObject(parent)
        , FEdit(edit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                // A held key that just closed a dialog does not open the next one.
                if (FEdit->isEnabled() && !key->isAutoRepeat())
                    FEdit->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* FEdit;
};

} // namespace

QString JoinSpanningLines(const QString& text)
{
    QStringList joined;
    bool continues = false;
    for (const QString& line : TScriptLines::splitText(text)) {
        if (continues) {
            joined.last().chop(1); // the spanning mark
            joined.last() += line;
        } else {
            joined.append(line);
        }
        continues = IsSpanningLine(line);
    }
    return joined.join(QLatin1String("\r\n"));
}

TEntryCommands::TEntryCommands(TfrmMain& window, QPoint& doubleClickPoint)
    : QObject(&window)
    , FWindow(window)
    , FDoubleClickPoint(doubleClickPoint)
{
}

TEntryList TEntryCommands::SelectedEntries(TSectionListView* list)
{
    QItemSelectionModel* selection = list->selectionModel();
    if (FDoubleClickPoint != QPoint(-1, -1)) {
        const QModelIndex pressed = list->indexAt(QPoint(10, FDoubleClickPoint.y()));
        if (pressed.isValid())
            selection->select(pressed, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        FDoubleClickPoint = QPoint(-1, -1);
    }
    QList<int> rows;
    for (const QModelIndex& index : selection->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    TEntryList entries;
    for (int row : rows)
        if (TInnoSectionListItem* entry = list->Rows()->EntryAt(row))
            entries.append(entry);
    return entries;
}

const TPageSection* TEntryCommands::SectionOfRow(TPageId page, TSectionListView* list, int row) const
{
    const TRowKind kind = list->Rows()->KindAt(row);
    for (const TPageSection& section : PageDescription(page).sections)
        if (section.kind == kind)
            return &section;
    return nullptr;
}

void TEntryCommands::NewEntry(TPageId page, const TPageSection& section)
{
    if (!section.dialog)
        return;
    TInnoScript& script = *FWindow.SelectedScript();
    std::unique_ptr<TInnoSectionListItem> created;
    if (!section.dialog(contextOf(FWindow), {}, created, &FWindow) || !created)
        return;
    if (auto* file = dynamic_cast<TInnoScriptFile*>(created.get());
        file && !script.Filename().isEmpty() && QFileInfo::exists(script.Filename())) {
        const bool relative = FWindow.Actions()->actUseRelativePaths->isChecked();
        file->ConvertFilePath(!relative, QFileInfo(script.Filename()).absolutePath());
    }
    script.AddItem(created.get());
    FWindow.RefreshPage(page);
}

void TEntryCommands::EditEntries(TPageId page)
{
    TSectionListView* list = FWindow.PageList(page);
    const TPageDescription& description = PageDescription(page);
    if (!list)
        return;
    const TEntryList entries = SelectedEntries(list);
    if (entries.isEmpty()) {
        // Edit without a selection makes a new entry (of the page's first kind of new entry).
        for (const TPageSection& section : description.sections)
            if (section.newCommand == description.newCommands.first())
                NewEntry(page, section);
        return;
    }
    const TPageSection* section = nullptr;
    QItemSelectionModel* selection = list->selectionModel();
    for (int row = 0; row < list->Rows()->rowCount(); ++row) {
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        const TPageSection* of = SectionOfRow(page, list, row);
        if (section && of != section) {
            TMessageBoxes::Current().Information(&FWindow, description.mixtureMessage);
            return;
        }
        section = of;
    }
    if (!section || !section->dialog)
        return;
    // A message is edited one at a time.
    const bool single = page == TPageId::pageMessages || page == TPageId::pageCustomMessages;
    std::unique_ptr<TInnoSectionListItem> created;
    if (!section->dialog(contextOf(FWindow), single ? entries.mid(0, 1) : entries, created, &FWindow))
        return;
    // The page is read again; the edited rows, still in their places, stay selected, so that the
    // next command (Delete, Edit again) acts on them rather than on nothing.
    QList<int> edited;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        edited.append(index.row());
    const int rowCount = list->Rows()->rowCount();
    FWindow.RefreshPage(page);
    if (list->Rows()->rowCount() != rowCount)
        return;
    QItemSelection reselected;
    for (int row : edited)
        reselected.select(list->model()->index(row, 0), list->model()->index(row, list->model()->columnCount() - 1));
    list->selectionModel()->select(reselected, QItemSelectionModel::Select);
    FWindow.UpdateCommandStates();
}

void TEntryCommands::DeleteSelected(bool confirm)
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list || !list->isVisible())
        return;
    // With the focus on a row that is not selected there is nothing to delete, nor to ask about.
    const TEntryList entries = SelectedEntries(list);
    if (entries.isEmpty())
        return;
    if (confirm
        && TMessageBoxes::Current().Question(&FWindow, QStringLiteral("Delete the selected list items...\n\nAre you sure?"),
                                             TMessageBoxes::YesNo)
            != TMessageBoxes::Yes)
        return;
    FWindow.SelectedScript()->DeleteItems(entries);
    FWindow.RefreshPage(FWindow.ActivePage());
}

void TEntryCommands::CopySelected()
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list)
        return;
    const TInnoScript& script = *FWindow.SelectedScript();
    const TScriptLines& lines = script.Script();
    QString text;
    for (const TInnoSectionListItem* entry : SelectedEntries(list)) {
        // The entry's lines as they stand, a continued entry with all of its lines.
        const int first = script.LineFromScriptObj(entry);
        if (first < 0) {
            text += entry->AsText() + QLatin1String("\r\n");
            continue;
        }
        const int count = lines.runLength(first);
        for (int i = first; i < first + count; ++i) {
            const TLineBreak brk = lines.lineBreakAt(i);
            text += lines.at(i) + LineBreakText(brk == TLineBreak::None ? TLineBreak::CrLf : brk);
        }
    }
    QApplication::clipboard()->setText(text);
}

void TEntryCommands::CutSelected()
{
    CopySelected();
    DeleteSelected(false);
}

void TEntryCommands::Paste()
{
    if (!FWindow.ActivePageList())
        return;
    const TPageDescription& description = PageDescription(FWindow.ActivePage());
    FWindow.SelectedScript()->PasteFromClipboard(description.pasteKey,
                                                 JoinSpanningLines(QApplication::clipboard()->text()));
    FWindow.RefreshPage(FWindow.ActivePage());
}

void TEntryCommands::Move(int step)
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list)
        return;
    const TPageId page = FWindow.ActivePage();
    TSectionRowsModel* rows = list->Rows();
    QItemSelectionModel* selection = list->selectionModel();
    const int count = rows->rowCount();
    if (count == 0)
        return;
    std::vector<bool> selected(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        selected[size_t(row)] = selection->isRowSelected(row, QModelIndex());

    // Each selected row changes places with its neighbour, in the text and in its section's
    // order; the selection stays with the positions and then moves one row along. Rows of two
    // sections (a [Dirs] and a [Files] entry) never change places.
    TInnoScript& script = *FWindow.SelectedScript();
    script.BeginEdit();
    const auto exchange = [&](int row, int neighbour) {
        const TPageSection* section = SectionOfRow(page, list, row);
        if (section != SectionOfRow(page, list, neighbour))
            return;
        TInnoSectionListItem* entry = rows->EntryAt(row);
        script.SwapItems(entry, rows->EntryAt(neighbour));
        TInnoSectionList& sectionList = section->list(script);
        if (step < 0)
            sectionList.MoveItemUp(entry);
        else
            sectionList.MoveItemDown(entry);
    };
    if (step < 0) {
        for (int p = 1; p < count; ++p)
            if (selected[size_t(p)])
                exchange(p, p - 1);
        std::rotate(selected.begin(), selected.begin() + 1, selected.end());
        selected.back() = false;
    } else {
        for (int p = count - 2; p >= 0; --p)
            if (selected[size_t(p)])
                exchange(p, p + 1);
        std::rotate(selected.rbegin(), selected.rbegin() + 1, selected.rend());
        selected.front() = false;
    }
    script.EndEdit();

    Q_EMIT rows->dataChanged(rows->index(0, 0), rows->index(count - 1, rows->columnCount() - 1));
    QItemSelection shown;
    for (int row = 0; row < count; ++row) {
        if (selected[size_t(row)])
            shown.select(rows->index(row, 0), rows->index(row, rows->columnCount() - 1));
        rows->EntryAt(row)->SetSelected(selected[size_t(row)]);
    }
    selection->select(shown, QItemSelectionModel::ClearAndSelect);
    const int focused = list->FocusedRow();
    if (focused >= 0)
        list->SetFocusedRow(std::clamp(focused + step, 0, count - 1));
    FWindow.UpdateCommandStates();
}

// ---------------------------------------------------------------------------------------------

void TfrmMain::ConnectEntryCommands()
{
    auto* commands = new TEntryCommands(*this, FDoubleClickPoint);
    TMainActions& a = *FActions;
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
    };
    for (const TPageDescription& page : PageDescriptions()) {
        if (!page.IsListPage())
            continue;
        const TPageId id = page.id;
        bool everySection = true;
        for (const TPageSection& section : page.sections) {
            everySection = everySection && section.dialog;
            if (!section.newCommand || !section.dialog)
                continue;
            on(a.*section.newCommand, [commands, id, &section] { commands->NewEntry(id, section); });
            a.Landed.insert(a.*section.newCommand);
            (a.*section.newCommand)->setEnabled(true); // no rule: enabled once it exists
        }
        on(a.*page.editCommand, [commands, id] { commands->EditEntries(id); });
        if (everySection)
            a.Landed.insert(a.*page.editCommand);
        if (TSectionListView* list = PageList(id))
            list->installEventFilter(new TEnterEdits(list, a.*page.editCommand));
    }
    // The clipboard commands act on the editor when there is one (see ConnectCommands).
    on(a.actDeleteItem, [commands] { commands->DeleteSelected(true); });
    on(a.actCut, [this, commands] {
        if (!ActiveSynEdit())
            commands->CutSelected();
    });
    on(a.actCopy, [this, commands] {
        if (!ActiveSynEdit())
            commands->CopySelected();
    });
    on(a.actPaste, [this, commands] {
        if (!ActiveSynEdit())
            commands->Paste();
    });
    on(a.actMoveUp, [commands] { commands->MoveUp(); });
    on(a.actMoveDown, [commands] { commands->MoveDown(); });
    a.Landed << a.actDeleteItem << a.actMoveUp << a.actMoveDown;

    auto* imports = new TImportCommands(*this);
    on(a.actImportIniFromFile, [imports] { imports->ImportIniFile(); });
    on(a.actAddMultipleFiles, [imports] { imports->InsertFiles(); });
    for (QAction* action : {a.actImportIniFromFile, a.actAddMultipleFiles}) {
        a.Landed.insert(action);
        action->setEnabled(true);
    }
}
