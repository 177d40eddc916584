#include "editors/AddDirectory.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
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
    auto* title = new QWidget(this);
    title->setAutoFillBackground(true);
    QPalette white = title->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(white);
    auto* titleLayout = new QVBoxLayout(title);
    auto* main = new QLabel(QStringLiteral("Directory Options"), title);
    QFont bold = main->font();
    bold.setBold(true);
    main->setFont(bold);
    auto* sub = new QLabel(QStringLiteral("Add Directory Options"), title);
    sub->setIndent(12);
    titleLayout->addWidget(main);
    titleLayout->addWidget(sub);
    layout->addWidget(title);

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

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addStretch(1);
    Button2 = new QPushButton(QStringLiteral("&Ok"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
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
