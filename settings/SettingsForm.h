#pragma once

#include "editors/InnoBaseForm.h"
#include "settings/SettingsLines.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TDirectiveControl;
class TOtherDirectivesPage;
struct TSetupDirective;

// "Project Settings": the [Setup] directives and the log file keys of [Corvane_Settings] as
// controls on pages, working on copies of the two sections' lines.
// On OK a directive is written only when the user changed its control: in place when the section
// has it (an emptied value removes the line), appended when it is new and differs from the
// control's default. A directive the section sets more than once is shown disabled and never
// touched. Every other line stays as it was.
class TfrmSettings final : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    explicit TfrmSettings(const TFormContext& context, QWidget* parent = nullptr);
    ~TfrmSettings() override;

    // The sections' lines: as handed in, and after OK as they are to be written.
    QStringList CurrentSettings() const { return FCurrentSettings; }
    void SetCurrentSettings(const QStringList& lines) { FCurrentSettings = lines; }
    QStringList CorvaneSettings() const { return FCorvaneSettings; }
    void SetCorvaneSettings(const QStringList& lines) { FCorvaneSettings = lines; }

    // Shows the page whose caption equals the text; the first page when none does.
    void SelectTab(const QString& caption);
    int CurrentPage() const;
    // Reads the lines into the controls; done once, when the dialog is first shown.
    void LoadSettings();
    // The names, in lower case, of the directives shown disabled because they repeat.
    const QSet<QString>& DisabledDirectives() const { return FDisabledControls; }
    TDirectiveControl* Control(const QString& name) const;

    QListWidget* JvImageListBox1;
    QStackedWidget* PageControl1;
    QLabel* lblDisabledSettings;
    QPushButton* Button3; // OK
    QPushButton* Button2; // Cancel
    QToolButton* JvSpeedButton1; // disk spanning presets
    QPushButton* Button1; // generate an application ID
    TOtherDirectivesPage* OtherDirectives;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void WindowsVersionSelected(QAction* item, QWidget* button) override;
    void WindowsNTVersionSelected(QAction* item, QWidget* button) override;

private:
    // SettingsPages.cpp
    void BuildWindow();
    // The compression levels and the obsolete directives of the compiler in use.
    void FollowCatalogue();
    QWidget* BuildPage(const QString& caption);
    QWidget* BuildSystemRequirements(QWidget* page);
    void AddPresetsButton();
    void AddGenerateButton();

    void DetectRepeatedDirectives();
    void ApplyEnablingRules();
    bool Checked(const QString& flag) const;
    void SelectPage(int index);
    void ShowDisabledExplanation();
    void GenerateAppId();
    // OK: writes the changed values into the copies; false keeps the dialog open.
    bool WriteSettings();

    QStringList FCurrentSettings;
    QStringList FCorvaneSettings;
    std::vector<std::unique_ptr<TDirectiveControl>> FControls; // in table order
    QHash<QString, TDirectiveControl*> FByName;                 // lower-case name
    QStringList FDefaults;   // each control's written value in its initial state
    QStringList FBaseline;   // each control's written value after loading
    QSet<QString> FDisabledControls;
    TSettingsLines FSetupLines;
    bool FLoaded = false;
    bool FModern = true; // the compiler is Inno Setup 6 or newer
    QSet<QString> FObsolete; // lower-case names of the directives the compiler in use ignores
};

// Runs the dialog on the two sections' lines, opened on the page with that caption (the first
// page for an empty one). On OK the lists are replaced by the lines to write; returns the
// dialog's result (QDialog::Accepted or Rejected).
int ExecuteSettings(const TFormContext& context, QStringList& setupLines, QStringList& corvaneLines,
                    const QString& page, QWidget* parent = nullptr);
