#include "mainwindow/InternetShortcutDialog.h"

#include "platform/WebAddresses.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInternetShortcut::TfrmInternetShortcut(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInternetShortcut"));
    setWindowTitle(QStringLiteral("Internet Shortcut"));
    auto* title = new QLabel(QStringLiteral("Create Internet Shortcut"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);

    auto* group = new QGroupBox(QStringLiteral("Details"), this);
    Edit1 = new QLineEdit(QStringLiteral("{app}\\Corvane.url"), group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(webaddress::HomePage(), group);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Filename:"), Edit1);
    form->addRow(QStringLiteral("URL:"), Edit2);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
}

bool TfrmInternetShortcut::Execute(QWidget* parent, QString& filename, QString& url)
{
    TfrmInternetShortcut dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    filename = dialog.Edit1->text();
    url = dialog.Edit2->text();
    return true;
}
