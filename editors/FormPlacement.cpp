#include "editors/FormPlacement.h"

#include "platform/DataFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

QString FormsFile()
{
    return platform::CommonAppData() + QStringLiteral("forms.ini");
}

// At least a corner of the title area must be on some screen.
bool Reachable(const QRect& place)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(place);
        if (visible.width() >= 50 && visible.height() >= 30)
            return true;
    }
    return false;
}

} // namespace

void RestoreFormPlacement(QWidget* form, const QString& name)
{
    QSettings ini(FormsFile(), QSettings::IniFormat);
    ini.beginGroup(name);
    if (!ini.contains(QStringLiteral("Width")))
        return;
    const QRect place(ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
                      ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt());
    if (place.width() <= 0 || place.height() <= 0)
        return;
    if (Reachable(place))
        form->setGeometry(place);
    else
        form->resize(place.size());
}

void SaveFormPlacement(const QWidget* form, const QString& name)
{
    QSettings ini(FormsFile(), QSettings::IniFormat);
    ini.beginGroup(name);
    const QRect place = form->normalGeometry().isValid() ? form->normalGeometry() : form->geometry();
    ini.setValue(QStringLiteral("Left"), place.left());
    ini.setValue(QStringLiteral("Top"), place.top());
    ini.setValue(QStringLiteral("Width"), place.width());
    ini.setValue(QStringLiteral("Height"), place.height());
    ini.endGroup();
    ini.sync();
}
