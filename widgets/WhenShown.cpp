#include "widgets/WhenShown.h"

#include <QEvent>
#include <QWidget>

namespace {

class TShowWatch final : public QObject {
public:
    TShowWatch(QWidget* widget, std::function<void()> shown)
        : QObject(widget)
        , FShown(std::move(shown))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            FShown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FShown;
};

} // namespace

void CallWhenShown(QWidget* widget, std::function<void()> shown)
{
    new TShowWatch(widget, std::move(shown));
}
