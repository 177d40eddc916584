#pragma once

#include "editors/InnoBaseForm.h"
#include "editors/MsgBoxCode.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Message Box Expert": writes a MsgBox call for the [Code] section from a message, an icon
// type, a button set, the way the call is embedded and the results the code tests.
class TfrmExpertMsgBox final : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    explicit TfrmExpertMsgBox(const TFormContext& context, QWidget* parent = nullptr);

    // Shows the dialog; on OK gives back the code and the caret offset. caretColumn: the
    // caller's caret column (kept for the caller, the code does not depend on it).
    static bool ExecuteExpertMsgBox(const TFormContext& context, int caretColumn, TMsgBoxCode& code,
                                    QWidget* parent = nullptr);

    TMsgBoxRequest Request() const;
    TMsgBoxCode GetCode() const { return GenerateMsgBoxCode(Request()); }

    int CursorPos = 0;
    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1;
    QListWidget* lbEmbed;
    // The type and button radio buttons and the result boxes, in the order of their enums.
    QList<QRadioButton*> TypeButtons;  // RadioButton3, RadioButton4, RadioButton1, RadioButton2
    QList<QRadioButton*> ButtonSets;   // rbOk ... rbRetryCancel
    QList<QCheckBox*> ResultBoxes;     // cbResultOk ... cbResultNo
    QPushButton* Button1; // Test
    QPushButton* Button3; // Ok
    QPushButton* Button2; // Cancel

private:
    void UpdateResultBoxes();
    void ResultClicked(QCheckBox* clicked);
    void ShowTest();
    TMsgBoxEmbed Embed() const;
    TMsgBoxButtons Buttons() const;

    bool FUpdating = false;
};
