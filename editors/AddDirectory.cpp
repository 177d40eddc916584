#include "editors/AddDirectory.h"

#include "editors/OkCancelRow.h"
#include "editors/TitlePanel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddDirectory::TfrmAddDirectory(const TFormContext& context, QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
{
    setObjectName(QStringLiteral("frmAddDirectory"));
    setWindowTitle(QStringLiteral("Add Directories"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    layout->addWidget(NewTitlePanel(this, title, subtitle));
    title->setText(QStringLiteral("Directory Options"));
    subtitle->setText(QStringLiteral("Add Directory Options"));

    auto* form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 8);
    const auto box = [this](const char* name) {
        auto* b = new QCheckBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(true);
        return b;
    };
    cbAddDirs = box("cbAddDirs");
    cbAddSubDirs = box("cbAddSubDirs");
    cbAddFiles = box("cbAddFiles");
    edtWildcard = new QLineEdit(QStringLiteral("*.*"), this);
    edtWildcard->setObjectName(QStringLiteral("edtWildcard"));
    AttachEditMenu(edtWildcard);
    form->addRow(QStringLiteral("Add directory:"), cbAddDirs);
    form->addRow(QStringLiteral("Add sub directories:"), cbAddSubDirs);
    form->addRow(QStringLiteral("Add files:"), cbAddFiles);
    form->addRow(QStringLiteral("Wildcard:"), edtWildcard);
    layout->addLayout(form);

    layout->addLayout(NewOkCancelRow(this, Button2, Button1, 12));
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
}

TAddDirectoryOptions TfrmAddDirectory::Options() const
{
    return {cbAddDirs->isChecked(), cbAddSubDirs->isChecked(), cbAddFiles->isChecked(), edtWildcard->text()};
}

bool ExecuteAddDirectory(const TFormContext& context, TAddDirectoryOptions& options, QWidget* parent)
{
    TfrmAddDirectory dialog(context, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.Options();
    return true;
}
