#pragma once

#include "editors/EntryDialog.h"
#include "editors/InnoBaseForm.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TInnoScriptMessage;

// What the two message dialogs share: one message of the script under edit (its text with "%n"
// shown as line breaks), the language it overrides for, OK and Cancel. OK writes only what the
// user changed, so a message opened and confirmed keeps its bytes.
class TfrmBaseMessageDetails : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    TInnoScriptMessage* MessageObj() const { return FMessage; }

    QWidget* pnlTitle;
    QLabel* lblMainTitle;
    QLabel* lblSubTitle;
    QTabWidget* PageControl2;
    QWidget* tabFlags;
    QComboBox* cbLanguages;
    QPlainTextEdit* edtCustomMessage;
    QPushButton* Button2; // OK
    QPushButton* Button1; // Cancel

    // OK: checks the input; shows the first problem and stays open, or stores and closes.
    void Button2Click();

protected:
    TfrmBaseMessageDetails(const TFormContext& context, TInnoScriptMessage* message, QWidget* parent);
    QGridLayout* Fields() const { return FFields; }
    // A labelled row of the page; the language and custom text rows, where the dialog puts them.
    void AddRow(const QString& caption, QWidget* field);
    void AddLanguageRow();
    void AddCustomMessageRow();
    // The message's ID into the dialog's own field, and the problems with the input in order.
    virtual void LoadMessageID() = 0;
    virtual QStringList Problems() const = 0;
    virtual QString MessageIDText() const = 0;

    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void Store();

    TInnoScriptMessage* FMessage;
    QGridLayout* FFields;
    QWidget* FLastField = nullptr;
    bool FLoaded = false;
    QString FShownText;
    int FShownLanguage = -1;
};

// A [Messages] entry: one of Inno Setup's standard messages, chosen from the names of the
// compiler's "Default.isl", with its standard text beside the new one.
class TfrmMessageDetails final : public TfrmBaseMessageDetails {
    Q_OBJECT
public:
    TfrmMessageDetails(const TFormContext& context, TInnoScriptMessage* message, QWidget* parent = nullptr);

    // The compiler folder's "Default.isl".
    QString MessagesFile() const;

    QComboBox* cbMessageID;
    QPlainTextEdit* edtDefaultMessage;

protected:
    void LoadMessageID() override;
    QStringList Problems() const override;
    QString MessageIDText() const override;

private:
    void ShowDefaultMessage();

    // The standard texts by name, read once when the dialog opens.
    QHash<QString, QString> FDefaults;
    int FShownID = -1;
};

// A [CustomMessages] entry: a message of the script's own, under a name the user types.
class TfrmCustomMessageDetails final : public TfrmBaseMessageDetails {
    Q_OBJECT
public:
    TfrmCustomMessageDetails(const TFormContext& context, TInnoScriptMessage* message, QWidget* parent = nullptr);

    QLineEdit* edtMessageID;

protected:
    void LoadMessageID() override;
    QStringList Problems() const override;
    QString MessageIDText() const override;
};

// The entry functions: with no entries a new message, handed back detached in `created` on OK;
// otherwise the first entry, whose line is rewritten on OK when it changed.
bool ExecuteMessageDetails(const TFormContext& context, const TEntryList& entries,
                           std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
bool ExecuteCustomMessageDetails(const TFormContext& context, const TEntryList& entries,
                                 std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
