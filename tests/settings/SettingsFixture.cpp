/*
 * Drives a TfrmSettings dialog the way the settings tests need. Open builds the dialog over the
 * given [Setup] lines and second-section lines and shows it. Widget finds a control by object name
 * and stops the whole run when no control has that name. Shown and SetControl read and set that
 * control according to its widget class. PressOk clicks Button3 and reports whether the dialog
 * accepted. Shown and SetControl both go through Widget, so a misspelt control name ends the run
 * instead of failing quietly.
 */
#include "SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace settingsfixture {

std::unique_ptr<TfrmSettings> Open(const QStringList& setup, const QStringList& corvane, TInnoScript* script)
{
    // Only the script field of the form context is set; every other field keeps its default
    // initialiser, and the script may be null.
    auto dialog = std::make_unique<TfrmSettings>(TFormContext{.script = script});
    // Both sets of lines are handed over before show(), since showing is what loads them into the
    // controls.
    dialog->SetCurrentSettings(setup);
    dialog->SetCorvaneSettings(corvane);
    dialog->show();
    return dialog;
}

QWidget* Widget(const TfrmSettings& dialog, const QString& control)
{
    // findChild searches the whole widget tree by object name and returns null when nothing
    // matches.
    auto* widget = dialog.findChild<QWidget*>(control);
    // qFatal aborts the process, so a missing control counts as a broken test, not as a failed
    // check, and later tests of the run do not run.
    if (!widget)
        qFatal("no control %s", qPrintable(control));
    return widget;
}

QString Shown(const TfrmSettings& dialog, const QString& control)
{
    QWidget* widget = Widget(dialog, control);
    // The casts are tried in this order, and QAbstractButton covers both check and radio boxes, so
    // each supported widget lands in exactly one branch.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* box = qobject_cast<QAbstractButton*>(widget))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* spin = qobject_cast<QSpinBox*>(widget))
        return QString::number(spin->value());
    // Any other widget class shows as an empty string, which a comparison cannot tell from an
    // empty edit.
    return {};
}

void SetControl(TfrmSettings& dialog, const QString& control, const QString& value)
{
    QWidget* widget = Widget(dialog, control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable()) {
            // An editable list takes any text, including text that is none of its items.
            combo->setEditText(value);
        } else {
            // Opening the list, as the user does to choose.
            combo->showPopup();
            combo->hidePopup();
            // findText matches the item caption exactly, so a row must give the caption the user
            // sees (e.g. "Top to bottom"), not the value written to the script.
            const int index = combo->findText(value);
            // A caption the list lacks aborts the run, as an unknown control does.
            if (index < 0)
                qFatal("%s has no item %s", qPrintable(control), qPrintable(value));
            combo->setCurrentIndex(index);
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        // A radio button can only be chosen: the value is ignored, and another radio of its group
        // is cleared by choosing it instead.
        radio->setChecked(true);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // Any text other than exactly "checked" unchecks the box, including "Checked" and the
        // empty string.
        box->setChecked(value == QLatin1String("checked"));
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // toInt gives 0 for text that is not a number; "02" sets 2, and a value outside the box's
        // range is clamped by QSpinBox.
        spin->setValue(value.toInt());
    }
}

bool PressOk(TfrmSettings& dialog)
{
    // Button3 is the OK button; pressing it runs the dialog's checks, and a refused value leaves
    // the dialog unaccepted.
    dialog.Button3->click();
    // result() is Accepted only after the dialog accepted; a dialog that stayed open reports
    // false.
    return dialog.result() == QDialog::Accepted;
}

} // namespace settingsfixture
