#pragma once

#include "settings/SettingsForm.h"

#include <QStringList>
#include <memory>

class QWidget;
class TInnoScript;

// Shared steps of the settings dialog tests.
namespace settingsfixture {

// The dialog on the two sections' lines, shown (which loads them), not modal.
std::unique_ptr<TfrmSettings> Open(const QStringList& setup, const QStringList& corvane = {},
                                   TInnoScript* script = nullptr);

// What a control shows: an edit's or editable list's text, a list's chosen item, "checked" or
// "unchecked" for a check or radio box, a number box's value.
QString Shown(const TfrmSettings& dialog, const QString& control);

// Sets a control as the user would: the text of an edit or editable list, the item of a list
// with that caption, "checked"/"unchecked" for a check box, any text for a radio button (chosen),
// the value of a number box.
void SetControl(TfrmSettings& dialog, const QString& control, const QString& value);

QWidget* Widget(const TfrmSettings& dialog, const QString& control);

// Presses OK; false when the dialog stayed open.
bool PressOk(TfrmSettings& dialog);

} // namespace settingsfixture
