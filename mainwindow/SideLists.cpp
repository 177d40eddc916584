#include "mainwindow/SideLists.h"

#include "editors/InnoMainWindow.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/EditorOutline.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include "widgets/CaretPosition.h"
#include "widgets/Scintilla.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kLineRole = Qt::UserRole; // the 1-based editor line an item stands for
constexpr int kSectionItemHeight = 21;
constexpr int kRoutineItemHeight = 24;

struct TListEntry {
    QString text;
    int line = 0;
};

// Makes the list show the entries. Items are reused in place, so the first visible item and the
// selected position stay, and an unchanged list costs a comparison. The style's icon is read (from
// image files) only when a new item needs it.
void FillList(QListWidget* list, const QList<TListEntry>& entries, QStyle::StandardPixmap iconKind, int itemHeight)
{
    QIcon icon;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = i < list->count() ? list->item(int(i)) : nullptr;
        if (!item) {
            if (icon.isNull())
                icon = QApplication::style()->standardIcon(iconKind);
            item = new QListWidgetItem(icon, entries[i].text);
            item->setSizeHint(QSize(0, itemHeight));
            list->addItem(item);
        } else if (item->text() != entries[i].text) {
            item->setText(entries[i].text);
        }
        if (item->data(kLineRole).toInt() != entries[i].line)
            item->setData(kLineRole, entries[i].line);
    }
    while (list->count() > entries.size())
        delete list->takeItem(list->count() - 1);
}

// Puts the caret on a 1-based line with that line five lines below the top. A column past the
// end of the line stops at its end rather than running on into the lines after it.
void PlaceCaret(QsciScintilla* editor, int line, int column)
{
    int endLine = 0;
    int endColumn = 0;
    editor->lineIndexFromPosition(int(editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1))),
                                  &endLine, &endColumn);
    editor->setCursorPosition(line - 1, std::min(column, endColumn));
    editor->setFirstVisibleLine(std::max(0, line - 1 - 5));
}

// The index of the section that holds the 0-based line: the headers up to it, less one.
int SectionIndexOf(const QList<TSectionHeader>& sections, int line)
{
    const auto after = std::upper_bound(sections.begin(), sections.end(), line + 1,
                                        [](int wanted, const TSectionHeader& header) { return wanted < header.line; });
    return int(after - sections.begin()) - 1;
}

// Selects the row; -1 selects none.
void SelectRow(QListWidget* list, int row)
{
    if (row < 0)
        list->clearSelection();
    list->setCurrentRow(row);
}

} // namespace

void TSideLists::Tick()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    RebuildSectionList();
    if (editor == FCodeEditor)
        RebuildRoutineList(FCodeEditor, FLists.codeRoutines);
    else if (editor)
        RebuildRoutineList(editor, FLists.routines);
}

bool TSideLists::Filled(QListWidget* list, QsciScintilla* editor, quint64 revision) const
{
    const auto it = FFilled.constFind(list);
    return it != FFilled.constEnd() && it->editor == editor && it->revision == revision && it->count == list->count();
}

void TSideLists::RebuildSectionList()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    // The list stands beside the script page's editors; on the [Code] page (or a list page) it
    // waits until that page is shown again.
    if (!editor || editor == FCodeEditor)
        return;
    // Between rebuilds the selection still follows the caret (Find, Goto Line, Find Error, the
    // arrow keys) into the section it stands in; an unmoved caret costs nothing.
    const int caretLine = CaretLine(editor);
    if (!FRebuildSections && caretLine == FSectionsCaretLine && editor == FSectionsEditor)
        return;
    // An edit that left the headers as they were leaves the list as it is.
    TEditorOutline* outline = TEditorOutline::Of(editor, TOutlineIndex::TMode::Script);
    const quint64 revision = outline->Revision();
    if (!Filled(FLists.sections, editor, revision)) {
        FSections = outline->Sections();
        QList<TListEntry> entries;
        entries.reserve(FSections.size());
        for (const TSectionHeader& header : std::as_const(FSections))
            entries.append({header.caption, header.line});
        FillList(FLists.sections, entries, QStyle::SP_FileDialogDetailedView, kSectionItemHeight);
        FFilled.insert(FLists.sections, {editor, revision, FLists.sections->count()});
    }
    SelectRow(FLists.sections, SectionIndexOf(FSections, caretLine));
    FSectionsCaretLine = caretLine;
    FSectionsEditor = editor;
    FRebuildSections = false;
}

void TSideLists::RebuildRoutineList(QsciScintilla* editor, QListWidget* list)
{
    if (!FRebuildFunctions)
        return;
    const auto mode = editor == FCodeEditor ? TOutlineIndex::TMode::Pascal : TOutlineIndex::TMode::Script;
    TEditorOutline* outline = TEditorOutline::Of(editor, mode);
    const quint64 revision = outline->Revision();
    FRebuildFunctions = false;
    if (Filled(list, editor, revision))
        return;
    QList<TCodeRoutine> routines = outline->Routines(true, true);
    std::stable_sort(routines.begin(), routines.end(), [](const TCodeRoutine& a, const TCodeRoutine& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QList<TListEntry> entries;
    entries.reserve(routines.size());
    for (const TCodeRoutine& routine : routines)
        entries.append({routine.name, routine.line});
    FillList(list, entries, QStyle::SP_CommandLink, kRoutineItemHeight);
    FFilled.insert(list, {editor, revision, list->count()});
}

TSideLists::TSideLists(ICommandWindow& window, QsciScintilla* codeEditor, const TLists& lists)
    : QObject(window.Widget())
    , FWindow(window)
    , FCodeEditor(codeEditor)
    , FLists(lists)
{
    ICommandWindow* const self = &window;
    QsciScintilla* const code = codeEditor;
    QListWidget* const sectionList = lists.sections;
    const auto lineOf = [](QListWidgetItem* item) { return item->data(kLineRole).toInt(); };
    const auto sectionClicked = [self, code, lineOf](QListWidgetItem* item) {
        QsciScintilla* editor = self->ActiveSynEdit();
        if (!editor || editor == code)
            return;
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        PlaceCaret(editor, lineOf(item), column);
        // After the list has finished with the click, the keys go on to the text.
        self->Requests()->PostFocusEditor(editor);
    };
    const auto scriptRoutineClicked = [self, code, sectionList, lineOf](QListWidgetItem* item) {
        QsciScintilla* editor = self->ActiveSynEdit();
        if (!editor || editor == code)
            return;
        const int line = lineOf(item);
        PlaceCaret(editor, line, 0);
        const QList<TSectionHeader> sections = TEditorOutline::Of(editor, TOutlineIndex::TMode::Script)->Sections();
        SelectRow(sectionList, SectionIndexOf(sections, line - 1));
        self->Requests()->PostFocusEditor(editor);
    };
    const auto codeRoutineClicked = [self, code, lineOf](QListWidgetItem* item) {
        PlaceCaret(code, lineOf(item), 0);
        self->Requests()->PostFocusEditor(code);
    };
    // A click, or Enter on the current item.
    const auto follow = [this](QListWidget* list, const std::function<void(QListWidgetItem*)>& handler) {
        list->setUniformItemSizes(true);
        connect(list, &QListWidget::itemClicked, this, handler);
        connect(list, &QListWidget::itemActivated, this, handler);
    };
    follow(lists.sections, sectionClicked);
    follow(lists.routines, scriptRoutineClicked);
    follow(lists.codeRoutines, codeRoutineClicked);
}
