#pragma once

#include <QDialog>

class QLineEdit;

// "Sign Tool": the name and command of one code-signing tool.
class TfrmSignToolDetails final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSignToolDetails(QWidget* parent = nullptr);

    QLineEdit* edtSignToolName;
    QLineEdit* edtSignToolCmd;
};

// Shows the name and command; on OK gives back the edited texts. Returns the dialog's result.
int ExecuteSignToolDetails(QString& name, QString& command, QWidget* parent = nullptr);
