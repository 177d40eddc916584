#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QVBoxLayout;

// The frame the About box and the update window share: the white title band on top, a form of
// labelled values below it and the buttons at the bottom.

// The dialog's layout, holding the title band.
QVBoxLayout* NewInfoDialogLayout(QDialog* dialog, const QString& title, const QString& subtitle);
// The form of labelled values, indented from the dialog's edges.
QFormLayout* NewInfoForm();
// "Ok" (btnOk, the default button) accepts the dialog; "Cancel" (btnCancel), when asked for,
// rejects it.
QDialogButtonBox* NewInfoButtons(QDialog* dialog, bool withCancel);
