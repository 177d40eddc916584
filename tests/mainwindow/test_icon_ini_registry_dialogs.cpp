// The [Icons], [INI] and [Registry] dialogs opened through the window's commands: new entries,
// edits that keep what the dialog does not show, several entries at once, and the input checks.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"

#include "editors/CheckListPanel.h"
#include "editors/FlagCheckBox.h"
#include "editors/IconDetails.h"
#include "editors/IniEdit.h"
#include "editors/KvLookupCombo.h"
#include "editors/RegistryEdit.h"
#include "tests/Prerequisite.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::Ok;
using fixture::OnDialog;

const QByteArray kScript =
    "[Setup]\r\nAppName=x\r\n\r\n"
    "[Files]\r\n"
    "Source: docs\\readme.txt; DestDir: {app}\r\n"
    "Source: bin\\tool.exe; DestDir: {app}\\bin; DestName: t.exe\r\n\r\n"
    "[Icons]\r\n"
    "Name: {group}\\A; Filename: {app}\\a.exe; Extra: x; HotKey: ctrl+alt+k; IconFilename: {app}\\nowhere.ico; IconIndex: 3; Flags: runminimized\r\n"
    "Name: {group}\\B; Filename: {app}\\b.exe; Flags: closeonexit\r\n\r\n"
    "[INI]\r\n"
    "Filename: {app}\\b.ini; Section: S2; Key: k; String: v; Unknown: u\r\n"
    "Filename: {app}\\a.ini; Section: S1; Key: k2; String: v2; Flags: uninsdeleteentry\r\n"
    "filename: {app}\\B.INI; section: S1; key: k3\r\n\r\n"
    "[Registry]\r\n"
    "Root: HKLM; Subkey: Software\\A; ValueType: string; ValueName: n; ValueData: d; Flags: uninsdeletekey zzunknown\r\n"
    "Root: hkcu; Subkey: Software\\B; \\\r\n  ValueType: dword; ValueName: x; ValueData: 1\r\n"
    "Root: {#MyRoot}; Subkey: Software\\C\r\n";

struct Window : DialogWindow {
    explicit Window(TPageId page, const QByteArray& text = kScript)
        : DialogWindow(text, page)
    {
    }
};

QStringList Items(TKvLookupCombo* combo)
{
    Q_EMIT combo->OnDropDown();
    QStringList texts;
    for (const TKvItem& item : combo->Items())
        texts.append(item.text);
    return texts;
}

} // namespace

class TestIconIniRegistryDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void registryRoot_data();
    void registryRoot();
    void newRegistryEntry();
    void registryEditKeepsWhatItDoesNotShow();
    void inputChecks_data();
    void inputChecks();
    void iniNamesAndLists();
    void newIniEntry();
    void iconHotKeyAndIconFile();
    void iconsOfTheIconFile();
    void severalIcons();
};

// How a root is shown and written back.
void TestIconIniRegistryDialogs::registryRoot_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("short form, untouched") << 0 << "HKEY_LOCAL_MACHINE" << "" << "HKLM";
    QTest::newRow("long name chosen") << 0 << "HKEY_LOCAL_MACHINE" << "HKEY_CURRENT_USER" << "HKCU";
    QTest::newRow("long name typed in lower case") << 0 << "HKEY_LOCAL_MACHINE" << "hkey_users" << "HKU";
    QTest::newRow("short form typed stays as typed") << 0 << "HKEY_LOCAL_MACHINE" << "hkcu" << "hkcu";
    QTest::newRow("lower case, untouched, stays") << 1 << "HKEY_CURRENT_USER" << "" << "hkcu";
    QTest::newRow("expression, untouched") << 2 << "{#MyRoot}" << "" << "{#MyRoot}";
}

void TestIconIniRegistryDialogs::registryRoot()
{
    QFETCH(int, row);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Window w(TPageId::pageRegistry);
    w.Select({row});
    QVERIFY(OnDialog<TfrmRegistryEdit>([&] { w.Actions().actEditRegistryEntry->trigger(); }, [&](TfrmRegistryEdit& d) {
        QCOMPARE(d.edtRoot->text(), shown);
        if (!typed.isEmpty())
            d.edtRoot->setText(typed);
        d.edtValueName->setText(QStringLiteral("changed"));
        Ok(d);
    }));
    const QString subkey = QStringLiteral("Software\\%1").arg(QChar('A' + row));
    QVERIFY2(w.LineOf(QStringLiteral("Root: %1; Subkey: %2;").arg(written, subkey)).contains(QStringLiteral("ValueName: changed")),
             qPrintable(w.Lines().join('\n')));
}

void TestIconIniRegistryDialogs::newRegistryEntry()
{
    Window w(TPageId::pageRegistry);
    const QStringList before = w.Lines();
    QVERIFY(OnDialog<TfrmRegistryEdit>([&] { w.Actions().actNewRegisteyEntry->trigger(); }, [](TfrmRegistryEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Registry"));
        QCOMPARE(d.lblMainTitle->text(), QStringLiteral("Registry Entry"));
        d.edtRoot->setText(QStringLiteral("HKEY_CLASSES_ROOT"));
        d.edtSubkey->setText(QStringLiteral(".myext"));
        d.edtValueType->setText(QStringLiteral("string"));
        d.edtValueData->setText(QStringLiteral("MyFile"));
        d.Flags().Named(QStringLiteral("cbDontCreateKey"))->click();
        d.Flags().Named(QStringLiteral("cbCreateValueOnlyIfDoesntExist"))->click();
        d.cbMinWindowsNT->setText(QStringLiteral("6.1"));
        Ok(d);
    }));
    QStringList expected = before;
    expected.append(QStringLiteral("MinVersion: 0,6.1; Root: HKCR; SubKey: .myext; ValueType: string; ValueData: MyFile; "
                                   "Flags: CreateValueIfDoesntExist DontCreateKey; "));
    QCOMPARE(w.Lines(), expected);
}

void TestIconIniRegistryDialogs::registryEditKeepsWhatItDoesNotShow()
{
    Window w(TPageId::pageRegistry);
    QStringList expected = w.Lines();
    w.Select({0, 1});
    QVERIFY(OnDialog<TfrmRegistryEdit>([&] { w.Actions().actEditRegistryEntry->trigger(); }, [](TfrmRegistryEdit& d) {
        QCOMPARE(d.edtRoot->text(), QString());
        QCOMPARE(d.edtSubkey->text(), QString());
        QCOMPARE(d.Flags().Named(QStringLiteral("cbDeleteKeyOnUninstall"))->checkState(), Qt::PartiallyChecked);
        d.Flags().Named(QStringLiteral("cbNoError"))->click();
        Ok(d); // the differing roots and subkeys need not be typed again
    }));
    const int first = int(expected.indexOf(QStringLiteral("Root: HKLM; Subkey: Software\\A; ValueType: string; ValueName: n; "
                                                           "ValueData: d; Flags: uninsdeletekey zzunknown")));
    QVERIFY(first > 0);
    expected[first] = QStringLiteral("Root: HKLM; Subkey: Software\\A; ValueType: string; ValueName: n; ValueData: d; "
                                     "Flags: uninsdeletekey zzunknown NoError; ");
    // The continued entry becomes one line in its place.
    expected[first + 1] = QStringLiteral("Root: hkcu; Subkey: Software\\B; ValueType: dword; ValueName: x; ValueData: 1; Flags: NoError; ");
    expected.removeAt(first + 2);
    QCOMPARE(w.Lines(), expected);
}

// The first problem of a new entry left empty, then the next once that one is mended.
void TestIconIniRegistryDialogs::inputChecks_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("registry") << TPageId::pageRegistry
                              << QStringList{"Please select a registry \"Root\" value", "Please enter a \"Subkey\" value"};
    QTest::newRow("INI") << TPageId::pageIniFiles
                         << QStringList{"Please enter a \"Filename\" value", "Please enter a \"Section\" value"};
    QTest::newRow("icons") << TPageId::pageIconsGroups << QStringList{"Please enter a \"Filename\" value"};
}

void TestIconIniRegistryDialogs::inputChecks()
{
    QFETCH(TPageId, page);
    QFETCH(QStringList, messages);
    Window w(page);
    const int count = int(w.Lines().size());
    TScriptedMessageBoxes boxes;
    QAction* command = page == TPageId::pageRegistry ? w.Actions().actNewRegisteyEntry
        : page == TPageId::pageIniFiles              ? w.Actions().actNewIniEntry
                                                     : w.Actions().actNewIcon;
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { command->trigger(); }, [&](TfrmBaseEdit& d) {
        // Each field that asks for a value, in the order the checks name them.
        QList<QLineEdit*> fields;
        if (auto* r = qobject_cast<TfrmRegistryEdit*>(&d))
            fields = {r->edtRoot, r->edtSubkey};
        else if (auto* i = qobject_cast<TfrmIniEdit*>(&d))
            fields = {i->edtIniFile, i->edtSection};
        else if (auto* c = qobject_cast<TfrmIconDetails*>(&d))
            fields = {c->edtFilename};
        QCOMPARE(fields.size(), messages.size());
        for (int i = 0; i < fields.size(); ++i) {
            fields[i]->setText(QStringLiteral("   "));
            Ok(d);
            QCOMPARE(boxes.shown.value(i), messages[i]);
            QVERIFY(d.isVisible());
            fields[i]->setText(QStringLiteral("x"));
        }
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(boxes.shown, messages);
    QCOMPARE(w.Lines().size(), count + 1);
}

void TestIconIniRegistryDialogs::iniNamesAndLists()
{
    Window w(TPageId::pageIniFiles);
    QStringList expected = w.Lines();
    w.Select({0});
    QVERIFY(OnDialog<TfrmIniEdit>([&] { w.Actions().actEditIniEntry->trigger(); }, [](TfrmIniEdit& d) {
        QCOMPARE(d.edtIniFile->text(), QStringLiteral("{app}\\b.ini"));
        // Each file once (B.INI is b.ini), sorted; the sections in their order.
        QCOMPARE(Items(d.edtIniFile), (QStringList{"{app}\\a.ini", "{app}\\b.ini"}));
        QCOMPARE(Items(d.edtSection), (QStringList{"S2", "S1"}));
        d.edtKey->setText(QStringLiteral("newkey"));
        Ok(d);
    }));
    const int line = int(expected.indexOf(QStringLiteral("Filename: {app}\\b.ini; Section: S2; Key: k; String: v; Unknown: u")));
    // The key is written under the name "key" in place of "Key"; the other names keep their spelling.
    expected[line] = QStringLiteral("Filename: {app}\\b.ini; Section: S2; key: newkey; String: v; Unknown: u; ");
    QCOMPARE(w.Lines(), expected);
}

void TestIconIniRegistryDialogs::newIniEntry()
{
    Window w(TPageId::pageIniFiles);
    QVERIFY(OnDialog<TfrmIniEdit>([&] { w.Actions().actNewIniEntry->trigger(); }, [](TfrmIniEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Ini File"));
        d.edtIniFile->setText(QStringLiteral("{win}\\my app.ini"));
        d.edtSection->setText(QStringLiteral("Main"));
        d.edtKey->setText(QStringLiteral("Dir"));
        d.edtValue->setText(QStringLiteral("{app}"));
        d.Flags().Named(QStringLiteral("cbDeleteSectionOnUninstall"))->click();
        d.TaskList->Edit()->setText(QStringLiteral("a or b"));
        Ok(d);
    }));
    // After the last [INI] entry.
    QCOMPARE(w.LineAfter(QStringLiteral("filename: {app}\\B.INI; section: S1; key: k3")),
             QStringLiteral("Tasks: \"a or b\"; filename: \"{win}\\my app.ini\"; section: Main; key: Dir; "
                                              "string: {app}; Flags: UninsDeleteSection; "));
}

void TestIconIniRegistryDialogs::iconHotKeyAndIconFile()
{
    Window w(TPageId::pageIconsGroups);
    QStringList expected = w.Lines();
    w.Select({0});
    QVERIFY(OnDialog<TfrmIconDetails>([&] { w.Actions().actEditIcons->trigger(); }, [](TfrmIconDetails& d) {
        QCOMPARE(d.edtHotKey->keySequence(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
        QCOMPARE(d.edtIconFilename->text(), QStringLiteral("{app}\\nowhere.ico"));
        QCOMPARE(d.cbIcons->count(), 0); // no [Files] entry installs it
        QCOMPARE(Items(d.edtFilename), (QStringList{"{app}\\readme.txt", "{app}\\bin\\t.exe"}));
        QCOMPARE(d.Flags().Named(QStringLiteral("cbRunMinimized"))->checkState(), Qt::Checked);
        d.edtComment->setText(QStringLiteral("note"));
        Ok(d);
    }));
    const int line = int(expected.indexOf(QStringLiteral(
        "Name: {group}\\A; Filename: {app}\\a.exe; Extra: x; HotKey: ctrl+alt+k; IconFilename: {app}\\nowhere.ico; IconIndex: 3; Flags: runminimized")));
    // The hot key and the icon number stay as written.
    expected[line] = QStringLiteral("Name: {group}\\A; Filename: {app}\\a.exe; Extra: x; HotKey: ctrl+alt+k; "
                                    "IconFilename: {app}\\nowhere.ico; IconIndex: 3; Flags: runminimized; Comment: note; ");
    QCOMPARE(w.Lines(), expected);
    // A new hot key is written as the key combination's text.
    w.Select({1});
    QVERIFY(OnDialog<TfrmIconDetails>([&] { w.Actions().actEditIcons->trigger(); }, [](TfrmIconDetails& d) {
        d.edtHotKey->setKeySequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
        Ok(d);
    }));
    QCOMPARE(w.LineOf(QStringLiteral("Name: {group}\\B")),
             QStringLiteral("Name: {group}\\B; Filename: {app}\\b.exe; Flags: closeonexit; HotKey: Ctrl+Shift+B; "));
}

// The icons of a program installed by a [Files] entry, listed when its destination is the icon file.
void TestIconIniRegistryDialogs::iconsOfTheIconFile()
{
    const QString program = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR) + QStringLiteral("Compil32.exe");
    if (!QFileInfo::exists(program))
        CORVANE_MISSING_PREREQUISITE("the Inno Setup folder of the tests is missing");
    QByteArray text = kScript;
    text.replace("Source: bin\\tool.exe; DestDir: {app}\\bin; DestName: t.exe",
                 "Source: \"" + program.toUtf8() + "\"; DestDir: {app}\\bin; DestName: t.exe");
    Window w(TPageId::pageIconsGroups, text);
    w.Select({1});
    QVERIFY(OnDialog<TfrmIconDetails>([&] { w.Actions().actEditIcons->trigger(); }, [](TfrmIconDetails& d) {
        QCOMPARE(d.cbIcons->count(), 0);
        d.edtIconFilename->setText(QStringLiteral("{app}\\BIN\\t.exe"));
        QVERIFY(d.cbIcons->count() > 1);
        QCOMPARE(d.cbIcons->itemText(1), QStringLiteral("Icon: 1"));
        QVERIFY(!d.cbIcons->itemIcon(0).isNull());
        d.cbIcons->setCurrentIndex(1);
        Ok(d);
    }));
    QCOMPARE(w.LineOf(QStringLiteral("Name: {group}\\B")),
             QStringLiteral("Name: {group}\\B; Filename: {app}\\b.exe; Flags: closeonexit; IconFilename: {app}\\BIN\\t.exe; IconIndex: 1; "));
}

void TestIconIniRegistryDialogs::severalIcons()
{
    Window w(TPageId::pageIconsGroups);
    QStringList expected = w.Lines();
    w.Select({0, 1});
    QVERIFY(OnDialog<TfrmIconDetails>([&] { w.Actions().actEditIcons->trigger(); }, [](TfrmIconDetails& d) {
        QCOMPARE(d.edtFilename->text(), QString());
        QVERIFY(!d.edtFilename->placeholderText().isEmpty());
        TFlagCheckBox* minimized = d.Flags().Named(QStringLiteral("cbRunMinimized"));
        QCOMPARE(minimized->checkState(), Qt::PartiallyChecked);
        // Round through checked and unchecked back to grayed, then checked.
        for (const Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked}) {
            minimized->click();
            QCOMPARE(minimized->checkState(), state);
        }
        // A box loaded checked or unchecked never becomes grayed.
        TFlagCheckBox* paths = d.Flags().Named(QStringLiteral("cbUseAppPaths"));
        paths->click();
        paths->click();
        QCOMPARE(paths->checkState(), Qt::Unchecked);
        // Grayed again, a flag leaves each shortcut as it is.
        TFlagCheckBox* close = d.Flags().Named(QStringLiteral("cbCloseOnExit"));
        close->click();
        close->click();
        close->click();
        QCOMPARE(close->checkState(), Qt::PartiallyChecked);
        Ok(d); // each shortcut keeps its own target
        QVERIFY(!d.isVisible());
    }));
    const int line = int(expected.indexOf(QStringLiteral("Name: {group}\\B; Filename: {app}\\b.exe; Flags: closeonexit")));
    expected[line] = QStringLiteral("Name: {group}\\B; Filename: {app}\\b.exe; Flags: closeonexit RunMinimized; ");
    QCOMPARE(w.Lines(), expected);
}

QTEST_MAIN(TestIconIniRegistryDialogs)
#include "test_icon_ini_registry_dialogs.moc"
