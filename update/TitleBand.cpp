#include "update/TitleBand.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* MakeTitleBand(const QString& title, const QString& subtitle)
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
