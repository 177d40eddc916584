#pragma once

#include "editors/InnoBaseForm.h"
#include "model/FolderImport.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Add Directories": the options asked before a whole directory tree is added to the script.
class TfrmAddDirectory final : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    explicit TfrmAddDirectory(const TFormContext& context, QWidget* parent = nullptr);
    TAddDirectoryOptions Options() const;

    QCheckBox* cbAddDirs;
    QCheckBox* cbAddSubDirs;
    QCheckBox* cbAddFiles;
    QLineEdit* edtWildcard;
    QPushButton* Button2; // OK
    QPushButton* Button1; // Cancel
};

// Shows the dialog; on OK fills options (the wildcard as typed, possibly empty).
bool ExecuteAddDirectory(const TFormContext& context, TAddDirectoryOptions& options, QWidget* parent = nullptr);
