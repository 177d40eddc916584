#include "editors/FormPlacement.h"

#include "editors/MessageBoxes.h"
#include "platform/CorvaneError.h"
#include "platform/DataFolder.h"
#include "platform/IniDocument.h"

#include <QGuiApplication>
#include <QScreen>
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

TIniDocument ReadFormsFile(const QString& path)
{
    try {
        return TIniDocument::FromFileIfExists(path);
    } catch (const ECorvaneError&) {
        return {}; // an unreadable layout gives the design's places
    }
}

void RestoreFormPlacement(QWidget* form, const QString& name)
{
    const TIniDocument ini = ReadFormsFile(FormsFile());
    if (!ini.HasKey(name, QStringLiteral("Width")))
        return;
    const QRect place(ini.ReadInteger(name, QStringLiteral("Left"), 0), ini.ReadInteger(name, QStringLiteral("Top"), 0),
                      ini.ReadInteger(name, QStringLiteral("Width"), 0), ini.ReadInteger(name, QStringLiteral("Height"), 0));
    if (place.width() <= 0 || place.height() <= 0)
        return;
    if (Reachable(place))
        form->setGeometry(place);
    else
        form->resize(place.size());
}

void SaveFormPlacement(QWidget* form, const QString& name)
{
    const QString path = FormsFile();
    TIniDocument ini = ReadFormsFile(path);
    const QRect place = form->normalGeometry().isValid() ? form->normalGeometry() : form->geometry();
    ini.WriteInteger(name, QStringLiteral("Left"), place.left());
    ini.WriteInteger(name, QStringLiteral("Top"), place.top());
    ini.WriteInteger(name, QStringLiteral("Width"), place.width());
    ini.WriteInteger(name, QStringLiteral("Height"), place.height());
    try {
        ini.SaveToFile(path);
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(form, e.message());
    }
}
