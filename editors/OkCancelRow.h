#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The buttons at the bottom right of a dialog: "Ok" (Button2, the default button) and "Cancel"
// (Button1), which rejects the dialog; what Ok does is the dialog's to connect.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, int sideMargin);
