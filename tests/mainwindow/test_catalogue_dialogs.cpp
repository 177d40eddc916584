// The entry dialogs offer, beside their own boxes, the flags and registry roots the compiler in use
// takes (as its help file lists them): an entry's flag the dialog has no box of its own for shows
// ticked and is kept; a new one can be ticked. Without a help file a dialog shows only its own.
#include "EntryDialogFixture.h"

#include "catalogue/CatalogueCache.h"
#include "editors/DialogCatalogue.h"
#include "editors/ComponentDetails.h"
#include "editors/FileEdit.h"
#include "editors/FlagCheckBox.h"
#include "editors/FlagTable.h"
#include "editors/KvLookupCombo.h"
#include "editors/IconDetails.h"
#include "editors/IniEdit.h"
#include "editors/RegistryEdit.h"
#include "editors/RunActionEdit.h"
#include "editors/TaskDetails.h"
#include "preferences/InnoPreferences.h"
#include "tests/Prerequisite.h"

#include <QFile>
#include <QGroupBox>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::Ok;
using fixture::OnDialog;

const QByteArray kScript =
    "[Setup]\r\nAppName=x\r\n\r\n"
    "[Files]\r\n"
    "Source: a.txt; DestDir: {app}; Flags: ignoreversion sign zzunknown\r\n\r\n"
    "[Icons]\r\n"
    "Name: {group}\\A; Filename: {app}\\a.exe; Flags: preventpinning\r\n"
    "Name: {group}\\B; Filename: {app}; Flags: foldershortcut\r\n\r\n"
    "[Run]\r\n"
    "Filename: {app}\\a.exe; Flags: waituntilterminated\r\n\r\n"
    "[UninstallRun]\r\n"
    "Filename: {app}\\u.exe; RunOnceId: u; Flags: logoutput runhidden\r\n\r\n"
    "[Registry]\r\n"
    "Root: HKA; Subkey: Software\\A; Flags: uninsdeletekey\r\n\r\n"
    "[Components]\r\n"
    "Name: main; Description: Main; Flags: fixed\r\n\r\n"
    "[INI]\r\n"
    "Filename: {app}\\a.ini; Section: S; Key: k; String: v\r\n\r\n"
    "[Tasks]\r\n"
    "Name: desktop; Description: Desktop; Flags: unchecked\r\n";

QString CompilerDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

const TFlagTable* FlagsOf(TfrmBaseEdit& d)
{
    if (auto* icons = qobject_cast<TfrmIconDetails*>(&d))
        return &icons->Flags();
    if (auto* run = qobject_cast<TfrmBaseRunActionEdit*>(&d))
        return &run->Flags();
    if (auto* registry = qobject_cast<TfrmRegistryEdit*>(&d))
        return &registry->Flags();
    if (auto* tasks = qobject_cast<TfrmTaskDetails*>(&d))
        return &tasks->Flags();
    if (auto* components = qobject_cast<TfrmComponentDetails*>(&d))
        return &components->Flags();
    if (auto* ini = qobject_cast<TfrmIniEdit*>(&d))
        return &ini->Flags();
    return nullptr;
}

QAction* Command(TMainActions& a, const QString& name)
{
    const std::pair<const char*, QAction* TMainActions::*> commands[] = {
        {"files", &TMainActions::actEditFiles},          {"icons", &TMainActions::actEditIcons},
        {"run", &TMainActions::actEditInstallAction},    {"uninstall run", &TMainActions::actEditUninstallDelete},
        {"registry", &TMainActions::actEditRegistryEntry}, {"tasks", &TMainActions::actEditTasks},
        {"components", &TMainActions::actComponentEdit},   {"INI", &TMainActions::actEditIniEntry},
    };
    for (const auto& [n, command] : commands)
        if (name == QLatin1String(n))
            return a.*command;
    return nullptr;
}

TPageId PageOf(const QString& name)
{
    if (name == QLatin1String("files"))
        return TPageId::pageFiles;
    if (name == QLatin1String("icons"))
        return TPageId::pageIconsGroups;
    if (name == QLatin1String("run"))
        return TPageId::pageInstallActions;
    if (name == QLatin1String("uninstall run"))
        return TPageId::pageUninstallActions;
    if (name == QLatin1String("registry"))
        return TPageId::pageRegistry;
    if (name == QLatin1String("components"))
        return TPageId::pageComponents;
    if (name == QLatin1String("INI"))
        return TPageId::pageIniFiles;
    return TPageId::pageTasks;
}

struct Window : DialogWindow {
    explicit Window(const QString& dialog, const QString& compilerDir = CompilerDir())
        : DialogWindow(kScript, PageOf(dialog))
    {
        window->SelectedPreferences()->SetCompilerDir(compilerDir);
        Select({0});
    }
};

} // namespace

class TestCatalogueDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        fixture::ClearDataFolder();
    }
    void init()
    {
        if (!QFile::exists(TCatalogueCache::HelpFileOf(CompilerDir())))
            CORVANE_MISSING_PREREQUISITE("the test compiler's help file is missing; scripts/setup installs Inno Setup");
    }

    void compilerFlagsOffered_data();
    void compilerFlagsOffered();
    void everyOfferedFlagIsAccepted_data();
    void everyOfferedFlagIsAccepted();
    void flagTickedOrKept_data();
    void flagTickedOrKept();
    void refusedFlagOnlyTakenOut_data();
    void refusedFlagOnlyTakenOut();
    void registryRootsOfTheCompiler();
    void noHelpFileShowsOnlyTheDialogsOwn();
};

// A flag the dialog had no box for, and whether the entry's box shows it ticked.
void TestCatalogueDialogs::compilerFlagsOffered_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("ticked");
    for (const char* flag : {"signonce", "signcheck", "solidbreak", "setntfscompression", "unsetntfscompression",
                             "allowunsafefiles", "sortfilesbyname"})
        QTest::addRow("files, %s", flag) << "files" << flag << false;
    QTest::newRow("files, the entry's sign") << "files" << "sign" << true;
    QTest::newRow("icons, the entry's preventpinning") << "icons" << "preventpinning" << true;
    QTest::newRow("icons, excludefromshowinnewinstall") << "icons" << "excludefromshowinnewinstall" << false;
    QTest::newRow("run, the entry's waituntilterminated") << "run" << "waituntilterminated" << true;
    QTest::newRow("run, logoutput") << "run" << "logoutput" << false;
    QTest::newRow("uninstall run, the entry's logoutput") << "uninstall run" << "logoutput" << true;
}

void TestCatalogueDialogs::compilerFlagsOffered()
{
    QFETCH(QString, dialog);
    QFETCH(QString, flag);
    QFETCH(bool, ticked);
    Window w(dialog);
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { Command(w.Actions(), dialog)->trigger(); }, [&](TfrmBaseEdit& d) {
        auto* box = d.findChild<TFlagCheckBox*>(QStringLiteral("cbOther_") + flag);
        QVERIFY2(box, qPrintable(flag));
        QCOMPARE(box->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
    }));
}

// No box of a dialog, its own or the compiler's, writes a flag the compiler refuses.
void TestCatalogueDialogs::everyOfferedFlagIsAccepted_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("section");
    QTest::newRow("files") << "files" << "Files";
    QTest::newRow("icons") << "icons" << "Icons";
    QTest::newRow("run") << "run" << "Run";
    QTest::newRow("uninstall run") << "uninstall run" << "UninstallRun";
    QTest::newRow("registry") << "registry" << "Registry";
    QTest::newRow("tasks") << "tasks" << "Tasks";
    QTest::newRow("components") << "components" << "Components";
    QTest::newRow("INI") << "INI" << "INI";
}

void TestCatalogueDialogs::everyOfferedFlagIsAccepted()
{
    QFETCH(QString, dialog);
    QFETCH(QString, section);
    Window w(dialog);
    const TLanguageCatalogue& catalogue = dialogcatalogue::Of(CompilerDir());
    QVERIFY(catalogue.IsComplete());
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { Command(w.Actions(), dialog)->trigger(); }, [&](TfrmBaseEdit& d) {
        QList<QPair<TFlagCheckBox*, QString>> boxes;
        if (auto* files = qobject_cast<TfrmFileEdit*>(&d)) {
            for (const TfrmFileEdit::FlagBox& box : files->FlagBoxes())
                boxes.append({box.box, box.flag});
        } else if (const TFlagTable* table = FlagsOf(d)) {
            for (const TFlagTable::Box& box : table->Boxes())
                boxes.append({box.box, box.flag});
        }
        for (TFlagCheckBox* box : d.findChildren<TFlagCheckBox*>())
            if (box->objectName().startsWith(QLatin1String("cbOther_")))
                boxes.append({box, box->text()});
        QVERIFY(!boxes.isEmpty());
        QStringList refused;
        for (const auto& [box, flag] : boxes)
            if (box->isEnabled() && !catalogue.HasFlag(section, flag))
                refused.append(flag);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(' ')));
    }));
}

// After OK the entry's line holds its flags as they were, the ticked one added.
void TestCatalogueDialogs::flagTickedOrKept_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("written");
    QTest::newRow("files: sign and an unknown word kept, solidbreak ticked")
        << "files" << "cbOther_solidbreak" << "Source: a.txt; DestDir: {app}; Flags: ignoreversion sign zzunknown solidbreak; ";
    QTest::newRow("files: sign unticked, the rest kept")
        << "files" << "cbOther_sign" << "Source: a.txt; DestDir: {app}; Flags: ignoreversion zzunknown; ";
    QTest::newRow("icons: preventpinning kept")
        << "icons" << "cbOther_excludefromshowinnewinstall"
        << "Name: {group}\\A; Filename: {app}\\a.exe; Flags: preventpinning excludefromshowinnewinstall; ";
    QTest::newRow("run: waituntilterminated kept")
        << "run" << "cbOther_logoutput" << "Filename: {app}\\a.exe; Flags: waituntilterminated logoutput; ";
    QTest::newRow("registry: HKA and the flags kept")
        << "registry" << "cbNoError" << "Root: HKA; Subkey: Software\\A; Flags: uninsdeletekey NoError; ";
}

void TestCatalogueDialogs::flagTickedOrKept()
{
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    QFETCH(QString, written);
    Window w(dialog);
    const QStringList before = w.Lines();
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { Command(w.Actions(), dialog)->trigger(); }, [&](TfrmBaseEdit& d) {
        auto* flag = d.findChild<TFlagCheckBox*>(box);
        QVERIFY2(flag, qPrintable(box));
        flag->click();
        Ok(d);
        QVERIFY(!d.isVisible());
    }));
    QStringList changed;
    for (qsizetype i = 0; i < w.Lines().size(); ++i)
        if (w.Lines().value(i) != before.value(i))
            changed.append(w.Lines().value(i));
    QCOMPARE(changed, QStringList{written});
    QCOMPARE(w.Lines().size(), before.size());
}

// A box of the dialog's own whose word the compiler does not take (Inno Setup 6.4 dropped the
// folder shortcuts) is disabled, unless the entry has the word: then it can be taken out.
void TestCatalogueDialogs::refusedFlagOnlyTakenOut_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("written");
    QTest::newRow("entry without it") << 0 << false << "";
    QTest::newRow("entry with it") << 1 << true << "Name: {group}\\B; Filename: {app}; ";
}

void TestCatalogueDialogs::refusedFlagOnlyTakenOut()
{
    QFETCH(int, row);
    QFETCH(bool, enabled);
    QFETCH(QString, written);
    Window w(QStringLiteral("icons"));
    w.Select({row});
    QVERIFY(OnDialog<TfrmIconDetails>([&] { w.Actions().actEditIcons->trigger(); }, [&](TfrmIconDetails& d) {
        TFlagCheckBox* box = d.Flags().Named(QStringLiteral("cbFolderShortcut"));
        QCOMPARE(box->isEnabled(), enabled);
        QVERIFY(box->toolTip().contains(QStringLiteral("foldershortcut")));
        if (enabled) {
            box->click();
            Ok(d);
        }
    }));
    if (!written.isEmpty())
        QVERIFY2(w.Lines().contains(written), qPrintable(w.Lines().join('\n')));
}

void TestCatalogueDialogs::registryRootsOfTheCompiler()
{
    Window w(QStringLiteral("registry"));
    QVERIFY(OnDialog<TfrmRegistryEdit>([&] { w.Actions().actEditRegistryEntry->trigger(); }, [&](TfrmRegistryEdit& d) {
        QCOMPARE(d.edtRoot->text(), QStringLiteral("HKA"));
        QStringList roots;
        for (const TKvItem& item : d.edtRoot->Items())
            roots.append(item.text);
        for (const char* root : {"HKEY_LOCAL_MACHINE", "HKA", "HKLM32", "HKLM64", "HKCU64", "HKCR32"})
            QVERIFY2(roots.contains(QLatin1String(root)), qPrintable(roots.join(' ')));
        // A long name is offered once: HKLM is not added beside HKEY_LOCAL_MACHINE.
        QVERIFY2(!roots.contains(QStringLiteral("HKLM"), Qt::CaseInsensitive), qPrintable(roots.join(' ')));
        d.edtRoot->setText(QStringLiteral("HKLM64"));
        Ok(d);
    }));
    QCOMPARE(w.LineOf(QStringLiteral("Root:")), QStringLiteral("Root: HKLM64; Subkey: Software\\A; Flags: uninsdeletekey; "));
}

void TestCatalogueDialogs::noHelpFileShowsOnlyTheDialogsOwn()
{
    QTemporaryDir empty;
    Window w(QStringLiteral("files"), empty.path());
    const QStringList before = w.Lines();
    QVERIFY(OnDialog<TfrmBaseEdit>([&] { w.Actions().actEditFiles->trigger(); }, [&](TfrmBaseEdit& d) {
        QVERIFY(!d.findChild<QGroupBox*>(QStringLiteral("grpOtherFlags")));
        QVERIFY(d.findChild<TFlagCheckBox*>(QStringLiteral("cbIgnoreVersion")));
        d.findChild<TFlagCheckBox*>(QStringLiteral("cbIgnoreVersion"))->click();
        Ok(d);
    }));
    // The flags the dialog does not know stay in the line.
    QVERIFY2(w.Lines().contains(QStringLiteral("Source: a.txt; DestDir: {app}; Flags: sign zzunknown; ")),
             qPrintable(w.Lines().join('\n')));
}

QTEST_MAIN(TestCatalogueDialogs)
#include "test_catalogue_dialogs.moc"
