#include "editors/FileDialogs.h"

#include <QFileDialog>

namespace {
TFileDialogs* installed = nullptr;
}

TFileDialogs& TFileDialogs::Current()
{
    static TQtFileDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

QStringList TFileDialogs::OpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter)
{
    const QString name = OpenFileName(parent, title, folder, filter);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

QString TFileDialogs::ExistingDirectory(QWidget* parent, const QString& title, const QString& folder)
{
    return OpenFileName(parent, title, folder, QString());
}

void TFileDialogs::Install(TFileDialogs* dialogs)
{
    installed = dialogs;
}

QString TQtFileDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString TQtFileDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QStringList TQtFileDialogs::OpenFileNames(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString TQtFileDialogs::ExistingDirectory(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}
