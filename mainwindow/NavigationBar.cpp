#include "mainwindow/NavigationBar.h"

#include "widgets/Theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TNavEntry::TNavEntry(const QString& name, const QString& caption, int tag, const QIcon& icon, QWidget* parent)
    : QFrame(parent)
    , FCaption(caption)
    , FTag(tag)
    , FIcon(icon)
{
    setObjectName(name);
    setFixedHeight(26);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    ApplyLook(false, false);
}

void TNavEntry::SetSelected(bool selected)
{
    FSelected = selected;
    ApplyLook(selected, selected);
}

void TNavEntry::ApplyLook(bool lowered, bool white)
{
    FWhite = white;
    setFrameShape(lowered ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    // Set only when it changes: setting it sends the palette change this follows.
    const QColor window = white ? theme::PanelBackground() : theme::BarBackground();
    if (palette().color(QPalette::Window) != window) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, window);
        setPalette(pal);
    }
    update();
}

void TNavEntry::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    FIcon.paint(&painter, QRect(6, (height() - 16) / 2, 16, 16));
    painter.setPen(theme::AccentText());
    QString shown = FCaption;
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    painter.drawText(rect().adjusted(24, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void TNavEntry::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    ApplyLook(true, FWhite);
}

void TNavEntry::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    if (!FWhite)
        ApplyLook(false, false);
}

void TNavEntry::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        ApplyLook(frameShape() == QFrame::Panel, FWhite);
}

void TNavEntry::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked(this);
}

TNavigationBar::TNavigationBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlNavBar"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    FTitle = new QLabel(QStringLiteral("Setup Options"), this);
    QFont titleFont = FTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    FTitle->setFont(titleFont);
    layout->addWidget(FTitle);

    FScrollBox = new QScrollArea(this);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FEntriesBox = new QWidget;
    FEntriesBox->setAutoFillBackground(true);
    auto* entries = new QVBoxLayout(FEntriesBox);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(1);
    entries->addStretch();
    FScrollBox->setWidget(FEntriesBox);
    layout->addWidget(FScrollBox, 1);
    ApplyColors();
}

void TNavigationBar::ApplyColors()
{
    // Set only when it changes: setting it sends the palette change this follows.
    if (!FTitle)
        return; // still being built
    if (palette().color(QPalette::Window) == theme::BarBackground()
        && FTitle->palette().color(QPalette::WindowText) == theme::AccentText())
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::BarBackground());
    setPalette(pal);
    FScrollBox->setPalette(pal);
    FEntriesBox->setPalette(pal);
    QPalette titlePal = FTitle->palette();
    titlePal.setColor(QPalette::WindowText, theme::AccentText());
    FTitle->setPalette(titlePal);
}

void TNavigationBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        ApplyColors();
}

TNavEntry* TNavigationBar::AddEntry(const QString& name, const QString& caption, int tag, const QIcon& icon)
{
    auto* entry = new TNavEntry(name, caption, tag, icon, FEntriesBox);
    auto* entries = static_cast<QVBoxLayout*>(FEntriesBox->layout());
    entries->insertWidget(entries->count() - 1, entry);
    FEntries.append(entry);
    return entry;
}

void TNavigationBar::Select(TNavEntry* entry)
{
    for (TNavEntry* other : FEntries) {
        if (other != entry)
            other->SetSelected(false);
    }
    if (entry)
        entry->SetSelected(true);
}

void TNavigationBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The scroll box is 179 pixels wide with its scroll bar and 163 without.
    FScrollBox->setMinimumWidth(FScrollBox->verticalScrollBar()->isVisible() ? 179 : 163);
}
