#pragma once

#include "platform/WineRegistry.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class IInnoMainWindow;
class TInnoPreferences;
class QAction;
class QComboBox;
class QMenu;
class QWidget;
class TInnoScript;

// What a window works on: the document and the preferences, both owned by the main window for the
// whole run, and the main window's requests. Any of them may be nullptr (a window shown on its own).
struct TFormContext {
    TInnoScript* script = nullptr;
    TInnoPreferences* preferences = nullptr;
    IInnoMainWindow* requests = nullptr;
};

// What every window of the program shares: the right-click menu of edit fields with the Inno
// Setup constants and the script's setup directories, the Windows version menus, the edit actions,
// and the document, preferences and main-window requests it was handed.
// A mixin: a window derives from its Qt window class first and from this second.
class TfrmInnoBase {
public:
    TfrmInnoBase(QWidget* form, const TFormContext& context);
    virtual ~TfrmInnoBase();
    TfrmInnoBase(const TfrmInnoBase&) = delete;
    TfrmInnoBase& operator=(const TfrmInnoBase&) = delete;

    // The window itself, e.g. as the parent of the dialogs it opens.
    QWidget* Form() const { return FForm; }
    TInnoScript* Script() const { return FContext.script; }
    TInnoPreferences* Preferences() const { return FContext.preferences; }
    IInnoMainWindow* Requests() const { return FContext.requests; }

    // Shared lookups.
    static QString CommonAppData();
    static QString TempDir();
    static QString HighlightInnoFile();
    static QString HighlightPasFile();
    static int AppBuild();
    // Inno Setup's install folder as registered; Inno Setup's list of code-signing tools.
    static QString InnoSetupDirFromRegistry();
    static QStringList GetSignTools();
    static void SetSignTools(const QStringList& tools, platform::TRegistryWriteDone done = {});

    // Clears the menu and adds one item per [Dirs] entry (Name without quotes).
    void PopulateSetupDirs(QMenu* menu);
    // Selects the first item equal to text without regard to case; none when absent.
    static void SelectComboItem(QComboBox* combo, const QString& text);
    // Makes popupEditWithDirs the right-click menu of an edit field (line edit, combo box,
    // lookup combo).
    void AttachEditMenu(QWidget* field);
    // Opens the constant menu for a field, e.g. from a lookup combo's drop-down button.
    void PopupEditMenuFor(QWidget* field, const QPoint& globalPos);
    // Replaces the target's whole text by the value and selects it.
    static void InsertIntoField(QWidget* target, const QString& value);
    // Opens a version menu for a button; the choice reaches WindowsVersionSelected or
    // WindowsNTVersionSelected.
    void PopupVersionMenu(bool nt, QWidget* button);

    QAction* EditUndo1;
    QAction* EditCut1;
    QAction* EditCopy1;
    QAction* EditPaste1;
    QAction* EditDelete1;
    QAction* SelectAll1;
    QMenu* popupEditWithDirs;
    QMenu* Setupdirectories;
    QMenu* popupWindows;
    QMenu* popupWindowsNT;

protected:
    // For the main window only: it owns its document and preferences as members, which exist only
    // after its bases are built, so it hands them over once from its constructor's body.
    void SetContext(const TFormContext& context) { FContext = context; }
    // Runs the show handling: fills "Setup directories". Windows call it from their show event.
    void FormShow();
    // A version item was chosen from the menu opened by button.
    virtual void WindowsVersionSelected(QAction* item, QWidget* button);
    virtual void WindowsNTVersionSelected(QAction* item, QWidget* button);

private:
    void EnableEditItems();
    // The field the edit menu was opened for, else the focused widget.
    QWidget* EditTarget() const;

    QWidget* FForm;
    TFormContext FContext;
};
