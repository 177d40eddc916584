#include "editors/ListMessageDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TListMessageDialog::TListMessageDialog(QWidget* parent, const QString& text, const QStringList& items)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListMessage"));
    setWindowTitle(QApplication::applicationName());
    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    lblText = new QLabel(text, this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    lstItems->addItems(items);
    lstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    btnOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(lblText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstItems, 1);
    layout->addWidget(buttons);

    // A list of a few rows at least, then a size that never grows with the items: the list
    // scrolls, and the dialog stays within the screen; the user may make it larger.
    lstItems->setMinimumHeight(4 * lstItems->fontMetrics().height() + 8);
    resize(std::max(520, sizeHint().width()), std::max(380, sizeHint().height()));
    if (const QScreen* shown = parent ? parent->screen() : QApplication::primaryScreen()) {
        const QRect room = shown->availableGeometry();
        resize(std::min(width(), room.width() * 9 / 10), std::min(height(), room.height() * 8 / 10));
    }
}
