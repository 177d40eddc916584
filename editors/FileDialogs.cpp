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
