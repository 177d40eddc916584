/*
 * Drives the lookup field through its public calls and through mouse and key events on its
 * drop-down menu, checking the field's text and which of its signals fire. Items are added as
 * strings that may carry a leading RED| mark and a <recid>…</recid> tail. The tests check that the
 * field shows only the visible part while the record id stays readable. DropDown must open the
 * menu before clickItem or Menu()->ItemRect are used, and most tests show the combo first so that
 * the menu can appear. Signal spies count OnItemSelected, OnConfigureClicked, OnLookupClicked,
 * OnDropDown and OnChange.
 */
#include "editors/KvLookupCombo.h"
#include "editors/KvLookupMenu.h"
#include "editors/MenuTarget.h"
#include "platform/CorvaneError.h"
#include "../mainwindow/ScriptedMessageBoxes.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds count items captioned "item 0" up to "item <count-1>", so a test can tell from a caption
// which item the menu shows; a count of 0 adds nothing.
void addNumbered(TKvLookupCombo& combo, int count)
{
    for (int i = 0; i < count; ++i)
        combo.AddItem(QStringLiteral("item %1").arg(i));
}

// Chooses an item of the open drop-down menu with the mouse, as a user does.
void clickItem(TKvLookupCombo& combo, int index)
{
    TKvLookupMenu* menu = combo.Menu();
    // QVERIFY returns from this helper only, so a closed menu fails the test, but the calling test
    // goes on with its next line.
    QVERIFY(menu->isVisible());
    // Aims at the centre of the item's rectangle in menu coordinates, and moves there before
    // clicking so the menu gets the hover a real pointer gives before the press.
    const QPoint at = menu->ItemRect(index).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
}

// Returns the captions of the menu's actions in menu order, separators and the Configure and
// Lookup entries included.
QStringList captions(const TKvLookupMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->Items())
        result.append(action->text());
    return result;
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows, and the slot of the same
// name without the suffix runs once per row.
class TestLookupCombo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markupIsHidden_data();
    void markupIsHidden();
    void choosingAnItemFillsTheField_data();
    void choosingAnItemFillsTheField();
    void disabledItemsCannotBeChosen();
    void menuColumnsAndLimit_data();
    void menuColumnsAndLimit();
    void configureAndLookupItems();
    void dropDownLetsOwnerRefill();
    void customMenuOpensInstead();
    void selectionByIndexObjectAndRecID();
    void selectItem_data();
    void selectItem();
    void selectFirstIfBlank_data();
    void selectFirstIfBlank();
    void allowInput();
    void errorsOfHandlersAreReported();
    void screenshot();
};

// Each row gives a raw item, the text the field shows for it and the record id read from it, empty
// where the item holds none. RED| counts only as a leading prefix, and an opening <recid> with no
// closing tag still yields the id up to the end of the string.
void TestLookupCombo::markupIsHidden_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("recid");
    QTest::newRow("plain") << "Name" << "Name" << "";
    QTest::newRow("red") << "RED|Name" << "Name" << "";
    QTest::newRow("record id") << "Name<recid>42</recid>" << "Name" << "42";
    QTest::newRow("red with record id") << "RED|Name<recid>7</recid>" << "Name" << "7";
    QTest::newRow("red only at the start") << "Name RED|x" << "Name RED|x" << "";
    QTest::newRow("unclosed record id") << "Name<recid>9" << "Name" << "9";
}

void TestLookupCombo::markupIsHidden()
{
    QFETCH(QString, item);
    QFETCH(QString, visible);
    QFETCH(QString, recid);
    // VisibleText and RecID are static, so the parsing is checked without building a widget.
    QCOMPARE(TKvLookupCombo::VisibleText(item), visible);
    QCOMPARE(TKvLookupCombo::RecID(item), recid);
}

// caption is what the menu item shows and expected is the field's text after the click. The menu
// keeps RED| in its caption while the field drops it, both drop the record id, and an ampersand is
// shown as written. With auto populate off, the field keeps its earlier text "before".
void TestLookupCombo::choosingAnItemFillsTheField_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("autoPopulate");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "{app}\\bin" << true << "{app}\\bin" << "{app}\\bin";
    QTest::newRow("record id left out") << "Name<recid>42</recid>" << true << "Name" << "Name";
    QTest::newRow("red prefix left out") << "RED|Missing" << true << "RED|Missing" << "Missing";
    QTest::newRow("ampersand kept") << "Docs & Help" << true << "Docs & Help" << "Docs & Help";
    QTest::newRow("no auto populate") << "Name" << false << "Name" << "before";
}

void TestLookupCombo::choosingAnItemFillsTheField()
{
    QFETCH(QString, item);
    QFETCH(bool, autoPopulate);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    TKvLookupCombo combo;
    combo.show();
    combo.setText(QStringLiteral("before"));
    // Puts the item under test at index 1, so the click targets a row other than the first.
    combo.AddItem(QStringLiteral("first"));
    combo.AddItem(item);
    combo.SetAutoPopulate(autoPopulate);
    // The spy is attached before DropDown, so it counts every OnItemSelected the click causes.
    QSignalSpy selected(&combo, &TKvLookupCombo::OnItemSelected);
    combo.DropDown();
    QCOMPARE(combo.Menu()->Items().at(1)->text(), caption);
    clickItem(combo, 1);
    QVERIFY(!combo.Menu()->isVisible());
    QCOMPARE(combo.text(), expected);
    // OnItemSelected fires once even when auto populate leaves the text alone.
    QCOMPARE(selected.size(), 1);
    // The record id is compared only when the field was filled, because SelectedRecID is found by
    // matching the field's text, and "before" matches no item.
    if (autoPopulate)
        QCOMPARE(combo.SelectedRecID(), TKvLookupCombo::RecID(item));
}

void TestLookupCombo::disabledItemsCannotBeChosen()
{
    TKvLookupCombo combo;
    combo.show();
    combo.AddItem(QStringLiteral("usable"));
    combo.AddItem(QStringLiteral("greyed"));
    // DisableLastAdded acts on the item added just before it, here "greyed" at index 1.
    combo.DisableLastAdded();
    QSignalSpy selected(&combo, &TKvLookupCombo::OnItemSelected);
    combo.DropDown();
    QVERIFY(combo.Menu()->Items().at(0)->isEnabled());
    QVERIFY(!combo.Menu()->Items().at(1)->isEnabled());
    clickItem(combo, 1);
    QVERIFY(combo.text().isEmpty());
    // A click on the greyed item neither fills the field nor emits OnItemSelected.
    QCOMPARE(selected.size(), 0);
    // The keyboard skips it as well.
    QTest::keyClick(combo.Menu(), Qt::Key_Down);
    QTest::keyClick(combo.Menu(), Qt::Key_Down);
    // After two Down presses the highlight is still on index 0, the only enabled item, and Return
    // then picks it.
    QCOMPARE(combo.Menu()->Highlighted(), 0);
    QTest::keyClick(combo.Menu(), Qt::Key_Return);
    QCOMPARE(combo.text(), QStringLiteral("usable"));
}

// items is how many are added, maxItems caps how many the menu shows and dropDownCount is the
// number of rows per column; columns gives the item count of each column from left to right. For
// example, 25 items capped at 10 show items 0–9 in one column, 25 items at 17 rows split 17 then
// 8, and 21 items at 7 rows fill three columns.
void TestLookupCombo::menuColumnsAndLimit_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("maxItems");
    QTest::addColumn<int>("dropDownCount");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("defaults show the first 10 in one column") << 25 << 10 << 10 << QList<int>{10};
    QTest::newRow("17 per column, up to 100") << 25 << 100 << 17 << QList<int>{17, 8};
    QTest::newRow("exactly one full column") << 17 << 100 << 17 << QList<int>{17};
    QTest::newRow("three columns") << 21 << 100 << 7 << QList<int>{7, 7, 7};
    QTest::newRow("no items") << 0 << 10 << 10 << QList<int>{};
}

void TestLookupCombo::menuColumnsAndLimit()
{
    QFETCH(int, items);
    QFETCH(int, maxItems);
    QFETCH(int, dropDownCount);
    QFETCH(QList<int>, columns);
    TKvLookupCombo combo;
    combo.show();
    addNumbered(combo, items);
    combo.SetMaxItems(maxItems);
    combo.SetDropDownCount(dropDownCount);
    combo.DropDown();
    TKvLookupMenu* menu = combo.Menu();
    // Count the items per column by their left edges; each column starts at the top.
    QList<int> counted;
    // -1 lies left of every item, so item 0 always opens the first column.
    int left = -1;
    for (int i = 0; i < menu->Items().size(); ++i) {
        const QRect r = menu->ItemRect(i);
        if (r.left() != left) {
            // A new column's left edge must lie right of the previous one, and its first item must
            // share item 0's top.
            QVERIFY(r.left() > left);
            QCOMPARE(r.top(), menu->ItemRect(0).top());
            counted.append(0);
            left = r.left();
        }
        ++counted.last();
        // Each item must lie wholly inside the menu's rectangle.
        QVERIFY(menu->rect().contains(r));
    }
    QCOMPARE(counted, columns);
    // The last shown caption is "item N-1" for N shown items, so the menu shows the first items in
    // order and leaves out the rest; with no items there is nothing to compare.
    if (!columns.isEmpty())
        QCOMPARE(menu->Items().last()->text(), QStringLiteral("item %1").arg(menu->Items().size() - 1));
}

void TestLookupCombo::configureAndLookupItems()
{
    TKvLookupCombo combo;
    combo.show();
    combo.setText(QStringLiteral("kept"));
    addNumbered(combo, 12);
    combo.SetMaxItems(100);
    combo.SetDropDownCount(6);
    // Both extra entries go after the 12 items, each behind a separator, so captions 12 to 15 read
    // "-", "Configure...", "-", "Lookup...".
    combo.SetAddConfigure(true);
    combo.SetAddLookup(true);
    QSignalSpy configure(&combo, &TKvLookupCombo::OnConfigureClicked);
    QSignalSpy lookup(&combo, &TKvLookupCombo::OnLookupClicked);
    QSignalSpy selected(&combo, &TKvLookupCombo::OnItemSelected);
    combo.DropDown();
    const QStringList shown = captions(combo.Menu());
    QCOMPARE(shown.mid(12), (QStringList{"-", "Configure...", "-", "Lookup..."}));
    QCOMPARE(combo.ConfigItem(), combo.Menu()->Items().last());
    // They follow the last item in its column.
    QCOMPARE(combo.Menu()->ItemRect(13).left(), combo.Menu()->ItemRect(6).left());
    // With 6 rows per column the items fill columns that start at items 0 and 6. The extras open
    // no third column but run on below item 11, so entry 13 shares item 6's left edge.
    clickItem(combo, 13);
    QCOMPARE(configure.size(), 1);
    combo.DropDown();
    clickItem(combo, 15);
    QCOMPARE(lookup.size(), 1);
    // Neither extra entry changes the field's text or emits OnItemSelected.
    QCOMPARE(combo.text(), QStringLiteral("kept"));
    QCOMPARE(selected.size(), 0);
}

void TestLookupCombo::dropDownLetsOwnerRefill()
{
    TKvLookupCombo combo;
    combo.show();
    int calls = 0;
    // The handler clears Items() and adds one fresh item on each OnDropDown, and the menu shows
    // what it leaves: after the second drop-down only "fresh 2" is listed.
    connect(&combo, &TKvLookupCombo::OnDropDown, &combo, [&] {
        ++calls;
        combo.Items().clear();
        combo.AddItem(QStringLiteral("fresh %1").arg(calls));
    });
    combo.DropDown();
    // Hides the menu so the second DropDown starts from a closed menu, as a user's second click
    // would.
    combo.Menu()->hide();
    combo.DropDown();
    QCOMPARE(calls, 2);
    QCOMPARE(captions(combo.Menu()), QStringList{"fresh 2"});
}

void TestLookupCombo::customMenuOpensInstead()
{
    QWidget form;
    auto* combo = new TKvLookupCombo(&form);
    auto* other = new TKvLookupCombo(&form);
    QMenu custom(&form);
    custom.addAction(QStringLiteral("{app}"));
    form.show();
    combo->AddItem(QStringLiteral("own item"));
    combo->SetCustomMenu(&custom);
    other->SetCustomMenu(&custom);
    QSignalSpy dropDown(combo, &TKvLookupCombo::OnDropDown);
    // Opening from other and then from combo shows that MenuTarget follows whichever field dropped
    // the shared menu down last.
    other->DropDown();
    QCOMPARE(MenuTarget(&custom), other);
    custom.hide();
    combo->DropDown();
    QVERIFY(custom.isVisible());
    QCOMPARE(MenuTarget(&custom), combo);
    // With a custom menu set, DropDown opens it instead of the field's own menu and does not emit
    // OnDropDown.
    QVERIFY(!combo->Menu()->isVisible());
    QCOMPARE(dropDown.size(), 0);
    custom.hide();
    delete combo;
    QCOMPARE(MenuTarget(&custom), nullptr); // a field that is gone is no target
}

void TestLookupCombo::selectionByIndexObjectAndRecID()
{
    TKvLookupCombo combo;
    // The second argument is the item's object. beta and gamma both hold 20 and two items show
    // alpha, so lookups by object and by text each meet a duplicate.
    combo.AddItem(QStringLiteral("alpha<recid>1</recid>"), 10);
    combo.AddItem(QStringLiteral("RED|beta<recid>2</recid>"), 20);
    combo.AddItem(QStringLiteral("gamma"), 20);
    combo.AddItem(QStringLiteral("alpha<recid>3</recid>"), 30);

    // ItemIndex, SelectedObject and SelectedRecID come from matching the field's text against each
    // item's visible part: "beta" matches RED|beta<recid>2</recid> at index 1.
    combo.setText(QStringLiteral("beta"));
    QCOMPARE(combo.ItemIndex(), 1);
    QCOMPARE(combo.SelectedObject(), QVariant(20));
    QCOMPARE(combo.SelectedRecID(), QStringLiteral("2"));
    // Two items show "alpha": reading finds the first.
    combo.SetSelectedRecID(QStringLiteral("3"));
    QCOMPARE(combo.text(), QStringLiteral("alpha"));
    QCOMPARE(combo.ItemIndex(), 0);
    QCOMPARE(combo.SelectedRecID(), QStringLiteral("1"));
    // Writing an object selects the last item holding it.
    combo.SetSelectedObject(20);
    QCOMPARE(combo.text(), QStringLiteral("gamma"));
    // gamma carries no record id, so SelectedRecID reads empty.
    QCOMPARE(combo.SelectedRecID(), QString());
    combo.SetItemIndex(1);
    QCOMPARE(combo.text(), QStringLiteral("beta"));
    // Anything not in the list empties the field.
    combo.SetSelectedObject(99);
    QCOMPARE(combo.text(), QString());
    QCOMPARE(combo.ItemIndex(), -1);
    QVERIFY(!combo.SelectedObject().isValid());
    combo.setText(QStringLiteral("x"));
    // An unknown record id clears text set beforehand, just as an unknown object or index -1 does.
    combo.SetSelectedRecID(QStringLiteral("4"));
    QCOMPARE(combo.text(), QString());
    combo.setText(QStringLiteral("x"));
    combo.SetItemIndex(-1);
    QCOMPARE(combo.text(), QString());
    combo.setText(QStringLiteral("Beta"));
    QCOMPARE(combo.ItemIndex(), -1); // the field's text must match exactly
}

// wanted is passed to SelectItem and expected is the field's text afterwards. A match that differs
// only in case keeps the caller's spelling, and the record id is left out of the comparison. With
// rewrite on, items are compared after OnGetText prefixes {app}\, so "Main" no longer matches
// while "{app}\Main" does.
void TestLookupCombo::selectItem_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("rewrite");
    QTest::addColumn<QString>("expected");
    QTest::newRow("equal") << "Main" << false << "Main";
    QTest::newRow("other case keeps the given text") << "MAIN" << false << "MAIN";
    QTest::newRow("record id not compared") << "Docs" << false << "Docs";
    QTest::newRow("not in the list empties the field") << "Other" << false << "";
    QTest::newRow("empty text empties the field") << "" << false << "";
    QTest::newRow("compared after OnGetText") << "{app}\\Main" << true << "{app}\\Main";
    QTest::newRow("raw text no longer matches after OnGetText") << "Main" << true << "";
}

void TestLookupCombo::selectItem()
{
    QFETCH(QString, wanted);
    QFETCH(bool, rewrite);
    QFETCH(QString, expected);
    TKvLookupCombo combo;
    combo.AddItem(QStringLiteral("Main"));
    combo.AddItem(QStringLiteral("Docs<recid>5</recid>"));
    // OnGetText receives each item's text by reference and may rewrite it in place.
    if (rewrite)
        combo.SetOnGetText([](TKvLookupCombo*, QString& text) { text.prepend(QStringLiteral("{app}\\")); });
    combo.setText(QStringLiteral("before"));
    combo.SelectItem(wanted);
    QCOMPARE(combo.text(), expected);
}

// An empty field, or one holding only "-", takes the first item through OnGetText:
// "RED|first<recid>1</recid>" becomes "first" and then "(first)". A single space counts as text
// and is kept, and with no items the field stays empty.
void TestLookupCombo::selectFirstIfBlank_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("hasItems");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << true << "(first)";
    QTest::newRow("dash") << "-" << true << "(first)";
    QTest::newRow("text kept") << "chosen" << true << "chosen";
    QTest::newRow("blank is not empty") << " " << true << " ";
    QTest::newRow("no items") << "" << false << "";
}

void TestLookupCombo::selectFirstIfBlank()
{
    QFETCH(QString, before);
    QFETCH(bool, hasItems);
    QFETCH(QString, expected);
    TKvLookupCombo combo;
    if (hasItems) {
        combo.AddItem(QStringLiteral("RED|first<recid>1</recid>"));
        combo.AddItem(QStringLiteral("second"));
    }
    combo.SetOnGetText([](TKvLookupCombo*, QString& text) { text = QLatin1Char('(') + text + QLatin1Char(')'); });
    combo.setText(before);
    combo.SelectFirstIfBlank();
    QCOMPARE(combo.text(), expected);
}

void TestLookupCombo::allowInput()
{
    TKvLookupCombo combo;
    combo.show();
    combo.setFocus();
    // Input is off by default, so the typed keys leave the field empty.
    QVERIFY(!combo.AllowInput());
    QTest::keyClicks(&combo, QStringLiteral("typed"));
    QCOMPARE(combo.text(), QString());
    combo.SetAllowInput(true);
    QSignalSpy changed(&combo, &TKvLookupCombo::OnChange);
    QTest::keyClicks(&combo, QStringLiteral("typed"));
    QCOMPARE(combo.text(), QStringLiteral("typed"));
    // OnChange fires once per typed character, five times for "typed".
    QCOMPARE(changed.size(), 5);
    // Disabled, the field shows the button face.
    combo.setEnabled(false);
    QCOMPARE(combo.palette().color(QPalette::Disabled, QPalette::Base),
             combo.palette().color(QPalette::Active, QPalette::Button));
}

// A handler that fails (say, refilling from a broken script) is reported, never thrown out of
// the mouse event.
void TestLookupCombo::errorsOfHandlersAreReported()
{
    // Errors that reach a message box are recorded in boxes.shown in order, which the last line
    // compares.
    TScriptedMessageBoxes boxes;
    TKvLookupCombo combo;
    combo.show();
    combo.AddItem(QStringLiteral("one"));
    connect(&combo, &TKvLookupCombo::OnItemSelected, &combo, [] { throw ECorvaneError(QStringLiteral("selection failed")); });
    combo.DropDown();
    clickItem(combo, 0);
    // The field is filled before the throwing OnItemSelected handler runs, so the text is still
    // "one".
    QCOMPARE(combo.text(), QStringLiteral("one"));
    connect(&combo, &TKvLookupCombo::OnDropDown, &combo, [] { throw ECorvaneError(QStringLiteral("refill failed")); });
    // Triggering the button emits OnDropDown, whose second handler throws "refill failed".
    combo.actions().first()->trigger(); // the drop-down button
    QCOMPARE(boxes.shown, (QStringList{"selection failed", "refill failed"}));
}

void TestLookupCombo::screenshot()
{
    // The test is skipped unless CORVANE_SCREENSHOTS names a folder, and both images are saved
    // there.
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("Set CORVANE_SCREENSHOTS to a folder to take screenshots");
    QWidget form;
    auto* combo = new TKvLookupCombo(&form);
    combo->setGeometry(10, 10, 220, combo->sizeHint().height());
    form.resize(240, 50);
    form.show();
    combo->setText(QStringLiteral("{app}\\docs"));
    // The rows cover each kind of item: plain, red, disabled, with a record id, and Configure. At
    // 8 rows per column the 12 items take two columns.
    addNumbered(*combo, 9);
    combo->AddItem(QStringLiteral("RED|missing folder"));
    combo->AddItem(QStringLiteral("greyed"));
    combo->DisableLastAdded();
    combo->AddItem(QStringLiteral("Name<recid>42</recid>"));
    combo->SetMaxItems(100);
    combo->SetDropDownCount(8);
    combo->SetAddConfigure(true);
    // The closed field is grabbed before DropDown, and the open menu after it, with the pointer
    // over item 2 so that a hovered row shows.
    QVERIFY(form.grab().save(folder + QStringLiteral("/lookup-combo.png")));
    combo->DropDown();
    QTest::mouseMove(combo->Menu(), combo->Menu()->ItemRect(2).center());
    QVERIFY(combo->Menu()->grab().save(folder + QStringLiteral("/lookup-menu.png")));
}

QTEST_MAIN(TestLookupCombo)
#include "test_lookup_combo.moc"
