#pragma once

#include "settings/DirectiveControls.h"

#include <QStringList>

class QSpinBox;
class QStackedWidget;
class TInnoScript;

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

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    void MethodChosen();
    void ShowLevelControl();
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
    TVersionPairControl(const TSetupDirective& directive, TfrmSettings& form, QWidget* parent);
    QString Written() const override;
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
};

// UninstallDisplayIcon: one of the files the script installs ([Files] destinations) and an
// icon in it ("{app}\MyProg.exe,2"). A file the list does not offer, or an icon number the file
// does not show, is kept as an item of its own.
class TUninstallIconControl final : public TDirectiveControl {
public:
    TUninstallIconControl(const TSetupDirective& directive, TInnoScript* script, QWidget* parent);
    QString Written() const override;
    void AddRows(QFormLayout* form) override;
    void SetEnabled(bool enabled) override;
    bool FileChosen() const;
    // Takes the script's [Files] lines; done before reading the value.
    void LoadSection();
    // Fills the file list with one item per [Files] entry, in section order. The list does this
    // itself when the user first reaches for it.
    void FillFiles();

protected:
    void DoRead(const QString& value) override;
    void Clear() override;

private:
    void RebuildIcons();
    // The [Files] line of a list item; empty for a file of its own.
    QString EntryLineOf(int item) const;
    TInnoScript* FScript;
    QStringList FSectionLines; // the body lines of [Files]
    QStringList FEntryLines;   // the [Files] line of each item, in list order
    bool FFilled = false;
    QComboBox* FFile;
    QComboBox* FIcon;
    QLabel* FIconLabel = nullptr;
};
