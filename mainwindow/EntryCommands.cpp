#include "mainwindow/EntryCommands.h"

#include "mainwindow/ImportCommands.h"
#include "editors/InnoBaseForm.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CommandWindow.h"
#include "editors/InnoMainWindow.h"
#include "model/ScriptSession.h"
#include "mainwindow/PageDescriptions.h"
#include "mainwindow/SectionListView.h"
#include "model/ClipboardPaste.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

namespace {

TFormContext contextOf(ICommandWindow& window)
{
    return {.script = &window.Session().Document(), .preferences = window.SelectedPreferences(), .requests = window.Requests()};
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

TEntryCommands::TEntryCommands(ICommandWindow& window)
    : QObject(window.Widget())
    , FWindow(window)
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    const auto on = [this, parent](QAction* action, auto command) { OnCommand(action, this, parent, command); };
    for (const TPageDescription& page : PageDescriptions()) {
        if (!page.IsListPage())
            continue;
        const TPageId id = page.id;
        bool everySection = true;
        for (const TPageSection& section : page.sections) {
            everySection = everySection && section.dialog;
            if (!section.newCommand || !section.dialog)
                continue;
            on(a.*section.newCommand, [this, id, &section] { NewEntry(id, section); });
            a.Landed.insert(a.*section.newCommand);
            (a.*section.newCommand)->setEnabled(true); // no rule: enabled once it exists
        }
        on(a.*page.editCommand, [this, id] { EditEntries(id); });
        if (everySection)
            a.Landed.insert(a.*page.editCommand);
        if (TSectionListView* list = window.PageList(id))
            list->installEventFilter(new TEnterEdits(list, a.*page.editCommand));
    }
    // The clipboard commands act on the editor when there is one (see the window's commands).
    on(a.actDeleteItem, [this] { DeleteSelected(true); });
    on(a.actCut, [this] {
        if (!FWindow.ActiveSynEdit())
            CutSelected();
    });
    on(a.actCopy, [this] {
        if (!FWindow.ActiveSynEdit())
            CopySelected();
    });
    on(a.actPaste, [this] {
        if (!FWindow.ActiveSynEdit())
            Paste();
    });
    on(a.actMoveUp, [this] { MoveUp(); });
    on(a.actMoveDown, [this] { MoveDown(); });
    a.Landed << a.actDeleteItem << a.actMoveUp << a.actMoveDown;
}

TEntryList TEntryCommands::SelectedEntries(TSectionListView* list)
{
    TEntryList entries;
    for (int row : list->SelectedRows())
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
    TInnoScript& script = FWindow.Session().Document();
    std::unique_ptr<TInnoSectionListItem> created;
    if (!section.dialog(contextOf(FWindow), {}, created, FWindow.Widget()) || !created)
        return;
    // A source is written as typed: the dialog's browse button already gives the script's form.
    const int line = script.AddItem(created.get());
    FWindow.RefreshPage(page);
    // The new entry is the one row selected, so that the next command acts on it.
    if (TSectionListView* list = FWindow.PageList(page)) {
        const int row = list->Rows()->RowOfLine(line);
        list->SetSelectedRows(row < 0 ? QList<int>{} : QList<int>{row}, row);
    }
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
    for (int row : list->SelectedRows()) {
        const TPageSection* of = SectionOfRow(page, list, row);
        if (section && of != section) {
            TMessageBoxes::Current().Information(FWindow.Widget(), description.mixtureMessage);
            return;
        }
        section = of;
    }
    if (!section || !section->dialog)
        return;
    // A message is edited one at a time.
    const bool single = page == TPageId::pageMessages || page == TPageId::pageCustomMessages;
    std::unique_ptr<TInnoSectionListItem> created;
    if (!section->dialog(contextOf(FWindow), single ? entries.mid(0, 1) : entries, created, FWindow.Widget()))
        return;
    // The page is read again; the edited rows, still in their places, stay selected.
    FWindow.RefreshPage(page);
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
        && TMessageBoxes::Current().Question(FWindow.Widget(), QStringLiteral("Delete the selected list items...\n\nAre you sure?"),
                                             TMessageBoxes::YesNo)
            != TMessageBoxes::Yes)
        return;
    FWindow.Session().Document().DeleteItems(entries);
    FWindow.RefreshPage(FWindow.ActivePage());
}

void TEntryCommands::CopySelected()
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list)
        return;
    const TInnoScript& script = FWindow.Session().Document();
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

namespace {

// How many script lines the clipboard text would add as entries of the paste key.
int PastedLines(const QString& pasteKey, const QString& text)
{
    TInnoScript scratch;
    PasteFromClipboard(scratch, pasteKey, text);
    return scratch.Script().count();
}

QString PageTitle(TPageId page)
{
    return QString(PageInfo(page).pageTitle).replace(QLatin1String("&&"), QLatin1String("&"));
}

// Why a paste added nothing: the clipboard holds no text, entries of another page, or text
// that is no entry at all.
QString NothingPastedReason(TPageId page, const QString& text)
{
    const QString here = PageTitle(page);
    if (TrimText(text).isEmpty())
        return QStringLiteral("Nothing was pasted: the clipboard holds no text.");
    // Lines of one form may belong on two pages (a message on Messages or Custom Messages, a
    // run entry on Install or Uninstall Actions): name each, as the clipboard cannot tell.
    QStringList pages;
    for (const TPageDescription& other : PageDescriptions()) {
        if (!other.IsListPage() || other.id == page || other.pasteKey.isEmpty())
            continue;
        if (PastedLines(other.pasteKey, text) > 0)
            pages.append(PageTitle(other.id));
    }
    if (!pages.isEmpty()) {
        const QString last = pages.takeLast();
        const QString where = pages.isEmpty() ? last : pages.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
        return QStringLiteral("Nothing was pasted: the clipboard holds entries of the %1 page, which are not %2 "
                              "entries. Paste them on their own page.")
            .arg(where, here);
    }
    return QStringLiteral("Nothing was pasted: the clipboard holds no %1 entries (entry lines as Copy puts them "
                          "there, one per line).")
        .arg(here);
}

} // namespace

void TEntryCommands::Paste()
{
    if (!FWindow.ActivePageList())
        return;
    const TPageId page = FWindow.ActivePage();
    const TPageDescription& description = PageDescription(page);
    const QString text = JoinSpanningLines(QApplication::clipboard()->text());
    TInnoScript& script = FWindow.Session().Document();
    const int before = script.Script().count();
    PasteFromClipboard(script, description.pasteKey, text);
    const bool added = script.Script().count() != before;
    FWindow.RefreshPage(page);
    if (!added)
        TMessageBoxes::Current().Information(FWindow.Widget(), NothingPastedReason(page, text));
}

void TEntryCommands::Move(int step)
{
    TSectionListView* list = FWindow.ActivePageList();
    if (!list)
        return;
    const TPageId page = FWindow.ActivePage();
    TSectionRowsModel* rows = list->Rows();
    const int count = rows->rowCount();
    const QList<int> selectedRows = list->SelectedRows();
    if (count == 0 || selectedRows.isEmpty())
        return;
    // Whether the row holds a selected entry, as the entries move.
    std::vector<bool> selected(static_cast<size_t>(count));
    for (int row : selectedRows)
        selected[size_t(row)] = true;
    const int focused = list->FocusedRow();
    int focusedAfter = focused;

    // Each selected entry changes places with its neighbour, in the text and in its section's
    // order, and stays selected. An entry at the edge of its section (a [Dirs] entry next to a
    // [Files] entry) or of its #ifdef ... #endif block stays where it is, and so does a selected
    // entry behind it: a selected block moves as one or not at all.
    TInnoScript& script = FWindow.Session().Document();
    bool blockEdge = false;
    script.BeginEdit();
    const auto exchange = [&](int row) {
        const int neighbour = row + step;
        if (neighbour < 0 || neighbour >= count || selected[size_t(neighbour)])
            return;
        const TPageSection* section = SectionOfRow(page, list, row);
        if (section != SectionOfRow(page, list, neighbour))
            return;
        TInnoSectionListItem* entry = rows->EntryAt(row);
        if (!script.SwapItems(entry, rows->EntryAt(neighbour))) {
            blockEdge = blockEdge || script.PreprocessorLineBetween(entry, rows->EntryAt(neighbour));
            return;
        }
        TInnoSectionList& sectionList = section->list(script);
        if (step < 0)
            sectionList.MoveItemUp(entry);
        else
            sectionList.MoveItemDown(entry);
        selected[size_t(row)] = false;
        selected[size_t(neighbour)] = true;
        if (row == focused)
            focusedAfter = neighbour;
    };
    if (step < 0) {
        for (int row : selectedRows)
            exchange(row);
    } else {
        for (auto row = selectedRows.crbegin(); row != selectedRows.crend(); ++row)
            exchange(*row);
    }
    script.EndEdit();

    Q_EMIT rows->dataChanged(rows->index(0, 0), rows->index(count - 1, rows->columnCount() - 1));
    QList<int> shown;
    for (int row = 0; row < count; ++row) {
        rows->EntryAt(row)->SetSelected(selected[size_t(row)]);
        if (selected[size_t(row)])
            shown.append(row);
    }
    list->SetSelectedRows(shown, focusedAfter);
    if (blockEdge)
        if (auto* window = qobject_cast<QMainWindow*>(FWindow.Widget()))
            window->statusBar()->showMessage(QStringLiteral("Not moved across a preprocessor line: an entry stays inside its "
                                                        "#if ... #endif block, so that the installer keeps its conditions."),
                                         8000);
    FWindow.UpdateCommandStates();
}
