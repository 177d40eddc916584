#pragma once

#include "model/TextSearch.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What Find in Files (or Replace in Files) looks for and where: the script with its #include
// files, or the files of a folder.
struct TFindInFilesRequest {
    TTextSearchOptions options;
    QString replaceText;
    bool inFolder = false;
    QString folder;
    QString filePatterns = QStringLiteral("*.iss;*.isi");
    bool subfolders = true;
    QStringList searchHistory; // newest first
    QStringList replaceHistory;
};

// Asks for a Find in Files or Replace in Files. OK is refused, with the reason under the fields,
// while there is nothing to find, the regular expression does not compile, or the folder is none.
class TFindInFilesDialog final : public QDialog {
    Q_OBJECT
public:
    TFindInFilesDialog(const TFindInFilesRequest& request, bool replace, QWidget* parent = nullptr);

    // The request as the dialog holds it; the texts lead their histories.
    TFindInFilesRequest Request() const;
    QString Refusal() const;

    void accept() override;

    QComboBox* cbFindText;
    QComboBox* cbReplaceText = nullptr;
    QCheckBox* cbMatchCase;
    QCheckBox* cbWholeWords;
    QCheckBox* cbRegularExpression;
    QRadioButton* rbScript;
    QRadioButton* rbFolder;
    QLineEdit* edFolder;
    QPushButton* btnBrowse;
    QLineEdit* edFilePatterns;
    QCheckBox* cbSubfolders;
    QLabel* lblRefusal;
    QPushButton* btnOK;

private:
    void UpdateFolderFields();
};
