#pragma once

#include <QLabel>

// The header of a section page: the page title in large type, a picture and the product's web
// address, underlined while the mouse is over it.
class TPageHeader final : public QWidget {
    Q_OBJECT
public:
    static QString WebAddress();
    static constexpr int PictureSize = 32;

    TPageHeader(const QString& title, const QIcon& picture, QWidget* parent);
    QString Title() const;

Q_SIGNALS:
    void PictureClicked();
    void WebClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyColors();

    QLabel* FTitle;
    QLabel* FPicture;
    QLabel* FWeb = nullptr;
};
