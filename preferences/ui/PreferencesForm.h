#pragma once

#include "editors/InnoBaseForm.h"
#include "language/HighlightAttributes.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QsciScintilla;
class TColorCodeButton;
class TPascalLexer;
class TScriptLexer;

// "Preferences": the preferences object (edited in place on OK), the colours and font styles of
// the two highlighters (the attributes the user changed are written to their attribute files on
// OK), and Inno Setup's code-signing tools (written to the registry at each change). The start-up
// radio buttons and the sign-tool changes outlive a Cancel; an import reaches the controls only,
// and the preferences with OK.
class TfrmPreferences final : public QDialog, public TfrmInnoBase {
    Q_OBJECT
public:
    explicit TfrmPreferences(const TFormContext& context, QWidget* parent = nullptr);
    ~TfrmPreferences() override;

    // Selects the first navigation entry with that text and its page; the first one for "".
    void SelectTab(const QString& tab);
    int CurrentPage() const;

    // The attribute selected in each element list, or nullptr.
    const THighlightAttribute* SelectedInnoElement() const;
    const THighlightAttribute* SelectedPascalElement() const;
    const THighlightAttributes& InnoAttributes() const { return FInno; }
    const THighlightAttributes& PascalAttributes() const { return FCode; }
    QStringList SignTools() const { return FSignTools; }
    // OK wrote a highlighter attribute file (an attribute differed from the one shown at first).
    bool HighlightingWritten() const { return FHighlightingWritten; }

    // The commands of the window, reachable for tests as the buttons and menu items call them.
    void ImportPreferences();
    void ExportPreferences();
    void AddSignTool();
    void EditSignTool();
    void DeleteSignTool();
    void SetInnoDefaults();
    void SetPascalDefaults();

    QListWidget* JvImageListBox1;
    QStackedWidget* PageControl1;
    // General
    QLineEdit* edtCompilerDir;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QComboBox* edtScriptSection;
    QSpinBox* edtListViewFontSize;
    QCheckBox* cbCompilerCheck;
    QCheckBox* cbUnusedNameHints;
    // Editor Settings
    TColorCodeButton* edtInnoActive;
    TColorCodeButton* edtInnoBackground;
    QLabel* Label23;
    QComboBox* cbTabPosition;
    TColorCodeButton* edtPascalBackground;
    TColorCodeButton* edtPascalActive;
    QLabel* Label24;
    QFontComboBox* edtFontName;
    QSpinBox* edtFontSize;
    QSpinBox* edtTab;
    QCheckBox* cbTabsToSpaces;
    // How the editors show the text, and the window's look
    QComboBox* cbTheme;
    QCheckBox* cbFolding;
    QCheckBox* cbWordWrap;
    QCheckBox* cbShowWhitespace;
    QCheckBox* cbShowLineEnds;
    QCheckBox* cbIndentationGuides;
    QCheckBox* cbHighlightOccurrences;
    QCheckBox* cbBraceMatching;
    QCheckBox* cbChangeHistory;
    // Highlighting
    QListWidget* lbInnoElements;
    TColorCodeButton* JvColorComboBox1;
    QCheckBox* cbBold;
    QCheckBox* cbItalic;
    QCheckBox* cbUnderline;
    QsciScintilla* synEditInno;
    QListWidget* lbPascalElements;
    TColorCodeButton* JvColorComboBox2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QsciScintilla* synEditPascal;
    // Internet Updates
    QCheckBox* cbBasicAuth;
    QLineEdit* edtProxyServer;
    QSpinBox* edtProxyPort;
    QLineEdit* edtUsername;
    QLineEdit* edtPassword;
    // Code Signing
    QTreeWidget* ListView1;
    QPushButton* btnAddSignTool;
    QPushButton* btnEditSignTool;
    QPushButton* btnDeleteSignTool;
    // Below the pages
    QPushButton* btnImportExport;
    QMenu* menuImportExport;
    QAction* actImport;
    QAction* actExport;
    QPushButton* Button3; // OK
    QPushButton* Button2; // Cancel

public Q_SLOTS:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:

    void BuildWindow();
    QWidget* BuildGeneralPage();
    QWidget* BuildEditorPage();
    QWidget* BuildHighlightPage(bool inno);
    QWidget* BuildProxyPage();
    QWidget* BuildSigningPage();
    void ConnectControls();

    // Puts the preferences, the samples, the element lists and the sign tools into the controls.
    void ShowValues();
    // The preferences the controls started from: an imported set, else the program's.
    const TInnoPreferences* ShownPreferences() const;
    // Copies the controls into the preferences.
    void ApplyControls(TInnoPreferences& preferences) const;
    // Writes the attributes that differ from the ones first shown; throws ECorvaneError.
    void SaveChangedAttributes();
    void ShowElement(bool inno);
    void ElementEdited(bool inno);
    void ShowSignTools();
    void UpdateSignToolButtons();
    // Writes the list to the registry and reads it back.
    void WriteSignTools();
    void ApplySampleLooks();
    void ApplyHighlighting();

    THighlightAttributes FInno;
    THighlightAttributes FCode;
    // The attributes as the window opened: what the editors show.
    THighlightAttributes FInnoOpened;
    THighlightAttributes FCodeOpened;
    bool FHighlightingWritten = false;
    // An imported set of preferences: shown, and taken over on OK.
    std::unique_ptr<TInnoPreferences> FImported;
    bool FSignToolsImported = false;
    QStringList FSignTools;
    TScriptLexer* FInnoLexer = nullptr;
    TPascalLexer* FPascalLexer = nullptr;
    QString FShownFontFamily;
    bool FShowing = false; // controls are being filled: their signals change nothing
};

// Opens the dialog on the navigation entry with that text ("" for the first) and returns its result.
// highlightingWritten (when given) tells whether OK wrote a highlighter attribute file.
int ExecutePreferences(const TFormContext& context, const QString& tab, QWidget* parent = nullptr,
                       bool* highlightingWritten = nullptr);

// The start-up section list of the General page, in order (the last entry is empty).
QStringList StartupSectionCaptions();
