#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// A warning with a list of items (the missing files of a script, say): the text above a list that
// scrolls, and OK. However long the list, the dialog keeps the size of its first rows and fits on
// the screen, where a message box grows with every line.
class TListMessageDialog final : public QDialog {
    Q_OBJECT
public:
    TListMessageDialog(QWidget* parent, const QString& text, const QStringList& items);

    QLabel* lblText;
    QListWidget* lstItems;
    QPushButton* btnOk;
};
