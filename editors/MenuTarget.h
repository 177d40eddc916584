#pragma once

class QMenu;
class QWidget;

// The field a shared menu was opened for (the right-clicked edit, or the lookup combo whose
// drop-down button opened it), so that a constant chosen from the menu reaches that field.
void SetMenuTarget(QMenu* menu, QWidget* target);
// nullptr when none was set or the field is gone.
QWidget* MenuTarget(const QMenu* menu);
