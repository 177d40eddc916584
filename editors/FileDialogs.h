#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every file dialog of the program goes through this interface, so that tests can answer them.
// The program uses QFileDialog; tests install scripted answers. A chosen name comes back as it
// was chosen; an empty name means the dialog was cancelled.
class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // filter: Qt's form, "Scripts (*.iss);;All Files (*.*)".
    virtual QString OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // Asks no overwrite question: the caller asks its own once the name is complete.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // Several files at once; empty when cancelled. By default the single-file dialog.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter);
    // An existing folder; empty when cancelled. By default the open dialog's answer.
    virtual QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder);

    // The instance in use: QFileDialog unless another one was installed.
    static TFileDialogs& Current();
    // Installs dialogs (not owned); nullptr puts the QFileDialog one back.
    static void Install(TFileDialogs* dialogs);
};

class TQtFileDialogs final : public TFileDialogs {
public:
    QString OpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QStringList OpenFileNames(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString ExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override;
};
