#pragma once

#include "settings/DirectiveControls.h"

#include <QStringList>

class TInnoScript;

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
