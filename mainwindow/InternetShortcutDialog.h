#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the file name and the address of an Internet shortcut file that the setup creates.
class TfrmInternetShortcut final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInternetShortcut(QWidget* parent = nullptr);

    QLineEdit* Edit1; // "Filename:"
    QLineEdit* Edit2; // "URL:"

    // Shows the dialog; false when the user cancels.
    static bool Execute(QWidget* parent, QString& filename, QString& url);
};
