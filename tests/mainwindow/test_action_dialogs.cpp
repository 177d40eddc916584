// The [Run], [UninstallRun], [InstallDelete] and [UninstallDelete] dialogs opened through the
// window's commands: new entries, edits that keep what the dialog does not show, several entries
// at once, the flags uninstall does not accept, and the input checks.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"

#include "editors/CheckListPanel.h"
#include "editors/DeleteActionEdit.h"
#include "editors/FlagCheckBox.h"
#include "editors/KvLookupCombo.h"
#include "editors/RunActionEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::Ok;
using fixture::OnDialog;

const QByteArray kScript =
    "[Setup]\r\nAppName=x\r\n\r\n"
    "[Files]\r\nSource: docs\\readme.txt; DestDir: {app}\r\n\r\n"
    "[InstallDelete]\r\n"
    "Type: filesandordirs; Name: {app}\\old; Odd: 1\r\n"
    "Type: dirifempty; Name: {app}\\empty\r\n"
    "Type: {#DelType}; Name: {app}\\pp\r\n\r\n"
    "[Run]\r\n"
    "Filename: {app}\\a.exe; Flags: postinstall shellexec unknownflag; Odd: 2\r\n"
    "Filename: {app}\\b.exe; Parameters: /s; Flags: nowait\r\n\r\n"
    "[UninstallDelete]\r\nType: files; Name: {app}\\log.txt\r\n\r\n"
    "[UninstallRun]\r\nFilename: {app}\\un.exe; RunOnceId: un; Flags: runhidden skipifsilent\r\n";

// The install actions page lists the delete entries first, then the run entries.
enum Row { OldDelete, EmptyDelete, ExpressionDelete, RunA, RunB };

struct Window : DialogWindow {
    explicit Window(TPageId page = TPageId::pageInstallActions)
        : DialogWindow(kScript, page)
    {
    }
};

} // namespace

class TestActionDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void newRunEntry();
    void runEditKeepsWhatItDoesNotShow();
    void uninstallRunDialog();
    void deleteType_data();
    void deleteType();
    void newDeleteEntries_data();
    void newDeleteEntries();
    void destinationList();
};

void TestActionDialogs::newRunEntry()
{
    Window w;
    TScriptedMessageBoxes boxes;
    QVERIFY(OnDialog<TfrmInstallRunActionEdit>([&] { w.Actions().actInstallRunAction->trigger(); },
                                               [&boxes](TfrmInstallRunActionEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Install Run"));
        QVERIFY(d.edtRunOnceID->isHidden());
        QVERIFY(d.lblRunOnce->isHidden());
        Ok(d);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("Please enter a \"Filename\" value")});
        d.edtFilename->setText(QStringLiteral("{app}\\setup.exe"));
        d.Flags().Named(QStringLiteral("cbNoWait"))->click();
        d.Flags().Named(QStringLiteral("cbPostInstall"))->click();
        QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("PostInstall, NoWait"));
        d.edtVerb->setText(QStringLiteral("open"));
        d.edtStatusMessage->setText(QStringLiteral("Working..."));
        Ok(d);
    }));
    QCOMPARE(w.LineAfter(QStringLiteral("Filename: {app}\\b.exe; Parameters: /s; Flags: nowait")),
             QStringLiteral("Filename: {app}\\setup.exe; Verb: open; StatusMsg: Working...; Flags: PostInstall NoWait; "));
}

void TestActionDialogs::runEditKeepsWhatItDoesNotShow()
{
    Window w;
    w.Select({RunA});
    QVERIFY(OnDialog<TfrmInstallRunActionEdit>([&] { w.Actions().actEditInstallAction->trigger(); },
                                               [](TfrmInstallRunActionEdit& d) {
        QCOMPARE(d.Flags().Named(QStringLiteral("cbPostInstall"))->checkState(), Qt::Checked);
        QCOMPARE(d.Flags().Named(QStringLiteral("cbShellExecute"))->checkState(), Qt::Checked);
        QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("PostInstall, ShellExec"));
        d.Flags().Named(QStringLiteral("cbShellExecute"))->click();
        d.Flags().Named(QStringLiteral("cbSkipIfSilent"))->click();
        QCOMPARE(d.lblSelectedFlags->text(), QStringLiteral("PostInstall, SkipIfSilent"));
        Ok(d);
    }));
    QCOMPARE(w.LineOf(QStringLiteral("Filename: {app}\\a.exe")),
             QStringLiteral("Filename: {app}\\a.exe; Flags: postinstall unknownflag SkipIfSilent; Odd: 2; "));
    // Two entries: the differing files and a flag one of them has stay as they are.
    w.Select({RunA, RunB});
    const QString before = w.window->SelectedScript()->Text();
    QVERIFY(OnDialog<TfrmInstallRunActionEdit>([&] { w.Actions().actEditInstallAction->trigger(); },
                                               [](TfrmInstallRunActionEdit& d) {
        QCOMPARE(d.edtFilename->text(), QString());
        QCOMPARE(d.Flags().Named(QStringLiteral("cbNoWait"))->checkState(), Qt::PartiallyChecked);
        QCOMPARE(d.lblSelectedFlags->text(), QString());
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(w.window->SelectedScript()->Text(), before);
}

void TestActionDialogs::uninstallRunDialog()
{
    Window w(TPageId::pageUninstallActions);
    w.Select({1}); // after the delete entry
    QVERIFY(OnDialog<TfrmUninstallRunActionEdit>([&] { w.Actions().actEditUninstallDelete->trigger(); },
                                                 [](TfrmUninstallRunActionEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Uninstall Run"));
        QVERIFY(!d.edtRunOnceID->isHidden());
        QCOMPARE(d.edtRunOnceID->text(), QStringLiteral("un"));
        // Flags uninstall does not accept are disabled, but still show what the entry holds.
        TFlagCheckBox* silent = d.Flags().Named(QStringLiteral("cbSkipIfSilent"));
        QVERIFY(!silent->isEnabled());
        QCOMPARE(silent->checkState(), Qt::Checked);
        QVERIFY(d.Flags().Named(QStringLiteral("cbRunHidden"))->isEnabled());
        QVERIFY(!d.Flags().Named(QStringLiteral("cbPostInstall"))->isEnabled());
        // The compiler takes no Description in [UninstallRun]: the dialog neither shows nor writes one.
        QVERIFY(d.edtDescription->isHidden());
        for (QLabel* label : d.findChildren<QLabel*>())
            QVERIFY(label->buddy() != d.edtDescription || label->isHidden());
        d.edtDescription->setText(QStringLiteral("never written"));
        d.edtRunOnceID->setText(QStringLiteral("un2"));
        Ok(d);
    }));
    QCOMPARE(w.LineOf(QStringLiteral("Filename: {app}\\un.exe")),
             QStringLiteral("Filename: {app}\\un.exe; RunOnceId: un2; Flags: runhidden skipifsilent; "));
}

// What the type list shows for the selected entries, and what OK writes after a choice (-1: none).
void TestActionDialogs::deleteType_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("one type, untouched") << QList<int>{OldDelete} << "Files and/or directories" << -1
                                         << QStringList{"Type: filesandordirs; Name: {app}\\old; Odd: 1"};
    QTest::newRow("one type, changed") << QList<int>{OldDelete} << "Files and/or directories" << 2
                                       << QStringList{"Type: dirifempty; Name: {app}\\old; Odd: 1; "};
    QTest::newRow("types differ, untouched") << QList<int>{OldDelete, EmptyDelete} << "" << -1
                                             << QStringList{"Type: filesandordirs; Name: {app}\\old; Odd: 1",
                                                            "Type: dirifempty; Name: {app}\\empty"};
    QTest::newRow("types differ, one chosen") << QList<int>{OldDelete, EmptyDelete} << "" << 0
                                              << QStringList{"Type: files; Name: {app}\\old; Odd: 1; ",
                                                             "Type: files; Name: {app}\\empty; "};
    QTest::newRow("expression, untouched") << QList<int>{ExpressionDelete} << "{#DelType}" << -1
                                           << QStringList{"Type: {#DelType}; Name: {app}\\pp"};
}

void TestActionDialogs::deleteType()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, shown);
    QFETCH(int, choice);
    QFETCH(QStringList, written);
    Window w;
    w.Select(rows);
    QVERIFY(OnDialog<TfrmInstallDeleteActionEdit>([&] { w.Actions().actEditInstallAction->trigger(); },
                                                  [&](TfrmInstallDeleteActionEdit& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Install Delete"));
        QCOMPARE(d.edtType->currentText(), shown);
        if (choice >= 0)
            d.edtType->setCurrentIndex(choice);
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    for (const QString& line : written)
        QVERIFY2(w.Lines().contains(line), qPrintable(line));
}

void TestActionDialogs::newDeleteEntries_data()
{
    QTest::addColumn<bool>("uninstall");
    QTest::newRow("install delete") << false;
    QTest::newRow("uninstall delete") << true;
}

void TestActionDialogs::newDeleteEntries()
{
    QFETCH(bool, uninstall);
    Window w(uninstall ? TPageId::pageUninstallActions : TPageId::pageInstallActions);
    TScriptedMessageBoxes boxes;
    QAction* command = uninstall ? w.Actions().actNewUninstallDelete : w.Actions().actInstallDeleteAction;
    const QString caption = uninstall ? QStringLiteral("Uninstall Delete") : QStringLiteral("Install Delete");
    const QString after = uninstall ? QStringLiteral("Type: files; Name: {app}\\log.txt")
                                    : QStringLiteral("Type: {#DelType}; Name: {app}\\pp");
    QVERIFY(OnDialog<TfrmBaseDeleteActionEdit>([&] { command->trigger(); }, [&](TfrmBaseDeleteActionEdit& d) {
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.lblSubTitle->text(), QStringLiteral("Add/Edit %1 Details").arg(caption));
        QCOMPARE(d.edtType->currentText(), QStringLiteral("Files"));
        Ok(d);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("Please enter a \"Filename\" value")});
        d.edtFilename->setText(QStringLiteral("{app}\\*.tmp"));
        d.ComponentList->Edit()->setText(QStringLiteral("main"));
        Ok(d);
    }));
    QCOMPARE(w.LineAfter(after), QStringLiteral("Components: main; Name: {app}\\*.tmp; Type: files; "));
}

void TestActionDialogs::destinationList()
{
    Window w;
    QVERIFY(OnDialog<TfrmInstallRunActionEdit>([&] { w.Actions().actInstallRunAction->trigger(); },
                                               [](TfrmInstallRunActionEdit& d) {
        QVERIFY(d.edtFilename->Items().isEmpty()); // read when it drops down
        Q_EMIT d.edtFilename->OnDropDown();
        QCOMPARE(d.edtFilename->Items().size(), 1);
        QCOMPARE(d.edtFilename->Items().first().text, QStringLiteral("{app}\\readme.txt"));
        QCOMPARE(d.edtWorkingDir->Items().size(), 2);
    }));
    QVERIFY(OnDialog<TfrmInstallDeleteActionEdit>([&] { w.Actions().actInstallDeleteAction->trigger(); },
                                                  [](TfrmInstallDeleteActionEdit& d) {
        Q_EMIT d.edtFilename->OnDropDown();
        QCOMPARE(d.edtFilename->Items().size(), 1);
        QCOMPARE(d.edtFilename->Items().first().text, QStringLiteral("{app}\\readme.txt"));
    }));
}

QTEST_MAIN(TestActionDialogs)
#include "test_action_dialogs.moc"
