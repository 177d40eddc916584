#include "mainwindow/NavigationBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

const QColor TNavigationBar::BarColor(214, 223, 247);
const QColor TNavigationBar::CaptionColor(83, 115, 215);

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
    QPalette pal = palette();
    pal.setColor(QPalette::Window, white ? QColor(Qt::white) : TNavigationBar::BarColor);
    setPalette(pal);
    update();
}

void TNavEntry::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    FIcon.paint(&painter, QRect(6, (height() - 16) / 2, 16, 16));
    painter.setPen(TNavigationBar::CaptionColor);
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
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BarColor);
    setPalette(pal);
    setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("Setup Options"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    title->setFont(titleFont);
    QPalette titlePal = title->palette();
    titlePal.setColor(QPalette::WindowText, CaptionColor);
    title->setPalette(titlePal);
    layout->addWidget(title);

    FScrollBox = new QScrollArea(this);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setWidgetResizable(true);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setPalette(pal);
    FEntriesBox = new QWidget;
    FEntriesBox->setAutoFillBackground(true);
    FEntriesBox->setPalette(pal);
    auto* entries = new QVBoxLayout(FEntriesBox);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(1);
    entries->addStretch();
    FScrollBox->setWidget(FEntriesBox);
    layout->addWidget(FScrollBox, 1);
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
