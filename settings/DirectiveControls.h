#pragma once

#include "catalogue/SetupDirectives.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class TfrmInnoBase;

// The control of one directive on its page: reads the directive's value into the control,
// writes the control's value back, and is blanked for a directive the script repeats.
class TDirectiveControl {
public:
    TDirectiveControl(const TSetupDirective& directive, QWidget* parent);
    virtual ~TDirectiveControl();
    TDirectiveControl(const TDirectiveControl&) = delete;
    TDirectiveControl& operator=(const TDirectiveControl&) = delete;

    const TSetupDirective& Directive() const { return FDirective; }
    // Loading: the directive's value (the text after "=") into the control.
    void Read(const QString& value);
    // The value the control stands for, as it is written after "=".
    virtual QString Written() const = 0;
    // Adds the control's rows to its page.
    virtual void AddRows(QFormLayout* form);
    // Why the compiler would refuse the value the control stands for; empty when it takes it.
    virtual QString Problem() const { return {}; }

    // A repeated directive: its controls lose their value and stay disabled.
    void Blank();
    bool Blanked() const { return FBlanked; }
    // Enabling rules; a blanked control stays disabled. The bound label follows.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return FEnabled && !FBlanked; }

    QWidget* Row() const { return FRow; }
    QLabel* Label() const { return FLabel; }
    // Puts a widget after the control in its row (e.g. a Generate button); it keeps its own state.
    void AddToRow(QWidget* widget);
    // Called when the user changes the value (not while reading).
    void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

protected:
    virtual void DoRead(const QString& value) = 0;
    // Empties the control for Blank.
    virtual void Clear() = 0;
    // The widgets that take the control's enabled state.
    void Follow(QWidget* widget) { FWidgets.append(widget); }
    void Changed() const;
    bool Reading() const { return FReading; }
    QHBoxLayout* RowLayout() const { return FRowLayout; }
    // Paints an emptied edit or list in the button face colour, as disabled settings look.
    static void PaintBlanked(QWidget* widget);

private:
    const TSetupDirective& FDirective;
    QWidget* FRow;
    QHBoxLayout* FRowLayout;
    QLabel* FLabel = nullptr;
    QList<QWidget*> FWidgets;
    std::function<void()> FOnChange;
    bool FBlanked = false;
    bool FEnabled = true;
    bool FReading = false;
};

// Text, file and folder edits.
class TTextControl final : public TDirectiveControl {
public:
    TTextControl(const TSetupDirective& directive, TfrmInnoBase& form, QWidget* parent);
    QString Written() const override;
    // SetupIconFile: the compiler reads the icon, so it must be there and be an icon.
    QString Problem() const override;
    QLineEdit* Edit() const { return FEdit; }

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    void Browse(TfrmInnoBase& form);
    TfrmInnoBase& FForm;
    QLineEdit* FEdit;
};

// Check boxes: "true" or "yes" (trimmed, any case) checks.
class TFlagControl final : public TDirectiveControl {
public:
    TFlagControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;
    void AddRows(QFormLayout* form) override;
    bool Checked() const;
    QCheckBox* Box() const { return FBox; }

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    QCheckBox* FBox;
};

// Drop-down lists of fixed items, and the BackColorDirection list whose items are written in
// another form than they show. A value that is none of the items is shown as an item of its own
// and written back unchanged.
class TChoiceControl final : public TDirectiveControl {
public:
    TChoiceControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;
    QComboBox* Combo() const { return FCombo; }

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    QComboBox* FCombo;
};

// Number boxes. A value that is no number (a preprocessor expression such as {#DiskSize}) is shown
// as it stands and written back unchanged; typing accepts digits, or an expression beginning "{".
class TNumberControl final : public TDirectiveControl {
public:
    TNumberControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;
    // Outside the directive's limits (NumberLimits); an expression is not checked.
    QString Problem() const override;
    QLineEdit* Edit() const { return FEdit; }

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    QLineEdit* FEdit;
};

// Colour pickers: the colour table's names with their colours, any colour through the colour
// dialog. A value that is no colour is shown as it stands and written back unchanged.
class TColourControl final : public TDirectiveControl {
public:
    TColourControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;
    QComboBox* Combo() const { return FCombo; }

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    void ShowSwatch();
    QComboBox* FCombo;
    QLabel* FSwatch;
    QToolButton* FPick;
};

// LogFileOverwrite: the radio buttons Overwrite and Append.
class TLogMethodControl final : public TDirectiveControl {
public:
    TLogMethodControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    QRadioButton* FOverwrite;
    QRadioButton* FAppend;
};

// Combo box items carry their written value under this role; items that show a value the list
// does not offer are marked with the second.
constexpr int kComboValueRole = Qt::UserRole;
constexpr int kComboForeignRole = Qt::UserRole + 1;

// Selects the item whose value or caption equals the text (trimmed) without regard to case.
// Otherwise, when keepForeign, shows the text as an item of its own (none for an empty text),
// else selects nothing. Returns whether an item of the list matched.
bool ChooseComboItem(QComboBox* combo, const QString& text, bool keepForeign = true);

// The text before the first "," (all of it when there is none) and the text after it.
std::pair<QString, QString> SplitAtComma(const QString& value);

// The flag rule: the value, trimmed and in lower case, is "true" or "yes".
bool IsTrueValue(const QString& value);
