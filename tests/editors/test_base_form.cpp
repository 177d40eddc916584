/*
 * Tests for the edit popup menu that TfrmInnoBase attaches to text fields. TForm hosts a line
 * edit, an editable combo box and a lookup combo, each given that menu. Most tests open the menu
 * for one field with PopupEditMenuFor, hide it, and trigger an action directly, then check what
 * reached that field. Other tests check which edit items are enabled, the Setupdirectories list
 * built from the script's [Dirs] section, the constants read from the compiler's help file, the
 * drawn description column and the Windows version menus.
 */
#include "catalogue/CatalogueCache.h"
#include "editors/InnoBaseForm.h"
#include "editors/KvLookupCombo.h"
#include "model/InnoScript.h"
#include "preferences/InnoPreferences.h"
#include "tests/Prerequisite.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A minimal host for the base form: the dialog is the widget the base works on, the script and
// preferences are optional, and all three fields share the one edit menu.
class TForm final : public QDialog, public TfrmInnoBase {
public:
    explicit TForm(TInnoScript* script = nullptr, TInnoPreferences* preferences = nullptr)
        : TfrmInnoBase(this, {.script = script, .preferences = preferences})
        , edit(new QLineEdit(this))
        , combo(new QComboBox(this))
        , lookup(new TKvLookupCombo(this))
    {
        // Only an editable combo has a line edit; editOf relies on lineEdit(), which Qt returns as
        // null for a non-editable combo.
        combo->setEditable(true);
        lookup->SetAllowInput(true);
        for (QWidget* field : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(lookup)})
            AttachEditMenu(field);
        // Each field gets its own row 40 pixels apart, so no field covers another.
        edit->move(0, 0);
        combo->move(0, 40);
        lookup->move(0, 80);
        resize(300, 140);
    }
    using TfrmInnoBase::FormShow;

    // Maps the data rows' field names to widgets; any name other than "edit" or "combo box",
    // "lookup combo" included, gives the lookup combo.
    QWidget* Field(const QString& kind) const
    {
        if (kind == QLatin1String("edit"))
            return edit;
        if (kind == QLatin1String("combo box"))
            return combo;
        return lookup;
    }

    QLineEdit* edit;
    QComboBox* combo;
    TKvLookupCombo* lookup;
};

// A combo box yields its line edit; any other field is cast to QLineEdit, which gives null when
// the field is not one.
QLineEdit* editOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(field);
}

// Compares the action's raw text, so a caption with an ampersand must be given with the ampersand
// doubled; gives null when no action matches.
QAction* itemOf(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList captionsOf(QMenu* menu)
{
    QStringList result;
    for (QAction* action : menu->actions())
        result.append(action->text());
    return result;
}

} // namespace

class TestBaseForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, so caches and preferences written here
    // stay out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void constantReplacesTheWholeText_data();
    void constantReplacesTheWholeText();
    void lookupComboDropDownTargetsTheCombo();
    void setupDirectoriesListTheDirsEntries_data();
    void setupDirectoriesListTheDirsEntries();
    void eachFormReadsTheDocumentItWasHanded();
    void editItemsFollowSelectionAndClipboard_data();
    void editItemsFollowSelectionAndClipboard();
    void pasteIntoLookupComboOnce();
    void constantMenusDrawDescriptionColumn();
    void compilerConstantsOffered_data();
    void compilerConstantsOffered();
    void noHelpFileNoCompilerConstants();
    void versionMenusListTheVersions_data();
    void versionMenusListTheVersions();
};

// Each row gives the field, the object name of the constants submenu, the item's full caption (the
// constant, then its description) and the text expected in the field. The {cm:...} row keeps the
// words inside the braces, and the two-spaces row shows that only the constant before the gap is
// inserted.
void TestBaseForm::constantReplacesTheWholeText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("inserted");
    for (const char* field : {"edit", "combo box", "lookup combo"}) {
        const QString f = QString::fromLatin1(field);
        QTest::addRow("%s, {app}", field) << f << "DirectoryConstants" << "{app} The application directory" << "{app}";
        QTest::addRow("%s, placeholder words kept", field)
            << f << "Otherconstants1" << "{cm:MessageName,Arguments} Embeds a custom message value based on the active language "
            << "{cm:MessageName,Arguments}";
    }
    QTest::newRow("two spaces after the constant") << "edit" << "DirectoryConstants"
                                                   << "{cf}  The path of the system's Common Files directory" << "{cf}";
    QTest::newRow("backslash") << "edit" << "Otherconstants1" << "{\\} A backslash character" << "{\\}";
    QTest::newRow("shell folder") << "lookup combo" << "Shellfolderconstants1"
                                  << "{commonstartup} The path to the Startup folder on the Start Menu" << "{commonstartup}";
    QTest::newRow(".NET folder") << "combo box" << "NETFolders1" << "{dotnet4064} 64-bit .NET Framework version 4.0 root directory"
                                 << "{dotnet4064}";
}

// The field starts as C:\Files with the cursor after the third character; choosing a constant must
// replace the whole text and leave it selected.
void TestBaseForm::constantReplacesTheWholeText()
{
    QFETCH(QString, field);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QString, inserted);
    TForm form;
    form.show();
    QWidget* target = form.Field(field);
    editOf(target)->setText(QStringLiteral("C:\\Files"));
    editOf(target)->setCursorPosition(3);
    // Focus stays on the line edit, so a constant that lands in the combo or the lookup proves the
    // menu writes to the field it was opened for.
    form.edit->setFocus(); // the menu's field counts, not the focused one
    form.PopupEditMenuFor(target, target->mapToGlobal(QPoint(5, 5)));
    auto* sub = form.popupEditWithDirs->findChild<QMenu*>(menu);
    QVERIFY(sub);
    QAction* item = itemOf(sub, caption);
    QVERIFY2(item, qPrintable(captionsOf(sub).join(QLatin1Char('|'))));
    // The menu is closed before the item is triggered; the item must still write to the field the
    // menu was last opened for.
    form.popupEditWithDirs->hide();
    item->trigger();
    QCOMPARE(editOf(target)->text(), inserted);
    QCOMPARE(editOf(target)->selectedText(), inserted);
    // The line edit had focus, so it must stay empty when another field was the target.
    if (target != form.edit)
        QCOMPARE(form.edit->text(), QString());
}

// The lookup's drop-down shows the shared menu through SetCustomMenu; after the menu last served
// the line edit, an item chosen from the drop-down must go to the lookup, not to the line edit.
void TestBaseForm::lookupComboDropDownTargetsTheCombo()
{
    TForm form;
    form.show();
    // First the menu serves a right-click on another field, then the combo's drop-down button.
    form.PopupEditMenuFor(form.edit, QPoint(10, 10));
    form.popupEditWithDirs->hide();
    form.lookup->SetCustomMenu(form.popupEditWithDirs);
    form.lookup->DropDown();
    QVERIFY(form.popupEditWithDirs->isVisible());
    form.popupEditWithDirs->hide();
    itemOf(form.popupEditWithDirs->findChild<QMenu*>(QStringLiteral("DirectoryConstants")),
           QStringLiteral("{sys} The system's Windows System directory"))->trigger();
    QCOMPARE(form.lookup->text(), QStringLiteral("{sys}"));
    QCOMPARE(form.edit->text(), QString());
}

// Each row gives the script text with CRLF line ends, the expected captions of the
// Setupdirectories menu in section order, and the text that its first item inserts. Quotes around
// a name are dropped, and an ampersand is doubled in the caption so it shows once while the
// inserted text keeps it single.
void TestBaseForm::setupDirectoriesListTheDirsEntries_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("no [Dirs] section") << "[Setup]\r\nAppName=x\r\n" << QStringList{} << "";
    QTest::newRow("empty [Dirs] section") << "[Dirs]\r\n; nothing\r\n[Files]\r\nSource: a.txt; DestDir: {app}\r\n"
                                          << QStringList{} << "";
    QTest::newRow("quotes removed, section order")
        << "[Dirs]\r\nName: \"{app}\\data files\"; Flags: uninsneveruninstall\r\nName: {app}\\logs\r\n" << QStringList{"{app}\\data files", "{app}\\logs"}
        << "{app}\\data files";
    QTest::newRow("ampersand shown once") << "[Dirs]\r\nName: \"{app}\\R&D\"\r\n" << QStringList{"{app}\\R&&D"} << "{app}\\R&D";
}

// FormShow fills the directory list; rows that expect no captions end there, and the rest also
// check insertion and rebuilding.
void TestBaseForm::setupDirectoriesListTheDirsEntries()
{
    QFETCH(QString, script);
    QFETCH(QStringList, captions);
    QFETCH(QString, inserted);
    TInnoScript document;
    document.SetText(script);
    TForm form(&document);
    form.FormShow();
    QCOMPARE(captionsOf(form.Setupdirectories), captions);
    if (captions.isEmpty())
        return;
    form.edit->setText(QStringLiteral("C:\\Files"));
    form.PopupEditMenuFor(form.edit, QPoint(10, 10));
    form.popupEditWithDirs->hide();
    // The first directory replaces the field's whole text and is left selected, as the constants
    // are.
    form.Setupdirectories->actions().first()->trigger();
    QCOMPARE(form.edit->text(), inserted);
    QCOMPARE(form.edit->selectedText(), inserted);
    // The menu follows the script each time it opens.
    document.SetText(QStringLiteral("[Dirs]\r\nName: {app}\\other\r\n"));
    form.PopupEditMenuFor(form.edit, QPoint(10, 10));
    QCOMPARE(captionsOf(form.Setupdirectories), QStringList{"{app}\\other"});
    form.popupEditWithDirs->hide();
}

// Three forms built at once must each list only their own script's directories, and a form with no
// script lists none.
void TestBaseForm::eachFormReadsTheDocumentItWasHanded()
{
    TInnoScript first;
    first.SetText(QStringLiteral("[Dirs]\r\nName: {app}\\first\r\n"));
    TInnoScript second;
    second.SetText(QStringLiteral("[Dirs]\r\nName: {app}\\second\r\n"));
    TForm firstForm(&first);
    TForm secondForm(&second);
    TForm withoutDocument;
    for (TForm* form : {&firstForm, &secondForm, &withoutDocument})
        form->FormShow();
    QCOMPARE(captionsOf(firstForm.Setupdirectories), QStringList{"{app}\\first"});
    QCOMPARE(captionsOf(secondForm.Setupdirectories), QStringList{"{app}\\second"});
    QCOMPARE(captionsOf(withoutDocument.Setupdirectories), QStringList{});
}

// Each field is tried twice: with a selection and text on the clipboard, and with no selection and
// an empty clipboard.
void TestBaseForm::editItemsFollowSelectionAndClipboard_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("clipboard");
    for (const char* field : {"edit", "combo box", "lookup combo"}) {
        QTest::addRow("%s, selection, clipboard text", field) << field << true << "pasted";
        QTest::addRow("%s, no selection, empty clipboard", field) << field << false << "";
    }
}

// Cut, Copy and Delete are enabled only with a selection, and Paste only when the clipboard holds
// text. With the first four characters of "some text" selected, Cut leaves " text" and puts "some"
// on the clipboard.
void TestBaseForm::editItemsFollowSelectionAndClipboard()
{
    QFETCH(QString, field);
    QFETCH(bool, selection);
    QFETCH(QString, clipboard);
    TForm form;
    form.show();
    QApplication::clipboard()->setText(clipboard);
    QWidget* target = form.Field(field);
    editOf(target)->setText(QStringLiteral("some text"));
    if (selection)
        editOf(target)->setSelection(0, 4);
    else
        editOf(target)->deselect();
    form.PopupEditMenuFor(target, target->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(form.EditCut1->isEnabled(), selection);
    QCOMPARE(form.EditCopy1->isEnabled(), selection);
    QCOMPARE(form.EditDelete1->isEnabled(), selection);
    QCOMPARE(form.EditPaste1->isEnabled(), !clipboard.isEmpty());
    form.popupEditWithDirs->hide();
    if (selection) {
        form.EditCut1->trigger();
        QCOMPARE(editOf(target)->text(), QStringLiteral(" text"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("some"));
    }
}

// With the cursor after "x\", a paste must insert the clipboard text once. Ctrl+V then adds it
// once more, so one key press gives exactly one insertion: "x\{app}{app}".
void TestBaseForm::pasteIntoLookupComboOnce()
{
    TForm form;
    form.show();
    QApplication::clipboard()->setText(QStringLiteral("{app}"));
    form.lookup->setText(QStringLiteral("x\\"));
    form.lookup->end(false);
    // From the menu item...
    form.PopupEditMenuFor(form.lookup, QPoint(10, 10));
    form.popupEditWithDirs->hide();
    form.EditPaste1->trigger();
    QCOMPARE(form.lookup->text(), QStringLiteral("x\\{app}"));
    // ...and from the keyboard, where the field's own key applies.
    QTest::keyClick(form.lookup, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.lookup->text(), QStringLiteral("x\\{app}{app}"));
}

// "More constants" holds the constants of the compiler's help file that take no argument and that
// the fixed groups lack; a chosen one replaces the field's text like the others.
void TestBaseForm::compilerConstantsOffered_data()
{
    // Each row gives a constant and whether the help-file submenu should offer it; {code} and {cm}
    // are the names of constants that take an argument.
    QTest::addColumn<QString>("constant");
    QTest::addColumn<bool>("offered");
    QTest::newRow("{autopf}") << "{autopf}" << true;
    QTest::newRow("{commonpf}") << "{commonpf}" << true;
    QTest::newRow("{sysnative}") << "{sysnative}" << true;
    QTest::newRow("{autoappdata}") << "{autoappdata}" << true;
    QTest::newRow("{app}: in the directory group already") << "{app}" << false;
    QTest::newRow("{userdocs}: in the shell folder group already") << "{userdocs}" << false;
    QTest::newRow("{code:...}: takes an argument") << "{code}" << false;
    QTest::newRow("{cm:...}: takes an argument") << "{cm}" << false;
}

// Needs the help file in the test compiler's folder. An item counts when its caption starts with
// the constant and a space, so {app} does not also match a longer name that begins the same way.
void TestBaseForm::compilerConstantsOffered()
{
    QFETCH(QString, constant);
    QFETCH(bool, offered);
    const QString compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
    if (!QFile::exists(TCatalogueCache::HelpFileOf(compilerDir)))
        CORVANE_MISSING_PREREQUISITE("the test compiler's help file is missing; scripts/setup installs Inno Setup");
    TInnoPreferences preferences;
    preferences.SetCompilerDir(compilerDir);
    TForm form(nullptr, &preferences);
    form.show();
    form.edit->setText(QStringLiteral("C:\\Files"));
    form.PopupEditMenuFor(form.edit, QPoint(10, 10));
    auto* more = form.popupEditWithDirs->findChild<QMenu*>(QStringLiteral("CatalogueConstants"));
    QVERIFY(more);
    QVERIFY(more->menuAction()->isVisible());
    form.popupEditWithDirs->hide();
    QAction* item = nullptr;
    // Keeps the last matching action; only whether one exists is checked, and then that it
    // replaces the field's text.
    for (QAction* action : more->actions())
        if (action->text().startsWith(constant + QLatin1Char(' ')))
            item = action;
    QCOMPARE(item != nullptr, offered);
    if (!item)
        return;
    item->trigger();
    QCOMPARE(form.edit->text(), constant);
}

// A compiler folder without a help file gives an empty CatalogueConstants submenu whose entry in
// the edit menu is hidden, though the submenu object still exists.
void TestBaseForm::noHelpFileNoCompilerConstants()
{
    QTemporaryDir empty;
    TInnoPreferences preferences;
    preferences.SetCompilerDir(empty.path());
    TForm form(nullptr, &preferences);
    form.show();
    form.PopupEditMenuFor(form.edit, QPoint(10, 10));
    auto* more = form.popupEditWithDirs->findChild<QMenu*>(QStringLiteral("CatalogueConstants"));
    QVERIFY(more);
    QVERIFY(more->isEmpty());
    QVERIFY(!more->menuAction()->isVisible());
    form.popupEditWithDirs->hide();
}

// The descriptions stand in one column at the group's offset, to the right of every constant.
void TestBaseForm::constantMenusDrawDescriptionColumn()
{
    TForm form;
    // When CORVANE_SCREENSHOTS names a folder, each menu's image is also saved there as a PNG
    // named after the menu.
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    for (const char* name : {"DirectoryConstants", "Shellfolderconstants1", "NETFolders1", "Otherconstants1"}) {
        auto* menu = form.popupEditWithDirs->findChild<QMenu*>(QString::fromLatin1(name));
        QVERIFY(menu);
        menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QImage image = menu->grab().toImage();
        if (!shots.isEmpty())
            image.save(shots + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
        // On every item row the description is the first ink after a gap wider than a space.
        const QRect first = menu->actionGeometry(menu->actions().first());
        // The background colour is sampled near the right end of the first row, where the text has
        // ended.
        const QColor background = image.pixelColor(first.right() - 4, first.center().y());
        QList<int> starts;
        for (QAction* action : menu->actions()) {
            // Each row's rectangle is trimmed by a few pixels at its edges before scanning. A
            // column counts as ink when any pixel in it differs from the background. Start is the
            // first ink column that follows earlier ink after at least 8 blank columns; if a
            // constant's ink ends at column 30 and the next ink is at column 45, start is 45. A
            // row with no such gap keeps -1.
            const QRect r = menu->actionGeometry(action).adjusted(1, 1, -3, -1);
            int start = -1;
            int gap = 0;
            bool seenInk = false;
            for (int x = r.left(); x <= r.right() && start < 0; ++x) {
                bool ink = false;
                for (int y = r.top(); y <= r.bottom() && !ink; ++y)
                    ink = image.pixelColor(x, y) != background;
                if (ink && seenInk && gap >= 8)
                    start = x - r.left();
                seenInk = seenInk || ink;
                gap = ink ? 0 : gap + 1;
            }
            starts.append(start);
        }
        menu->hide();
        const auto [lo, hi] = std::minmax_element(starts.begin(), starts.end());
        // A minimum above zero means every row found a description after a gap; -1 or 0 fails.
        QVERIFY(*lo > 0);
        // Apart from the description written with a leading space, the starts differ by glyph bearings.
        QVERIFY2(*hi - *lo <= 5, qPrintable(QStringLiteral("%1: %2..%3").arg(QLatin1String(name)).arg(*lo).arg(*hi)));
        // Menus narrower than 350 pixels fail, whatever the column positions.
        QVERIFY(menu->width() >= 350);
    }
}

// Each row names the menu, its expected submenu captions in order, the submenu to open, the item's
// caption as displayed and the version expected in its tooltip. A caption may contain an ampersand
// or end in a space.
void TestBaseForm::versionMenusListTheVersions_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("subMenus");
    QTest::addColumn<QString>("subMenu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("version");
    const QStringList windows{"Windows 95", "Windows 98", "Windows ME"};
    const QStringList nt{"Windows NT 4.0", "Windows 2000", "Windows XP", "Windows Vista", "Windows 7",
                         "Windows Server 2003", "Windows Server 2008"};
    QTest::newRow("ampersand shown once") << "popupWindows" << windows << "Windows 95" << "Windows 95 OSR 2 & OSR 2.1" << "4.0.1111";
    QTest::newRow("Me") << "popupWindows" << windows << "Windows ME" << "Windows Me" << "4.90.3000";
    QTest::newRow("NT service pack") << "popupWindowsNT" << nt << "Windows NT 4.0" << "Windows NT 4.0 SP6" << "4.0.1381sp6";
    QTest::newRow("2000 service pack") << "popupWindowsNT" << nt << "Windows 2000" << "Windows 2000 SP 3" << "5.0.2195sp3";
    QTest::newRow("XP SP 1") << "popupWindowsNT" << nt << "Windows XP" << "Windows XP SP 1" << "5.1.2600sp1";
    QTest::newRow("caption ending in a blank") << "popupWindowsNT" << nt << "Windows XP"
                                               << "Windows XP 64-Bit Edition Version 2003 (Itanium) " << "5.2.3790";
    QTest::newRow("server") << "popupWindowsNT" << nt << "Windows Server 2008" << "Windows Server 2008 R2" << "6.1.7600";
}

void TestBaseForm::versionMenusListTheVersions()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, subMenus);
    QFETCH(QString, subMenu);
    QFETCH(QString, item);
    QFETCH(QString, version);
    TForm form;
    // Any name other than popupWindows selects the NT menu; the object name check below catches a
    // mismatch.
    QMenu* versions = menu == QLatin1String("popupWindows") ? form.popupWindows : form.popupWindowsNT;
    QCOMPARE(versions->objectName(), menu);
    QCOMPARE(captionsOf(versions), subMenus);
    // The submenu is found by the position of its caption in the expected list, which the previous
    // check has already matched.
    QMenu* sub = versions->actions().at(subMenus.indexOf(subMenu))->menu();
    QVERIFY(sub);
    QString caption = item;
    // The displayed caption is stored with each ampersand doubled, so it is doubled here before
    // the exact text match.
    QAction* chosen = itemOf(sub, caption.replace(QLatin1Char('&'), QLatin1String("&&")));
    QVERIFY2(chosen, qPrintable(captionsOf(sub).join(QLatin1Char('|'))));
    QCOMPARE(chosen->toolTip(), version);
}

QTEST_MAIN(TestBaseForm)
#include "test_base_form.moc"
