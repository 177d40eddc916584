#include "editors/TitlePanel.h"

#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* NewTitlePanel(QWidget* parent, QLabel*& title, QLabel*& subtitle)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlTitle"));
    panel->setAutoFillBackground(true);
    // White with black text in the light theme; the panel colour and the theme's text in the dark one.
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, theme::PanelBackground());
    white.setColor(QPalette::WindowText, theme::IsDark() ? panel->palette().color(QPalette::Text) : QColor(Qt::black));
    panel->setPalette(white);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 8, 12, 8);
    title = new QLabel(panel);
    title->setObjectName(QStringLiteral("lblMainTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    subtitle = new QLabel(panel);
    subtitle->setObjectName(QStringLiteral("lblSubTitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setIndent(12);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return panel;
}
