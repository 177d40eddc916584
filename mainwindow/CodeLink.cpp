#include "mainwindow/CodeLink.h"

#include "language/OutlineIndex.h"
#include "model/ScriptLines.h"
#include "widgets/Scintilla.h"

#include <QListWidget>
#include <QMouseEvent>

namespace {

using Sci = QsciScintillaBase;

// A container indicator: invisible until the mouse is over it; the editor shows the hand pointer
// over a range whose indicator changes its look under the mouse.
constexpr int kLinkIndicator = 9;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

TCodeLink::TCodeLink(QsciScintilla* editor, QListWidget* routines)
    : QObject(editor)
    , FEditor(editor)
    , FRoutines(routines)
{
    Send(editor, Sci::SCI_INDICSETSTYLE, kLinkIndicator, Sci::INDIC_HIDDEN);
    Send(editor, Sci::SCI_INDICSETHOVERSTYLE, kLinkIndicator, Sci::INDIC_PLAIN);
    editor->SendScintilla(Sci::SCI_INDICSETHOVERFORE, kLinkIndicator, QColor(Qt::blue));
    editor->viewport()->installEventFilter(this);
}

bool TCodeLink::eventFilter(QObject* watched, QEvent* event)
{
    // Before the editor handles the event, so that its own handling shows the pointer the link
    // asks for.
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        MouseMoved(mouse->position().toPoint(), mouse->modifiers() & Qt::ControlModifier);
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !FCodeLink.isEmpty()) {
        // After the editor has placed the caret for the click.
        QMetaObject::invokeMethod(this, [this] { Released(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void TCodeLink::MouseMoved(const QPoint& position, bool ctrl)
{
    FCodeLink.clear();
    if (ctrl) {
        const long at = Send(FEditor, Sci::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(position.x()),
                             position.y());
        const long start = at < 0 ? 0 : Send(FEditor, Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(at), 1);
        const long end = at < 0 ? 0 : Send(FEditor, Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(at), 1);
        const QString word = end > start ? FEditor->text(int(start), int(end)).trimmed() : QString();
        for (int i = 0; !word.isEmpty() && i < FRoutines->count(); ++i) {
            if (FRoutines->item(i)->text().trimmed().compare(word, Qt::CaseInsensitive) == 0) {
                FCodeLink = word;
                ShowLink(start, end);
                return;
            }
        }
    }
    ShowLink(0, 0);
}

void TCodeLink::ShowLink(long start, long end)
{
    Send(FEditor, Sci::SCI_SETINDICATORCURRENT, kLinkIndicator);
    Send(FEditor, Sci::SCI_INDICATORCLEARRANGE, 0, Send(FEditor, Sci::SCI_GETLENGTH));
    if (end > start)
        Send(FEditor, Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

void TCodeLink::Released()
{
    const QString name = FCodeLink;
    FCodeLink.clear();
    ShowLink(0, 0);
    // The declaration as the text stands now; a name declared with a blank before its colon is
    // found by its trimmed name like the list shows it.
    for (const TCodeRoutine& routine : ScanCodeRoutines(TScriptLines::splitText(FEditor->text()), true, true)) {
        if (routine.name.trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        int caretLine = 0;
        int caretColumn = 0;
        FEditor->getCursorPosition(&caretLine, &caretColumn);
        if (routine.line - 1 != caretLine) {
            FEditor->setFirstVisibleLine(routine.line - 1);
            FEditor->setCursorPosition(routine.line - 1, 0);
        }
        return;
    }
}
