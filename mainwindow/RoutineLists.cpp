// The lists beside the editors: the section headers and the routines of the script page's editor,
// the routines of the [Code] editor, and the [Code] scans that answer the edit dialogs.
#include "mainwindow/MainWindow.h"

#include "mainwindow/CodeEditorLink.h"
#include "mainwindow/CodeLink.h"
#include "mainwindow/EditorOutline.h"
#include "mainwindow/RoutineLists.h"
#include "model/InnoScript.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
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
// selected position stay, and an unchanged list costs a comparison.
void FillList(QListWidget* list, const QList<TListEntry>& entries, const QIcon& icon, int itemHeight)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = i < list->count() ? list->item(int(i)) : nullptr;
        if (!item) {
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

int CaretLine(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line;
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

QStringList NamesOf(const QList<TCodeRoutine>& routines)
{
    QStringList names;
    names.reserve(routines.size());
    for (const TCodeRoutine& routine : routines)
        names.append(routine.name);
    return names;
}

} // namespace

void TfrmMain::RebuildSectionList()
{
    QsciScintilla* editor = ActiveSynEdit();
    // The list stands beside the script page's editors; on the [Code] page (or a list page) it
    // waits until that page is shown again.
    if (!editor || editor == SynEditPascal)
        return;
    // Between rebuilds the selection still follows the caret (Find, Goto Line, Find Error, the
    // arrow keys) into the section it stands in; an unmoved caret costs nothing.
    const int caretLine = CaretLine(editor);
    if (!FRebuildSections && caretLine == FSectionsCaretLine)
        return;
    const QList<TSectionHeader> sections = TEditorOutline::Of(editor, TOutlineIndex::TMode::Script)->Sections();
    if (FRebuildSections) {
        QList<TListEntry> entries;
        entries.reserve(sections.size());
        for (const TSectionHeader& header : sections)
            entries.append({header.caption, header.line});
        FillList(listInnoSections, entries, QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                 kSectionItemHeight);
    }
    SelectRow(listInnoSections, SectionIndexOf(sections, caretLine));
    FSectionsCaretLine = caretLine;
    FRebuildSections = false;
}

void TfrmMain::RebuildRoutineList(QsciScintilla* editor, QListWidget* list)
{
    if (!FRebuildFunctions)
        return;
    const auto mode = editor == SynEditPascal ? TOutlineIndex::TMode::Pascal : TOutlineIndex::TMode::Script;
    QList<TCodeRoutine> routines = TEditorOutline::Of(editor, mode)->Routines(true, true);
    std::stable_sort(routines.begin(), routines.end(), [](const TCodeRoutine& a, const TCodeRoutine& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    QList<TListEntry> entries;
    entries.reserve(routines.size());
    for (const TCodeRoutine& routine : routines)
        entries.append({routine.name, routine.line});
    FillList(list, entries, QApplication::style()->standardIcon(QStyle::SP_CommandLink), kRoutineItemHeight);
    FRebuildFunctions = false;
}

QStringList TfrmMain::RequestCheckFunctions()
{
    return NamesOf(ScanCheckFunctions(FCodeLink->View().Lines()));
}

QStringList TfrmMain::RequestCodeProcedures()
{
    return NamesOf(ScanInstallProcedures(FCodeLink->View().Lines()));
}

void ConnectRoutineLists(TfrmMain& window)
{
    TfrmMain* const self = &window;
    const auto lineOf = [](QListWidgetItem* item) { return item->data(kLineRole).toInt(); };
    const auto sectionClicked = [self, lineOf](QListWidgetItem* item) {
        QsciScintilla* editor = self->ActiveSynEdit();
        if (!editor || editor == self->SynEditPascal)
            return;
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        PlaceCaret(editor, lineOf(item), column);
        // After the list has finished with the click, the keys go on to the text.
        self->PostFocusEditor(editor);
    };
    const auto scriptRoutineClicked = [self, lineOf](QListWidgetItem* item) {
        QsciScintilla* editor = self->ActiveSynEdit();
        if (!editor || editor == self->SynEditPascal)
            return;
        const int line = lineOf(item);
        PlaceCaret(editor, line, 0);
        const QList<TSectionHeader> sections = TEditorOutline::Of(editor, TOutlineIndex::TMode::Script)->Sections();
        SelectRow(self->listInnoSections, SectionIndexOf(sections, line - 1));
        self->PostFocusEditor(editor);
    };
    const auto codeRoutineClicked = [self, lineOf](QListWidgetItem* item) {
        PlaceCaret(self->SynEditPascal, lineOf(item), 0);
        self->PostFocusEditor(self->SynEditPascal);
    };
    // A click, or Enter on the current item.
    const auto follow = [self](QListWidget* list, const std::function<void(QListWidgetItem*)>& handler) {
        list->setUniformItemSizes(true);
        QObject::connect(list, &QListWidget::itemClicked, self, handler);
        QObject::connect(list, &QListWidget::itemActivated, self, handler);
    };
    follow(self->listInnoSections, sectionClicked);
    follow(self->listInnoCodeFunctions, scriptRoutineClicked);
    follow(self->JvImageListBox1, codeRoutineClicked);
    new TCodeLink(self->SynEditPascal, self->JvImageListBox1); // owned by the editor
}
