#include "editors/FindInFilesDialog.h"

#include "editors/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHistoryKept = 10;

QComboBox* historyCombo(QWidget* parent, const QString& name, const QString& text, const QStringList& history)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(320);
    combo->addItems(history);
    combo->setCurrentText(text);
    return combo;
}

QStringList withOnTop(QStringList history, const QString& text)
{
    if (text.isEmpty())
        return history;
    history.removeAll(text);
    history.prepend(text);
    return history.mid(0, kHistoryKept);
}

QStringList itemsOf(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

TFindInFilesDialog::TFindInFilesDialog(const TFindInFilesRequest& request, bool replace, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FindInFilesDialog"));
    setWindowTitle(replace ? QStringLiteral("Replace in Files") : QStringLiteral("Find in Files"));
    auto* layout = new QVBoxLayout(this);

    auto* fields = new QFormLayout;
    cbFindText = historyCombo(this, QStringLiteral("cbFindText"), request.options.pattern, request.searchHistory);
    fields->addRow(QStringLiteral("&Find what:"), cbFindText);
    if (replace) {
        cbReplaceText = historyCombo(this, QStringLiteral("cbReplaceText"), request.replaceText, request.replaceHistory);
        fields->addRow(QStringLiteral("Re&place with:"), cbReplaceText);
    }
    layout->addLayout(fields);

    auto* options = new QHBoxLayout;
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    cbMatchCase->setChecked(request.options.caseSensitive);
    cbWholeWords = new QCheckBox(QStringLiteral("&Whole words only"), this);
    cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
    cbWholeWords->setChecked(request.options.wholeWords);
    cbRegularExpression = new QCheckBox(QStringLiteral("&Regular expression"), this);
    cbRegularExpression->setObjectName(QStringLiteral("cbRegularExpression"));
    cbRegularExpression->setChecked(request.options.regularExpression);
    if (replace)
        cbRegularExpression->setToolTip(QStringLiteral("In the replacement, \\0 stands for the match and \\1 to \\9 for its groups."));
    options->addWidget(cbMatchCase);
    options->addWidget(cbWholeWords);
    options->addWidget(cbRegularExpression);
    options->addStretch();
    layout->addLayout(options);

    auto* where = new QGroupBox(QStringLiteral("Look in"), this);
    auto* whereLayout = new QVBoxLayout(where);
    rbScript = new QRadioButton(QStringLiteral("The script and its #&include files"), where);
    rbScript->setObjectName(QStringLiteral("rbScript"));
    rbFolder = new QRadioButton(QStringLiteral("The files of a f&older:"), where);
    rbFolder->setObjectName(QStringLiteral("rbFolder"));
    (request.inFolder ? rbFolder : rbScript)->setChecked(true);
    whereLayout->addWidget(rbScript);
    whereLayout->addWidget(rbFolder);
    auto* folderRow = new QHBoxLayout;
    edFolder = new QLineEdit(request.folder, where);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), where);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    folderRow->addSpacing(20);
    folderRow->addWidget(edFolder, 1);
    folderRow->addWidget(btnBrowse);
    whereLayout->addLayout(folderRow);
    auto* patternRow = new QHBoxLayout;
    patternRow->addSpacing(20);
    auto* patternLabel = new QLabel(QStringLiteral("File &types:"), where);
    patternRow->addWidget(patternLabel);
    edFilePatterns = new QLineEdit(request.filePatterns, where);
    patternLabel->setBuddy(edFilePatterns);
    edFilePatterns->setObjectName(QStringLiteral("edFilePatterns"));
    edFilePatterns->setToolTip(QStringLiteral("File name patterns, separated by semicolons"));
    patternRow->addWidget(edFilePatterns, 1);
    cbSubfolders = new QCheckBox(QStringLiteral("With &subfolders"), where);
    cbSubfolders->setObjectName(QStringLiteral("cbSubfolders"));
    cbSubfolders->setChecked(request.subfolders);
    patternRow->addWidget(cbSubfolders);
    whereLayout->addLayout(patternRow);
    layout->addWidget(where);

    lblRefusal = new QLabel(this);
    lblRefusal->setObjectName(QStringLiteral("lblRefusal"));
    lblRefusal->setWordWrap(true);
    lblRefusal->setStyleSheet(QStringLiteral("color: #b00020;"));
    lblRefusal->hide();
    layout->addWidget(lblRefusal);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setText(replace ? QStringLiteral("Replace...") : QStringLiteral("Find"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(rbFolder, &QRadioButton::toggled, this, &TFindInFilesDialog::UpdateFolderFields);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = TFileDialogs::Current().ExistingDirectory(this, QStringLiteral("Look in Folder"), edFolder->text());
        if (!chosen.isEmpty()) {
            edFolder->setText(chosen);
            rbFolder->setChecked(true);
        }
    });
    // A refusal is for the values it judged.
    for (QCheckBox* box : {cbRegularExpression, cbMatchCase})
        connect(box, &QCheckBox::toggled, lblRefusal, &QLabel::hide);
    connect(cbFindText, &QComboBox::editTextChanged, lblRefusal, &QLabel::hide);
    UpdateFolderFields();
    cbFindText->setFocus();
    cbFindText->lineEdit()->selectAll();
}

void TFindInFilesDialog::UpdateFolderFields()
{
    for (QWidget* field : {static_cast<QWidget*>(edFolder), static_cast<QWidget*>(edFilePatterns), static_cast<QWidget*>(cbSubfolders)})
        field->setEnabled(rbFolder->isChecked());
}

TFindInFilesRequest TFindInFilesDialog::Request() const
{
    TFindInFilesRequest request;
    request.options = {cbFindText->currentText(), cbMatchCase->isChecked(), cbWholeWords->isChecked(),
                       cbRegularExpression->isChecked()};
    request.searchHistory = withOnTop(itemsOf(cbFindText), request.options.pattern);
    if (cbReplaceText) {
        request.replaceText = cbReplaceText->currentText();
        request.replaceHistory = withOnTop(itemsOf(cbReplaceText), request.replaceText);
    }
    request.inFolder = rbFolder->isChecked();
    request.folder = edFolder->text().trimmed();
    request.filePatterns = edFilePatterns->text().trimmed();
    request.subfolders = cbSubfolders->isChecked();
    return request;
}

QString TFindInFilesDialog::Refusal() const
{
    const TFindInFilesRequest request = Request();
    if (const QString error = TTextSearch(request.options).Error(); !error.isEmpty())
        return error;
    if (request.inFolder && (request.folder.isEmpty() || !QFileInfo(request.folder).isDir()))
        return QStringLiteral("The folder \"%1\" does not exist.").arg(request.folder);
    return {};
}

void TFindInFilesDialog::accept()
{
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        lblRefusal->setText(refusal);
        lblRefusal->show();
        return;
    }
    QDialog::accept();
}
