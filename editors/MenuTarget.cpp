#include "editors/MenuTarget.h"

#include <QMenu>
#include <QPointer>
#include <QVariant>

namespace {
const char* const kTargetProperty = "corvaneMenuTarget";
}

void SetMenuTarget(QMenu* menu, QWidget* target)
{
    menu->setProperty(kTargetProperty, QVariant::fromValue(QPointer<QWidget>(target)));
}

QWidget* MenuTarget(const QMenu* menu)
{
    return menu->property(kTargetProperty).value<QPointer<QWidget>>().data();
}
