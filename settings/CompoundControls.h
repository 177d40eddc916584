#pragma once

#include "settings/DirectiveControls.h"

#include <QStringList>
#include <utility>

class QSpinBox;
class QStackedWidget;

// Compression: the method, and for lzma and lzma2 a named level, for zip and bzip a number
// ("lzma2/Ultra64", "zip/7", "none").
class TCompressionControl final : public TDirectiveControl {
public:
    TCompressionControl(const TSetupDirective& directive, QWidget* parent);
    QString Written() const override;
    void AddRows(QFormLayout* form) override;
    // The level controls follow the method's enabling rule, not the method list's own state.
    void SetLevelEnabled(bool enabled);
    QString Method() const;
    // The values the compiler in use takes ("zip/1", "lzma2/ultra64"): a method then offers only
    // the levels it takes. Without any (no help file) every level is offered.
    void OfferValues(const QStringList& values);
    // Whether the level list offers that level for the chosen method.
    bool OffersLevel(const QString& level) const;

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    void MethodChosen();
    void ShowLevelControl();
    // The levels the compiler takes after "method/" (all of them in letter case as listed).
    QStringList LevelsOf(const QString& method) const;
    // The numbers zip or bzip take (1 to 9 without the compiler's values), and the one it starts at.
    std::pair<int, int> NumberRange(const QString& method) const;
    static int DefaultNumber(const QString& method);
    QStringList FValues;
    QComboBox* FMethod;
    QComboBox* FLevel;
    QSpinBox* FNumber;
    QStackedWidget* FLevelPlace;
    QLabel* FLevelLabel = nullptr;
};

// MinVersion and OnlyBelowVersion: "windows,nt" in two edits, each with a button that drops
// down the version menu.
class TVersionPairControl final : public TDirectiveControl {
public:
    TVersionPairControl(const TSetupDirective& directive, TfrmInnoBase& form, QWidget* parent);
    QString Written() const override;
    // A version the compiler refuses, or one Setup never runs with.
    QString Problem() const override;
    QLineEdit* WindowsEdit() const { return FWindows; }
    QLineEdit* NtEdit() const { return FNt; }
    QToolButton* WindowsButton() const { return FWindowsButton; }
    QToolButton* NtButton() const { return FNtButton; }
    // A version chosen from the menu of one of the buttons; false when the button is not ours.
    bool VersionChosen(QWidget* button, const QString& version);

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    QLineEdit* FWindows;
    QLineEdit* FNt;
    QToolButton* FWindowsButton;
    QToolButton* FNtButton;
    bool FModern = true; // the compiler is Inno Setup 6 or newer
};
