#include "mainwindow/PageHeader.h"

#include "widgets/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The icon drawn centred into a square of the given size, scaled up if it has no picture that large.
QPixmap pictureOfSize(const QIcon& icon, int size)
{
    const QSize wanted(size, size);
    const QPixmap best = icon.pixmap(wanted);
    if (best.isNull() || best.deviceIndependentSize().toSize() == wanted)
        return best;
    const qreal ratio = best.devicePixelRatio();
    QPixmap square(wanted * ratio);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    QSize shown = best.deviceIndependentSize().toSize();
    shown.scale(wanted, Qt::KeepAspectRatio);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint((size - shown.width()) / 2, (size - shown.height()) / 2), shown), best);
    return square;
}

} // namespace

QString TPageHeader::WebAddress()
{
    return QStringLiteral("www.corvane.org");
}

TPageHeader::TPageHeader(const QString& title, const QIcon& picture, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageHeader"));
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    FPicture = new QLabel(this);
    FPicture->setObjectName(QStringLiteral("imgPagePicture"));
    // Every page's picture at one size, so the title stays in place from page to page; a picture
    // drawn only smaller is scaled up.
    FPicture->setFixedSize(PictureSize, PictureSize);
    FPicture->setAlignment(Qt::AlignCenter);
    FPicture->setPixmap(pictureOfSize(picture, PictureSize));
    FPicture->setCursor(Qt::PointingHandCursor);
    FPicture->installEventFilter(this);
    layout->addWidget(FPicture);

    auto* texts = new QVBoxLayout;
    QString shown = title;
    FTitle = new QLabel(shown.replace(QLatin1String("&&"), QLatin1String("&")), this);
    FTitle->setObjectName(QStringLiteral("lblPageTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont big = FTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    FTitle->setFont(big);
    texts->addWidget(FTitle);
    FWeb = new QLabel(WebAddress(), this);
    FWeb->setObjectName(QStringLiteral("lblWebAddress"));
    FWeb->setCursor(Qt::PointingHandCursor);
    FWeb->installEventFilter(this);
    texts->addWidget(FWeb);
    layout->addLayout(texts, 1);
    ApplyColors();
}

void TPageHeader::ApplyColors()
{
    // Set only when it changes: setting it sends the palette change this follows.
    if (!FWeb)
        return; // still being built
    if (palette().color(QPalette::Window) == theme::PanelBackground()
        && FWeb->palette().color(QPalette::WindowText) == theme::AccentText())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::PanelBackground());
    setPalette(pal);
    QPalette webPal = FWeb->palette();
    webPal.setColor(QPalette::WindowText, theme::AccentText());
    FWeb->setPalette(webPal);
}

void TPageHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        ApplyColors();
}

QString TPageHeader::Title() const
{
    return FTitle->text();
}

bool TPageHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FWeb && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont f = FWeb->font();
        f.setUnderline(event->type() == QEvent::Enter);
        FWeb->setFont(f);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == FPicture)
            Q_EMIT PictureClicked();
        else if (watched == FWeb)
            Q_EMIT WebClicked();
    }
    return QWidget::eventFilter(watched, event);
}
