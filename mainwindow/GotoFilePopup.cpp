#include "mainwindow/GotoFilePopup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

TGotoFilePopup::TGotoFilePopup(const QList<TFile>& files, QWidget* parent)
    : QDialog(parent)
    , FFilter(new QLineEdit(this))
    , FList(new QListWidget(this))
{
    setObjectName(QStringLiteral("GotoFilePopup"));
    setWindowTitle(QStringLiteral("Go to File"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FFilter->setObjectName(QStringLiteral("edtFilter"));
    FFilter->setPlaceholderText(QStringLiteral("Type part of a file name"));
    FFilter->setClearButtonEnabled(true);
    FList->setObjectName(QStringLiteral("lstFiles"));
    layout->addWidget(FFilter);
    layout->addWidget(FList);
    for (const TFile& file : files) {
        const QFileInfo info(file.path);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1   %2%3").arg(info.fileName(), QDir::toNativeSeparators(info.path()),
                                            file.exists ? QString() : QStringLiteral("  (not found)")),
            FList);
        item->setData(kPathRole, file.path);
        item->setToolTip(file.path);
        if (!file.exists)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    FFilter->installEventFilter(this);
    connect(FFilter, &QLineEdit::textChanged, this, &TGotoFilePopup::ApplyFilter);
    connect(FFilter, &QLineEdit::returnPressed, this, &TGotoFilePopup::PickCurrent);
    connect(FList, &QListWidget::itemActivated, this, &TGotoFilePopup::PickCurrent);
    ApplyFilter(QString());
    resize(520, 300);
}

QString TGotoFilePopup::Pick(const QList<TFile>& files, QWidget* parent)
{
    TGotoFilePopup popup(files, parent);
    if (parent)
        popup.move(parent->mapToGlobal(QPoint((parent->width() - popup.width()) / 2, parent->height() / 6)));
    popup.FFilter->setFocus();
    popup.exec();
    return popup.Picked();
}

QStringList TGotoFilePopup::Shown() const
{
    QStringList shown;
    for (int i = 0; i < FList->count(); ++i)
        if (!FList->item(i)->isHidden())
            shown.append(FList->item(i)->data(kPathRole).toString());
    return shown;
}

void TGotoFilePopup::ApplyFilter(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < FList->count(); ++i) {
        QListWidgetItem* item = FList->item(i);
        const QString path = item->data(kPathRole).toString();
        const bool fits = std::all_of(words.begin(), words.end(),
                                      [&path](const QString& word) { return path.contains(word, Qt::CaseInsensitive); });
        item->setHidden(!fits);
        if (fits && !first && (item->flags() & Qt::ItemIsEnabled))
            first = item;
    }
    FList->setCurrentItem(first);
}

void TGotoFilePopup::PickCurrent()
{
    QListWidgetItem* item = FList->currentItem();
    if (!item || item->isHidden() || !(item->flags() & Qt::ItemIsEnabled))
        return;
    FPicked = item->data(kPathRole).toString();
    accept();
}

bool TGotoFilePopup::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down in the filter move through the list.
    if (watched == FFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QApplication::sendEvent(FList, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
