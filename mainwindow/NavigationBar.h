#pragma once

#include <QFrame>
#include <QList>

class QLabel;
class QScrollArea;

// One entry of the navigation bar: a small picture and a caption; flat on the bar's colour, or
// lowered on the panel colour (white in the light theme) when selected or under the mouse.
class TNavEntry final : public QFrame {
    Q_OBJECT
public:
    TNavEntry(const QString& name, const QString& caption, int tag, const QIcon& icon, QWidget* parent);

    QString Caption() const { return FCaption; }
    int Tag() const { return FTag; }
    bool IsSelected() const { return FSelected; }
    void SetSelected(bool selected);

Q_SIGNALS:
    void Clicked(TNavEntry* entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyLook(bool lowered, bool white);

    QString FCaption;
    int FTag;
    QIcon FIcon;
    bool FSelected = false;
    bool FWhite = false;
};

// The bar left of the pages that chooses them (pnlNavBar).
class TNavigationBar final : public QFrame {
    Q_OBJECT
public:
    explicit TNavigationBar(QWidget* parent);
    TNavEntry* AddEntry(const QString& name, const QString& caption, int tag, const QIcon& icon);
    const QList<TNavEntry*>& Entries() const { return FEntries; }
    // Flattens every other entry and lowers this one on white.
    void Select(TNavEntry* entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyColors();

    QLabel* FTitle = nullptr;
    QScrollArea* FScrollBox = nullptr;
    QWidget* FEntriesBox = nullptr;
    QList<TNavEntry*> FEntries;
};
