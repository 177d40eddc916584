#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QListWidget;

// Go to File: a small window listing files by name with their path; typed text keeps those
// whose name or path holds every typed word, Enter (or a double click) picks one.
class TGotoFilePopup final : public QDialog {
    Q_OBJECT
public:
    struct TFile {
        QString path;         // as the host reaches it
        bool exists = true;   // a file that is not there is listed, but cannot be picked
    };

    TGotoFilePopup(const QList<TFile>& files, QWidget* parent);

    // The file picked; empty when the popup was cancelled.
    QString Picked() const { return FPicked; }
    // The paths shown for the typed text, in order.
    QStringList Shown() const;
    QLineEdit* Filter() const { return FFilter; }

    // Shows the popup over parent; the path picked, empty when none.
    static QString Pick(const QList<TFile>& files, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter(const QString& text);
    void PickCurrent();

    QLineEdit* FFilter;
    QListWidget* FList;
    QString FPicked;
};
