#include "mainwindow/NameLink.h"

#include "widgets/Scintilla.h"

#include <QKeyEvent>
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

TNameLink::TNameLink(QsciScintilla* editor, std::function<TLinkTarget(long position)> targetAt)
    : QObject(editor)
    , FEditor(editor)
    , FTargetAt(std::move(targetAt))
{
    Send(editor, Sci::SCI_INDICSETSTYLE, kLinkIndicator, Sci::INDIC_HIDDEN);
    Send(editor, Sci::SCI_INDICSETHOVERSTYLE, kLinkIndicator, Sci::INDIC_PLAIN);
    editor->SendScintilla(Sci::SCI_INDICSETHOVERFORE, kLinkIndicator, QColor(Qt::blue));
    editor->viewport()->installEventFilter(this);
    editor->installEventFilter(this);
}

bool TNameLink::eventFilter(QObject* watched, QEvent* event)
{
    // Before the editor handles the event, so that its own handling shows the pointer the link
    // asks for.
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        MouseMoved(mouse->position().toPoint(), mouse->modifiers() & Qt::ControlModifier);
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control && HasLink()) {
            FTarget = {};
            ShowLink(0, 0);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The click is the link's: the editor adds no caret for it.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) && HasLink())
            return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) && HasLink()) {
            const std::function<void()> follow = FTarget.follow;
            FTarget = {};
            ShowLink(0, 0);
            // The editor did not see the click, so it would keep the link's pointer until the
            // mouse moves.
            FEditor->viewport()->setCursor(Qt::IBeamCursor);
            QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TNameLink::MouseMoved(const QPoint& position, bool ctrl)
{
    FTarget = {};
    if (ctrl) {
        const long at = Send(FEditor, Sci::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(position.x()),
                             position.y());
        if (at >= 0)
            FTarget = FTargetAt(at);
    }
    ShowLink(FTarget.IsLink() ? FTarget.start : 0, FTarget.IsLink() ? FTarget.end : 0);
}

void TNameLink::ShowLink(long start, long end)
{
    Send(FEditor, Sci::SCI_SETINDICATORCURRENT, kLinkIndicator);
    Send(FEditor, Sci::SCI_INDICATORCLEARRANGE, 0, Send(FEditor, Sci::SCI_GETLENGTH));
    if (end > start)
        Send(FEditor, Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}
