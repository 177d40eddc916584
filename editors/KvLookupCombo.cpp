#include "editors/KvLookupCombo.h"

#include "editors/KvLookupMenu.h"
#include "editors/MenuTarget.h"
#include "editors/MessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

namespace {

const QLatin1String kRedPrefix("RED|");
const QLatin1String kRecIdOpen("<recid>");
const QLatin1String kRecIdClose("</recid>");

// A small down arrow drawn by the style, as on a combo box.
QIcon dropDownIcon(const QWidget* widget)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(widget);
    option.rect = QRect(3, 4, 10, 8);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
    return QIcon(pixmap);
}

} // namespace

TKvLookupCombo::TKvLookupCombo(QWidget* parent)
    : QLineEdit(parent)
    , FMenu(new TKvLookupMenu(this))
{
    SetAllowInput(false);
    FButton = addAction(dropDownIcon(this), QLineEdit::TrailingPosition);
    FButton->setObjectName(QStringLiteral("DropDownButton"));
    connect(FButton, &QAction::triggered, this, [this] { RunGuarded(this, [this] { DropDown(); }); });
    connect(FMenu, &TKvLookupMenu::triggered, this, [this](QAction* item) { ItemChosen(item); });
    connect(this, &QLineEdit::textChanged, this, &TKvLookupCombo::OnChange);
    ApplyEnabledColour();
}

void TKvLookupCombo::AddItem(const QString& text, const QVariant& object)
{
    FItems.append({text, object, false});
}

void TKvLookupCombo::DisableLastAdded()
{
    if (!FItems.isEmpty())
        FItems.last().disabled = true;
}

QString TKvLookupCombo::VisibleText(const QString& item)
{
    QString text = item.startsWith(kRedPrefix) ? item.mid(kRedPrefix.size()) : item;
    const qsizetype recid = text.indexOf(kRecIdOpen);
    return recid < 0 ? text : text.left(recid);
}

QString TKvLookupCombo::RecID(const QString& item)
{
    const qsizetype open = item.indexOf(kRecIdOpen);
    if (open < 0)
        return {};
    const qsizetype start = open + kRecIdOpen.size();
    const qsizetype close = item.indexOf(kRecIdClose, start);
    return item.mid(start, close < 0 ? -1 : close - start);
}

int TKvLookupCombo::ItemIndex() const
{
    const QString current = text();
    for (int i = 0; i < FItems.size(); ++i) {
        if (VisibleText(FItems[i].text) == current)
            return i;
    }
    return -1;
}

void TKvLookupCombo::SetItemIndex(int index)
{
    setText(index >= 0 && index < FItems.size() ? VisibleText(FItems[index].text) : QString());
}

QVariant TKvLookupCombo::SelectedObject() const
{
    const int index = ItemIndex();
    return index < 0 ? QVariant() : FItems[index].object;
}

void TKvLookupCombo::SetSelectedObject(const QVariant& object)
{
    for (int i = int(FItems.size()) - 1; i >= 0; --i) {
        if (FItems[i].object == object) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

QString TKvLookupCombo::SelectedRecID() const
{
    const int index = ItemIndex();
    return index < 0 ? QString() : RecID(FItems[index].text);
}

void TKvLookupCombo::SetSelectedRecID(const QString& id)
{
    const QString markup = kRecIdOpen + id + kRecIdClose;
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems[i].text.contains(markup)) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

QString TKvLookupCombo::TextForUse(const QString& item)
{
    QString result = VisibleText(item);
    if (FOnGetText)
        FOnGetText(this, result);
    return result;
}

void TKvLookupCombo::SelectItem(const QString& wanted)
{
    for (const TKvItem& item : std::as_const(FItems)) {
        if (TextForUse(item.text).compare(wanted, Qt::CaseInsensitive) == 0) {
            setText(wanted);
            return;
        }
    }
    clear();
}

void TKvLookupCombo::SelectFirstIfBlank()
{
    if (!FItems.isEmpty() && (text().isEmpty() || text() == QLatin1String("-")))
        setText(TextForUse(FItems.first().text));
}

void TKvLookupCombo::DropDown()
{
    const QPoint below = mapToGlobal(rect().bottomLeft());
    if (FCustomMenu) {
        SetMenuTarget(FCustomMenu, this);
        FCustomMenu->popup(below);
        return;
    }
    setFocus(Qt::PopupFocusReason);
    Q_EMIT OnDropDown();
    RebuildMenu();
    FMenu->setMinimumWidth(width());
    FMenu->Popup(below);
}

void TKvLookupCombo::RebuildMenu()
{
    FMenu->Clear();
    const int shown = std::min(int(FItems.size()), std::max(FMaxItems, 0));
    for (int i = 0; i < shown; ++i) {
        const QString& item = FItems[i].text;
        const qsizetype recid = item.indexOf(kRecIdOpen);
        const bool newColumn = FDropDownCount > 0 && i > 0 && i % FDropDownCount == 0;
        QAction* action = FMenu->AddItem(recid < 0 ? item : item.left(recid), newColumn);
        action->setEnabled(!FItems[i].disabled);
        action->setData(i);
    }
    auto addCommand = [this](const QString& caption, void (TKvLookupCombo::*signal)()) {
        FMenu->AddSeparator();
        FConfigItem = FMenu->AddItem(caption);
        connect(FConfigItem, &QAction::triggered, this, signal);
    };
    if (FAddConfigure)
        addCommand(QStringLiteral("Configure..."), &TKvLookupCombo::OnConfigureClicked);
    if (FAddLookup)
        addCommand(QStringLiteral("Lookup..."), &TKvLookupCombo::OnLookupClicked);
}

void TKvLookupCombo::ItemChosen(QAction* item)
{
    if (!item || !item->data().isValid())
        return; // Configure... and Lookup... raise their own events
    // The item's visible text exactly: an "&" or a "RED|" prefix stays out of the field.
    const QString chosen = TextForUse(FItems.value(item->data().toInt()).text);
    if (FAutoPopulate)
        setText(chosen);
    Q_EMIT OnItemSelected();
}

// A disabled combo shows the button face, an enabled one the window colour.
void TKvLookupCombo::ApplyEnabledColour()
{
    QPalette pal = palette();
    pal.setBrush(QPalette::Disabled, QPalette::Base, pal.brush(QPalette::Active, QPalette::Button));
    setPalette(pal);
}
