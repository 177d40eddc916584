#pragma once

#include "editors/BaseEdit.h"
#include "editors/FlagTable.h"

class QToolButton;

// Programs run before or after compiling, kept in the script's own sections: the program, its
// parameters and how it runs.
class TfrmBaseCompileAction : public TfrmBaseEdit {
    Q_OBJECT
public:
    const TFlagTable& Flags() const { return FFlags; }

    QWidget* tabFlags;
    TKvLookupCombo* edtFilename; // the constant menu drops down from its button
    QToolButton* btnFilename;    // browse
    QLineEdit* edtParameters;

protected:
    TfrmBaseCompileAction(const TFormContext& context, std::unique_ptr<TInnoSectionList> records,
                          const TEntryList& entries, QWidget* parent);
    void AddFields() override;
    void ValidateControls(QStringList& messages) override;

private:
    void BrowseFilename();

    TFlagTable FFlags;
};

class TfrmPreCompileAction final : public TfrmBaseCompileAction {
    Q_OBJECT
public:
    TfrmPreCompileAction(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

class TfrmPostCompileAction final : public TfrmBaseCompileAction {
    Q_OBJECT
public:
    TfrmPostCompileAction(const TFormContext& context, const TEntryList& entries, QWidget* parent = nullptr);
};

bool ExecutePreCompileAction(const TFormContext& context, const TEntryList& entries,
                             std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
bool ExecutePostCompileAction(const TFormContext& context, const TEntryList& entries,
                              std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent = nullptr);
