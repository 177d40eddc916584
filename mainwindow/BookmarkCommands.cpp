#include "mainwindow/BookmarkCommands.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "widgets/EditorBookmarks.h"
#include "widgets/Scintilla.h"
#include "widgets/WhenShown.h"

#include <QEvent>
#include <QMenu>
#include <QStatusBar>
#include <QMainWindow>

#include <algorithm>

namespace {

int caretLine(QsciScintilla* editor)
{
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return line;
}

} // namespace

TBookmarkCommands::TBookmarkCommands(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor,
                                     QsciScintilla* codeEditor, QMenu* menu, TFileBookmarks store)
    : QObject(window.Widget())
    , FWindow(window)
    , FTabs(tabs)
    , FScriptEditor(scriptEditor)
    , FCodeEditor(codeEditor)
    , FStore(std::move(store))
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    OnCommand(a.actToggleBookmark, this, parent, [this] { Toggle(); });
    OnCommand(a.actNextBookmark, this, parent, [this] { Step(true); });
    OnCommand(a.actPreviousBookmark, this, parent, [this] { Step(false); });
    OnCommand(a.actClearBookmarks, this, parent, [this] { ClearActive(); });
    a.Landed << a.actToggleBookmark << a.actNextBookmark << a.actPreviousBookmark << a.actClearBookmarks;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillMenu(menu); });

    editorbookmarks::Enable(FScriptEditor);
    editorbookmarks::Enable(FCodeEditor, false);
    // A click in the margin toggles the mark where it was made; it is kept as a command's is.
    connect(FScriptEditor, &QsciScintilla::marginClicked, this, [this](int margin) {
        if (margin == editorbookmarks::kMargin)
            Store(FScriptEditor);
    });
    connect(FCodeEditor, &QsciScintilla::marginClicked, this, [this](int margin, int line) {
        if (margin != editorbookmarks::kMargin || line >= FWindow.Session().CodeView().Count())
            return;
        // The script line underneath takes the mark.
        editorbookmarks::Toggle(FScriptEditor, FWindow.Session().CodeView().DocumentLine(line));
        Store(FScriptEditor);
        ShowInCode();
    });
    CallWhenShown(FCodeEditor, [this] { ShowInCode(); });

    TScriptSession& session = window.Session();
    connect(&session, &TScriptSession::Opened, this, [this] { Restore(FScriptEditor); });
    connect(&session, &TScriptSession::Reloaded, this, [this] { Restore(FScriptEditor); });
    connect(&session, &TScriptSession::CodeViewReloaded, this, [this] { ShowInCode(); });
    connect(&session.Document(), &TInnoScript::OnSaved, this, [this] { Store(FScriptEditor); });
    connect(&session, &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        QsciScintilla* editor = FTabs.EditorOf(include);
        if (!editor)
            return;
        editorbookmarks::Enable(editor);
        connect(editor, &QsciScintilla::marginClicked, this, [this, editor](int margin) {
            if (margin == editorbookmarks::kMargin)
                Store(editor);
        });
        connect(&include->Document(), &TInnoScript::OnSaved, editor, [this, editor] { Store(editor); });
        connect(&include->Document(), &TInnoScript::OnReloadEnd, editor, [this, editor] {
            QMetaObject::invokeMethod(this, [this, editor] { Restore(editor); }, Qt::QueuedConnection);
        });
        Restore(editor);
    });
}

QString TBookmarkCommands::FileOf(QsciScintilla* editor) const
{
    const TScriptSession& session = FWindow.Session();
    if (editor == FScriptEditor)
        return session.Document().Filename();
    for (int i = 0; i < session.IncludeCount(); ++i)
        if (FTabs.EditorOf(session.Include(i)) == editor)
            return session.Include(i)->Filename();
    return {};
}

void TBookmarkCommands::Store(QsciScintilla* editor)
{
    if (editor == FCodeEditor)
        editor = FScriptEditor;
    const QString problem = FStore.Store(FileOf(editor), editorbookmarks::Lines(editor));
    // Not worth a message box, but not silent either.
    if (!problem.isEmpty())
        if (auto* window = qobject_cast<QMainWindow*>(FWindow.Widget()))
            window->statusBar()->showMessage(QStringLiteral("The bookmarks could not be kept: ") + problem, 10000);
}

void TBookmarkCommands::Restore(QsciScintilla* editor)
{
    editorbookmarks::SetLines(editor, FStore.Lines(FileOf(editor)));
    if (editor == FScriptEditor)
        ShowInCode();
}

void TBookmarkCommands::ShowInCode()
{
    QList<int> shown;
    for (int line : editorbookmarks::Lines(FScriptEditor))
        if (const int codeLine = FWindow.Session().CodeView().ShownLine(line); codeLine >= 0)
            shown.append(codeLine);
    editorbookmarks::SetLines(FCodeEditor, shown);
}

QList<int> TBookmarkCommands::ActiveLines() const
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    return editor ? editorbookmarks::Lines(editor) : QList<int>();
}

void TBookmarkCommands::Toggle()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return;
    const int line = caretLine(editor);
    if (editor == FCodeEditor) {
        if (line >= FWindow.Session().CodeView().Count())
            return; // the empty line after the last: no script line is there
        editorbookmarks::Toggle(FScriptEditor, FWindow.Session().CodeView().DocumentLine(line));
        ShowInCode();
    } else {
        editorbookmarks::Toggle(editor, line);
    }
    Store(editor);
}

void TBookmarkCommands::Step(bool forward)
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return;
    const int line = caretLine(editor);
    const int target = forward ? editorbookmarks::Next(editor, line) : editorbookmarks::Previous(editor, line);
    if (target >= 0 && target != line)
        GoTo(editor, target);
}

void TBookmarkCommands::GoTo(QsciScintilla* editor, int line)
{
    if (FJumpHook)
        FJumpHook();
    editorbookmarks::GoToLine(editor, line);
    editor->setFocus();
}

void TBookmarkCommands::ClearActive()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return;
    if (editor == FCodeEditor) {
        // Only the marks the [Code] editor shows; the script's others stay.
        for (int line : editorbookmarks::Lines(FCodeEditor)) {
            const int documentLine = FWindow.Session().CodeView().DocumentLine(line);
            if (editorbookmarks::Has(FScriptEditor, documentLine))
                editorbookmarks::Toggle(FScriptEditor, documentLine);
        }
        ShowInCode();
    } else {
        editorbookmarks::Clear(editor);
    }
    Store(editor);
}

void TBookmarkCommands::FillMenu(QMenu* menu)
{
    const TMainActions& a = *FWindow.Actions();
    menu->clear();
    menu->addActions({a.actToggleBookmark, a.actNextBookmark, a.actPreviousBookmark, a.actClearBookmarks});
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    const QList<int> lines = editor ? editorbookmarks::Lines(editor) : QList<int>();
    if (lines.isEmpty())
        return;
    menu->addSeparator();
    QWidget* parent = FWindow.Widget();
    for (int line : lines) {
        QString text = editor->text(line).trimmed();
        if (text.size() > 60)
            text = text.left(57) + QStringLiteral("...");
        QAction* item = menu->addAction(QStringLiteral("%1: %2").arg(line + 1).arg(text.replace(QLatin1Char('&'), QLatin1String("&&"))));
        item->setData(line);
        connect(item, &QAction::triggered, this, [this, parent, editor, line] { RunGuarded(parent, [&] { GoTo(editor, line); }); });
    }
}
