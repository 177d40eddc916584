#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <functional>

class TKvLookupCombo;
class TKvLookupMenu;

// May rewrite the text of an item before it is used.
using TKvGetTextEvent = std::function<void(TKvLookupCombo* sender, QString& text)>;

// One choice. The text may carry markup: a "RED|" prefix (drawn in red) and a record
// identifier written "<recid>" id "</recid>" after the visible text.
struct TKvItem {
    QString text;
    QVariant object;
    bool disabled = false;
};

// A single-line edit with a drop-down button. The button opens a menu built from the item list,
// or a menu of the form (CustomMenu) whose target then becomes this field.
class TKvLookupCombo : public QLineEdit {
    Q_OBJECT
public:
    explicit TKvLookupCombo(QWidget* parent = nullptr);

    QList<TKvItem>& Items() { return FItems; }
    const QList<TKvItem>& Items() const { return FItems; }
    void AddItem(const QString& text, const QVariant& object = {});
    // Marks the last item disabled.
    void DisableLastAdded();

    TKvLookupMenu* Menu() const { return FMenu; }
    QMenu* CustomMenu() const { return FCustomMenu; }
    void SetCustomMenu(QMenu* menu) { FCustomMenu = menu; }
    // When false the text cannot be typed (read-only, no caret).
    bool AllowInput() const { return !isReadOnly(); }
    void SetAllowInput(bool allow) { setReadOnly(!allow); }
    bool AutoPopulate() const { return FAutoPopulate; }
    void SetAutoPopulate(bool on) { FAutoPopulate = on; }
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int count) { FDropDownCount = count; }
    int MaxItems() const { return FMaxItems; }
    void SetMaxItems(int count) { FMaxItems = count; }
    bool AddConfigure() const { return FAddConfigure; }
    void SetAddConfigure(bool on) { FAddConfigure = on; }
    bool AddLookup() const { return FAddLookup; }
    void SetAddLookup(bool on) { FAddLookup = on; }
    // The last "Configure..." or "Lookup..." item added to the menu.
    QAction* ConfigItem() const { return FConfigItem; }
    void SetOnGetText(TKvGetTextEvent handler) { FOnGetText = std::move(handler); }

    // The first item whose visible text equals the field's text, or -1.
    int ItemIndex() const;
    // -1 empties the field; another index puts that item's visible text into it.
    void SetItemIndex(int index);
    // The object of the item at ItemIndex; none when -1.
    QVariant SelectedObject() const;
    // Selects the last item holding the object, or empties the field.
    void SetSelectedObject(const QVariant& object);
    // The record identifier of the item at ItemIndex; empty when none.
    QString SelectedRecID() const;
    // Selects the first item carrying the identifier, or empties the field.
    void SetSelectedRecID(const QString& id);
    // Puts text into the field when it equals, ignoring case, an item's text (after OnGetText);
    // otherwise empties the field.
    void SelectItem(const QString& text);
    // When the field is empty or "-", puts the first item's text (after OnGetText) into it.
    void SelectFirstIfBlank();

    // What the drop-down button does.
    void DropDown();

    // An item's text without its markup.
    static QString VisibleText(const QString& item);
    // An item's record identifier; empty when it has none.
    static QString RecID(const QString& item);

Q_SIGNALS:
    void OnChange();
    // Before the item menu opens; the owner may refill the items now.
    void OnDropDown();
    void OnItemSelected();
    void OnConfigureClicked();
    void OnLookupClicked();

private:
    QString TextForUse(const QString& item);
    void RebuildMenu();
    void ItemChosen(QAction* item);
    void ApplyEnabledColour();

    QList<TKvItem> FItems;
    TKvLookupMenu* FMenu;
    QPointer<QMenu> FCustomMenu;
    QAction* FButton;
    QPointer<QAction> FConfigItem;
    TKvGetTextEvent FOnGetText;
    bool FAutoPopulate = true;
    int FDropDownCount = 10;
    int FMaxItems = 10;
    bool FAddConfigure = false;
    bool FAddLookup = false;
};
