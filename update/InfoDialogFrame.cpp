#include "update/InfoDialogFrame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The white band at the top: a bold title and a line below it.
QWidget* newTitleBand(const QString& title, const QString& subtitle)
{
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("titleBand"));
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(pal);
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(14, 10, 14, 10);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    auto* subtitleLabel = new QLabel(subtitle);
    subtitleLabel->setObjectName(QStringLiteral("lblSubtitle"));
    subtitleLabel->setIndent(12);
    layout->addWidget(subtitleLabel);
    return band;
}

} // namespace

QVBoxLayout* NewInfoDialogLayout(QDialog* dialog, const QString& title, const QString& subtitle)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(newTitleBand(title, subtitle));
    return layout;
}

QFormLayout* NewInfoForm()
{
    auto* form = new QFormLayout;
    form->setContentsMargins(24, 12, 24, 6);
    form->setHorizontalSpacing(16);
    return form;
}

QDialogButtonBox* NewInfoButtons(QDialog* dialog, bool withCancel)
{
    auto* buttons = new QDialogButtonBox;
    buttons->setContentsMargins(10, 0, 10, 0);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    if (withCancel)
        buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
