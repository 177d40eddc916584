#pragma once

#include <QFrame>

class QLabel;

// The bar above the pages that says, once per start, that no Inno Setup compiler was found and
// what to do about it. Its close button hides it for the rest of the run.
class TCompilerNotice : public QFrame {
    Q_OBJECT
public:
    explicit TCompilerNotice(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* FText;
};
