#pragma once

#include <QObject>

#include <functional>

class QPoint;
class QsciScintilla;

// What a name under the mouse links to: its range in the editor (positions) and how to go to
// its definition; no range when the place names nothing with a definition.
struct TLinkTarget {
    long start = 0;
    long end = 0;
    std::function<void()> follow;
    bool IsLink() const { return end > start && follow; }
};

// Ctrl and the mouse over an editor: a name with a definition becomes a link (underlined, with
// the hand pointer), and a left click on it goes to the definition instead of adding a caret.
// A Ctrl+click anywhere else is the editor's own (another caret).
class TNameLink final : public QObject {
    Q_OBJECT
public:
    // targetAt: the link at an editor position, asked for on every move of the mouse with Ctrl.
    TNameLink(QsciScintilla* editor, std::function<TLinkTarget(long position)> targetAt);

    bool HasLink() const { return FTarget.IsLink(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MouseMoved(const QPoint& position, bool ctrl);
    void ShowLink(long start, long end);

    QsciScintilla* FEditor;
    std::function<TLinkTarget(long)> FTargetAt;
    TLinkTarget FTarget;
};
