#include "mainwindow/NavigationHistory.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

#include <cstdlib>

namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

TNavigationHistory::TNavigationHistory(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor,
                                       QsciScintilla* codeEditor)
    : QObject(window.Widget())
    , FWindow(window)
    , FTabs(tabs)
    , FScriptEditor(scriptEditor)
    , FCodeEditor(codeEditor)
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    OnCommand(a.actNavigateBack, this, parent, [this] { GoBack(); });
    OnCommand(a.actNavigateForward, this, parent, [this] { GoForward(); });
    a.Landed << a.actNavigateBack << a.actNavigateForward;
    Watch(scriptEditor);
    Watch(codeEditor);
    TScriptSession& session = window.Session();
    connect(&session, &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        if (QsciScintilla* editor = FTabs.EditorOf(include))
            Watch(editor);
    });
    // Another script: the places of the one before mean nothing in it.
    connect(&session, &TScriptSession::Opened, this, [this] {
        FBack.clear();
        FForward.clear();
        FFocused = nullptr;
        UpdateCommands();
    });
    // The editors' keys and focus, and the mouse's back and forward buttons wherever in the
    // window they are pressed.
    qApp->installEventFilter(this);
    UpdateCommands();
}

TNavigationHistory::~TNavigationHistory()
{
    qApp->removeEventFilter(this);
}

void TNavigationHistory::Watch(QsciScintilla* editor)
{
    send(editor, Sci::SCI_MARKERDEFINE, kMarker, Sci::SC_MARK_EMPTY);
    for (int margin = 0; margin < 5; ++margin)
        send(editor, Sci::SCI_SETMARGINMASKN, static_cast<unsigned long>(margin),
             send(editor, Sci::SCI_GETMARGINMASKN, static_cast<unsigned long>(margin)) & ~(1L << kMarker));
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    FCarets.insert(editor, {line, column, false});
    connect(editor, &QsciScintilla::cursorPositionChanged, this,
            [this, editor](int line, int column) { CaretMoved(editor, line, column); });
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, [this, editor](int, int type) {
        if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
            FCarets[editor].keyOrEdit = true;
    });
    connect(editor, &QObject::destroyed, this, [this, editor] { FCarets.remove(editor); });
}

bool TNavigationHistory::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* editor = qobject_cast<QsciScintilla*>(watched); editor && FCarets.contains(editor))
            FCarets[editor].keyOrEdit = true;
        break;
    case QEvent::FocusIn:
        if (auto* editor = qobject_cast<QsciScintilla*>(watched); editor && FCarets.contains(editor))
            FocusedEditor(editor);
        break;
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        auto* widget = qobject_cast<QWidget*>(watched);
        if ((button == Qt::BackButton || button == Qt::ForwardButton) && widget && widget->window() == FWindow.Widget()) {
            RunGuarded(FWindow.Widget(), [&] { button == Qt::BackButton ? GoBack() : GoForward(); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TNavigationHistory::CaretMoved(QsciScintilla* editor, int line, int column)
{
    TCaret& caret = FCarets[editor];
    const TCaret before = std::exchange(caret, TCaret{line, column, false});
    if (FGoing || before.keyOrEdit || std::abs(line - before.line) < kFarLines || editor != FWindow.ActiveSynEdit())
        return;
    Push(FBack, PlaceAt(editor, before.line, before.column));
    FForward.clear();
    UpdateCommands();
}

void TNavigationHistory::FocusedEditor(QsciScintilla* editor)
{
    QsciScintilla* previous = std::exchange(FFocused, editor);
    if (FGoing || !previous || previous == editor || !FCarets.contains(previous))
        return;
    const TCaret& caret = FCarets[previous];
    Push(FBack, PlaceAt(previous, caret.line, caret.column));
    FForward.clear();
    UpdateCommands();
}

void TNavigationHistory::Jumping()
{
    if (FGoing)
        return;
    Push(FBack, CurrentPlace());
    FForward.clear();
    UpdateCommands();
}

TNavigationHistory::TPlace TNavigationHistory::PlaceAt(QsciScintilla* editor, int line, int column) const
{
    TPlace place;
    place.column = column;
    if (editor == FCodeEditor) {
        const TCodeSectionView& view = FWindow.Session().CodeView();
        if (view.Count() == 0)
            return place;
        place.page = TPageId::pageCode;
        editor = FScriptEditor;
        line = view.DocumentLine(std::clamp(line, 0, view.Count() - 1));
    }
    place.editor = editor;
    place.handle = int(send(editor, Sci::SCI_MARKERADD, static_cast<unsigned long>(line), kMarker));
    return place;
}

TNavigationHistory::TPlace TNavigationHistory::CurrentPlace() const
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return {};
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    return PlaceAt(editor, line, column);
}

int TNavigationHistory::LineOf(const TPlace& place) const
{
    if (!place.editor || place.handle < 0)
        return -1;
    const int line = int(send(place.editor, Sci::SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(place.handle)));
    if (line < 0 || place.page != TPageId::pageCode)
        return line;
    return FWindow.Session().CodeView().ShownLine(line);
}

bool TNavigationHistory::Same(const TPlace& a, const TPlace& b) const
{
    return a.editor == b.editor && a.page == b.page && LineOf(a) == LineOf(b);
}

void TNavigationHistory::Push(QList<TPlace>& stack, const TPlace& place)
{
    if (LineOf(place) < 0) {
        Drop(place);
        return;
    }
    // The same line twice in a row is one place.
    if (!stack.isEmpty() && Same(stack.last(), place)) {
        Drop(stack.takeLast());
    }
    stack.append(place);
    while (stack.size() > kMaxPlaces)
        Drop(stack.takeFirst());
}

void TNavigationHistory::Drop(const TPlace& place) const
{
    if (place.editor && place.handle >= 0)
        send(place.editor, Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(place.handle));
}

void TNavigationHistory::Step(QList<TPlace>& from, QList<TPlace>& to)
{
    const TPlace here = CurrentPlace();
    while (!from.isEmpty()) {
        const TPlace place = from.takeLast();
        if (LineOf(place) < 0 || Same(place, here)) {
            Drop(place); // its file closed, its [Code] line gone, or where the caret is already
            continue;
        }
        Push(to, here);
        Go(place);
        Drop(place);
        UpdateCommands();
        return;
    }
    Drop(here);
    UpdateCommands();
}

void TNavigationHistory::GoBack()
{
    Step(FBack, FForward);
}

void TNavigationHistory::GoForward()
{
    Step(FForward, FBack);
}

void TNavigationHistory::Go(const TPlace& place)
{
    const int line = LineOf(place);
    const QScopedValueRollback<bool> going(FGoing, true);
    QsciScintilla* editor = place.editor;
    if (place.page == TPageId::pageCode) {
        FWindow.SelectPage(TPageId::pageCode);
        editor = FCodeEditor;
    } else {
        // The script's own tab, or the include's.
        QString file = FWindow.Session().Document().Filename();
        for (int i = 0; i < FWindow.Session().IncludeCount(); ++i)
            if (FTabs.EditorOf(FWindow.Session().Include(i)) == editor)
                file = FWindow.Session().Include(i)->Filename();
        FTabs.GotoPosition(editor == FScriptEditor ? QString() : file, line + 1, 1);
    }
    send(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    editor->setCursorPosition(line, place.column);
    editor->setFocus();
    FFocused = editor;
    // What the editor tells of the move is no jump.
    FCarets[editor] = TCaret{line, place.column, false};
}

void TNavigationHistory::UpdateCommands()
{
    TMainActions& a = *FWindow.Actions();
    a.SetEnabled(a.actNavigateBack, CanGoBack());
    a.SetEnabled(a.actNavigateForward, CanGoForward());
}
