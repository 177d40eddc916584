#include "mainwindow/CompilerNotice.h"

#include "platform/InnoSetupLocations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

TCompilerNotice::TCompilerNotice(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlNoCompiler"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 244, 206)); // a pale yellow, as for a warning
    colours.setColor(QPalette::WindowText, QColor(60, 45, 0));
    setPalette(colours);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 6, 6);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    icon->setAlignment(Qt::AlignVCenter);
    auto* text = FText = new QLabel(platform::MissingCompilerAdvice(), this);
    text->setObjectName(QStringLiteral("lblNoCompiler"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnCloseNoCompiler"));
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Close"));
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignTop);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}

void TCompilerNotice::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A wrapped label asks for the height of a narrow guess; give it that of its real width.
    FText->setFixedHeight(FText->heightForWidth(FText->width()));
}
