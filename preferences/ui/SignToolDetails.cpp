#include "preferences/ui/SignToolDetails.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmSignToolDetails::TfrmSignToolDetails(QWidget* parent)
    : QDialog(parent)
    , edtSignToolName(new QLineEdit)
    , edtSignToolCmd(new QLineEdit)
{
    setObjectName(QStringLiteral("frmSignToolDetails"));
    setWindowTitle(QStringLiteral("Sign Tool"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Sign Tool Details</b><br>Enter Sign Tool Name &amp; Command"));
    layout->addWidget(title);
    auto* pages = new QTabWidget;
    auto* details = new QWidget;
    auto* form = new QFormLayout(details);
    edtSignToolName->setObjectName(QStringLiteral("edtSignToolName"));
    edtSignToolCmd->setObjectName(QStringLiteral("edtSignToolCmd"));
    edtSignToolCmd->setMinimumWidth(360);
    form->addRow(QStringLiteral("Name:"), edtSignToolName);
    form->addRow(QStringLiteral("Command:"), edtSignToolCmd);
    pages->addTab(details, QStringLiteral("  Details  "));
    layout->addWidget(pages);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Button1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int ExecuteSignToolDetails(QString& name, QString& command, QWidget* parent)
{
    TfrmSignToolDetails dialog(parent);
    dialog.edtSignToolName->setText(name);
    dialog.edtSignToolCmd->setText(command);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        name = dialog.edtSignToolName->text();
        command = dialog.edtSignToolCmd->text();
    }
    return result;
}
