// The preferences window: the code-signing tools written to the real Wine prefix's registry at
// each change, the start-up choice outliving Cancel, export and import of the preferences, the
// default colours, the start-up section, and what OK copies and writes.
#include "editors/InnoBaseForm.h"
#include "language/HighlightSchemes.h"
#include "platform/IniDocument.h"
#include "platform/InnoSetupLocations.h"
#include "preferences/InnoPreferences.h"
#include "preferences/SecretStore.h"
#include "preferences/ui/ColorCodeButton.h"
#include "preferences/ui/PreferencesForm.h"
#include "preferences/ui/SignToolDetails.h"
#include "tests/mainwindow/ScriptedFileDialogs.h"
#include "tests/mainwindow/ScriptedMessageBoxes.h"
#include "tests/platform/TestFiles.h"
#include "tests/platform/WinePrefixCopy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

// Answers the next sign-tool dialog with the texts (OK) or with Cancel (accept false).
void AnswerSignTool(const QString& name, const QString& command, bool accept = true)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TfrmSignToolDetails*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->edtSignToolName->setText(name);
        dialog->edtSignToolCmd->setText(command);
        accept ? dialog->accept() : dialog->reject();
    });
}

QStringList ShownTools(const TfrmPreferences& dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
        rows.append(dialog.ListView1->topLevelItem(i)->text(1) + QLatin1Char('=') + dialog.ListView1->topLevelItem(i)->text(2));
    return rows;
}

void SelectRow(TfrmPreferences& dialog, int row)
{
    dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(row));
}

} // namespace

class TestPreferencesDialog : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    TInnoPreferences FPreferences;

    std::unique_ptr<TfrmPreferences> Open()
    {
        auto dialog = std::make_unique<TfrmPreferences>(TFormContext{nullptr, &FPreferences, nullptr});
        dialog->show();
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // No prefix unless a test makes one: nothing to read, nothing written.
        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
    }

    void init()
    {
        QFile::remove(TfrmInnoBase::HighlightInnoFile());
        QFile::remove(TfrmInnoBase::HighlightPasFile());
        FPreferences = TInnoPreferences();
        FPreferences.LoadFromIni(TIniDocument());
    }

    void signToolsGoToTheRegistryAtEachChange()
    {
        const QString prefix = FDir.filePath(QStringLiteral("prefix"));
        QVERIFY(wineprefix::CopyPrefix(wineprefix::TestPrefix(QStringLiteral(CORVANE_SOURCE_DIR)), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        TScriptedMessageBoxes boxes;
        auto dialog = Open();
        QVERIFY(!dialog->btnEditSignTool->isEnabled());

        AnswerSignTool(QStringLiteral("b"), QStringLiteral("signtool b $f"));
        dialog->AddSignTool();
        AnswerSignTool(QStringLiteral("a"), QStringLiteral("signtool a $f"));
        dialog->AddSignTool();
        const QStringList sorted{QStringLiteral("a=signtool a $f"), QStringLiteral("b=signtool b $f")};
        QCOMPARE(ShownTools(*dialog), sorted);
        QCOMPARE(platform::GetSignTools(), sorted);

        // Same name in other letter case: refused, nothing written.
        AnswerSignTool(QStringLiteral("A"), QStringLiteral("other"));
        dialog->AddSignTool();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("A Sign Tool with that name already exists.")});
        QCOMPARE(platform::GetSignTools(), sorted);
        // Cancel in the sign-tool dialog changes nothing either.
        AnswerSignTool(QStringLiteral("c"), QStringLiteral("c"), false);
        dialog->AddSignTool();
        QCOMPARE(platform::GetSignTools(), sorted);

        // Editing keeps the row in its place, without a duplicate check.
        SelectRow(*dialog, 1);
        QVERIFY(dialog->btnEditSignTool->isEnabled());
        AnswerSignTool(QStringLiteral("a"), QStringLiteral("edited $f"));
        dialog->EditSignTool();
        const QStringList edited{QStringLiteral("a=signtool a $f"), QStringLiteral("a=edited $f")};
        QCOMPARE(platform::GetSignTools(), edited);
        QCOMPARE(ShownTools(*dialog), edited);

        // Delete, then Cancel: the tool stays deleted, and a new window reads it back.
        SelectRow(*dialog, 0);
        dialog->DeleteSignTool();
        dialog->reject();
        QCOMPARE(platform::GetSignTools(), QStringList{QStringLiteral("a=edited $f")});
        QCOMPARE(ShownTools(*Open()), QStringList{QStringLiteral("a=edited $f")});
        QTRY_VERIFY_WITH_TIMEOUT(!platform::RegistryWritesPending(), 180000);
        QCOMPARE(boxes.shown.size(), 1);

        qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
    }

    // The list shows a new tool at once; when Wine then fails to store it, the window says so and
    // shows again what the registry holds.
    void signToolsWineFailedToStoreAreToldAndForgotten()
    {
        const QString prefix = FDir.filePath(QStringLiteral("failing-prefix"));
        QVERIFY(wineprefix::CopyPrefix(wineprefix::TestPrefix(QStringLiteral(CORVANE_SOURCE_DIR)), prefix));
        qputenv("WINEPREFIX", prefix.toUtf8());
        const QString wine = prefix + QStringLiteral("/bin/wine");
        WriteTestFile(wine, "#!/bin/sh\necho 'wine: the prefix cannot be written'\nexit 3\n");
        QVERIFY(QFile::setPermissions(wine, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", (prefix + QStringLiteral("/bin:")).toUtf8() + path);
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            qputenv("WINEPREFIX", FDir.filePath(QStringLiteral("no-prefix")).toUtf8());
        });
        TScriptedMessageBoxes boxes;
        auto dialog = Open();

        AnswerSignTool(QStringLiteral("a"), QStringLiteral("signtool a $f"));
        dialog->AddSignTool();
        QCOMPARE(ShownTools(*dialog), QStringList{QStringLiteral("a=signtool a $f")});
        QTRY_VERIFY_WITH_TIMEOUT(!platform::RegistryWritesPending(), 60000);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("The code-signing tools were not saved. Changing the Wine "
                                                         "registry failed: wine: the prefix cannot be written")});
        QCOMPARE(ShownTools(*dialog), QStringList());
        QCOMPARE(platform::GetSignTools(), QStringList());
    }

    void startupChoiceOutlivesCancel()
    {
        FPreferences.SetOpenLastProject(true);
        auto dialog = Open();
        QVERIFY(dialog->RadioButton1->isChecked());
        dialog->RadioButton2->click();
        dialog->reject();
        QVERIFY(!FPreferences.OpenLastProject());
        // It reaches the file with the next save.
        TIniDocument ini;
        FPreferences.SaveToIni(ini);
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("open_last_project")), QStringLiteral("0"));
    }

    void okCopiesTheControls()
    {
        FPreferences.SetStartupSection(QString());
        auto dialog = Open();
        QCOMPARE(dialog->edtScriptSection->currentText(), QString()); // the empty entry
        dialog->edtCompilerDir->setText(QStringLiteral("/opt/inno/"));
        dialog->edtFontSize->setValue(-3); // number boxes have no limits
        dialog->cbTabPosition->setCurrentText(QStringLiteral("Above Script"));
        dialog->edtProxyServer->setText(QStringLiteral("proxy.local"));
        dialog->edtProxyPort->setValue(3128);
        dialog->Button3->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(FPreferences.StartupSection(), QString());
        QCOMPARE(FPreferences.CompilerDir(), QStringLiteral("/opt/inno/"));
        QCOMPARE(FPreferences.FontSize(), -3);
        QCOMPARE(FPreferences.TabPosition(), QStringLiteral("Above Script"));
        QCOMPARE(FPreferences.ProxyServer(), QStringLiteral("proxy.local"));
        QCOMPARE(FPreferences.ProxyPort(), 3128);
        QCOMPARE(FPreferences.FontName(), QStringLiteral("Courier New")); // shown as its substitute, kept
        // No highlighter attribute was changed: neither file is written.
        QVERIFY(!dialog->HighlightingWritten());
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightInnoFile()));
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightPasFile()));

        FPreferences.SetStartupSection(QStringLiteral("registry"));
        QCOMPARE(Open()->edtScriptSection->currentText(), QStringLiteral("Registry"));
    }

    void setToDefault_data()
    {
        QTest::addColumn<bool>("inno");
        QTest::addColumn<bool>("yes");
        QTest::newRow("script editor, No changes nothing") << true << false;
        QTest::newRow("script editor, Yes") << true << true;
        QTest::newRow("[Code] editor, No changes nothing") << false << false;
        QTest::newRow("[Code] editor, Yes") << false << true;
    }
    void setToDefault()
    {
        QFETCH(bool, inno);
        QFETCH(bool, yes);
        FPreferences.SetInnoColorBackground(0x123456);
        FPreferences.SetInnoColorActive(0x654321);
        FPreferences.SetPascalColorBackground(0x123456);
        FPreferences.SetPascalColorActive(0x654321);
        TScriptedMessageBoxes boxes;
        boxes.answers = {yes ? TMessageBoxes::Yes : TMessageBoxes::No};
        auto dialog = Open();
        inno ? dialog->SetInnoDefaults() : dialog->SetPascalDefaults();
        QCOMPARE(boxes.questions, QStringList{QStringLiteral("Reset to original colour values?")});
        TColorCodeButton* background = inno ? dialog->edtInnoBackground : dialog->edtPascalBackground;
        TColorCodeButton* active = inno ? dialog->edtInnoActive : dialog->edtPascalActive;
        QCOMPARE(background->Code(), yes ? kSystemWindowColor : 0x123456);
        QCOMPARE(active->Code(), yes ? kDefaultActiveLineColor : 0x654321);
        // The other group is never touched.
        QCOMPARE((inno ? dialog->edtPascalBackground : dialog->edtInnoBackground)->Code(), 0x123456);
    }

    void elementEditingChangesOnlyTheSelectedElement()
    {
        auto dialog = Open();
        QCOMPARE(dialog->lbInnoElements->count(), 10);
        QCOMPARE(dialog->lbPascalElements->count(), 8);
        QCOMPARE(dialog->SelectedInnoElement()->StorageName, QStringLiteral("Directive")); // constants come first
        dialog->lbInnoElements->setCurrentRow(4);
        QCOMPARE(dialog->SelectedInnoElement()->StorageName, QStringLiteral("Comment"));
        QVERIFY(dialog->cbItalic->isChecked());
        dialog->cbBold->click();
        dialog->JvColorComboBox1->SetCode(0x0000FF);
        Q_EMIT dialog->JvColorComboBox1->Changed(0x0000FF);
        QCOMPARE(dialog->SelectedInnoElement()->Style, fsBold | fsItalic);
        QCOMPARE(dialog->SelectedInnoElement()->Foreground, 0x0000FF);
        // Choosing another element shows its own look.
        dialog->lbInnoElements->setCurrentRow(1);
        QVERIFY(!dialog->cbBold->isChecked());
        QCOMPARE(dialog->InnoAttributes()[InnoAttr::Identifier].Style, 0);

        // Cancel leaves the file alone; OK writes the changed attribute alone, so the others keep
        // each editor's own look.
        dialog->reject();
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightInnoFile()));
        dialog->accept();
        QVERIFY(dialog->HighlightingWritten());
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightPasFile()));
        const TIniDocument file = TIniDocument::FromFile(TfrmInnoBase::HighlightInnoFile());
        QCOMPARE(file.Value(QStringLiteral("Comment"), QStringLiteral("Foreground")), QStringLiteral("255"));
        QCOMPARE(file.Value(QStringLiteral("Comment"), QStringLiteral("Style")), QString::number(fsBold | fsItalic));
        QVERIFY(!file.HasSection(QStringLiteral("Identifier")));
    }

    // The window starts from the colours the editors show: OK without a change writes nothing
    // and leaves the preferences as they were.
    void okWithoutChangesChangesNothing()
    {
        WriteTestFile(TfrmInnoBase::HighlightPasFile(), "[String]\nForeground=255\n");
        const TInnoPreferences before = FPreferences;
        auto dialog = Open();
        QCOMPARE(dialog->InnoAttributes(), InnoHighlightAttributes(TAttributeDefaults::MainWindow));
        THighlightAttributes code = CodeHighlightAttributes(TAttributeDefaults::MainWindow);
        code[PascalAttr::String].Foreground = 255;
        QCOMPARE(dialog->PascalAttributes(), code);
        dialog->Button3->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->HighlightingWritten());
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightInnoFile()));
        QCOMPARE(ReadTestFile(TfrmInnoBase::HighlightPasFile()), QStringLiteral("[String]\nForeground=255\n"));
        QVERIFY(FPreferences == before);
    }

    void exportKeepsOtherSectionsAndNoPassword()
    {
        const QString file = FDir.filePath(QStringLiteral("export.ini"));
        WriteTestFile(file, "[Mine]\nkept=1\n\n[settings]\nfont_size=30\n");
        FPreferences.SetProxyPassword(QStringLiteral("s3cret-export"));
        FPreferences.SetFontSize(12);
        TScriptedFileDialogs files;
        files.answers = {file};
        auto dialog = Open();
        dialog->ExportPreferences();
        const TIniDocument ini = TIniDocument::FromFile(file);
        QCOMPARE(ini.Value(QStringLiteral("Mine"), QStringLiteral("kept")), QStringLiteral("1"));
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("font_size")), QStringLiteral("12"));
        QVERIFY(ini.HasKey(QStringLiteral("SignTool"), QStringLiteral("settings")));
        QVERIFY(ini.HasKey(QStringLiteral("Section"), QStringLiteral("Foreground")));     // script highlighter
        QVERIFY(ini.HasKey(QStringLiteral("Code.Constant"), QStringLiteral("Style"))); // [Code] highlighter
        QVERIFY(!ReadTestFile(file).contains(QStringLiteral("s3cret-export")));
    }

    void importReplacesPreferencesAndSignTools()
    {
        const QString withTools = FDir.filePath(QStringLiteral("tools.ini"));
        WriteTestFile(withTools, "[SignTool]\nsettings=\"A=sign $f\",B=b\n");
        const QString file = FDir.filePath(QStringLiteral("import.ini"));
        WriteTestFile(file, "[settings]\nfont_size=14\nstartup_section=Tasks\n[Comment]\nForeground=255\n");
        TScriptedFileDialogs files;
        files.answers = {withTools, file};
        auto dialog = Open();
        dialog->ImportPreferences();
        QCOMPARE(ShownTools(*dialog), (QStringList{QStringLiteral("A=sign $f"), QStringLiteral("B=b")}));
        dialog->ImportPreferences();
        QCOMPARE(dialog->edtFontSize->value(), 14);                 // shown again
        QCOMPARE(FPreferences.FontSize(), 9);                       // taken over with OK only
        QCOMPARE(dialog->edtScriptSection->currentText(), QStringLiteral("Tasks"));
        // A file without the [Code] highlighter's own sections gives it the shared ones.
        QCOMPARE(dialog->InnoAttributes()[InnoAttr::Comment].Foreground, 255);
        QCOMPARE(dialog->PascalAttributes()[PascalAttr::Comment].Foreground, 255);
        QCOMPARE(dialog->ListView1->topLevelItemCount(), 0);        // no SignTool section
        QVERIFY(!QFile::exists(TfrmInnoBase::HighlightInnoFile())); // only OK writes the files
        dialog->accept();
        QCOMPARE(FPreferences.FontSize(), 14);
        QCOMPARE(FPreferences.StartupSection(), QStringLiteral("Tasks"));
        QVERIFY(QFile::exists(TfrmInnoBase::HighlightInnoFile()));
    }

    // Import then Cancel changes nothing; an imported file without a compiler folder (one that
    // was found, not chosen) keeps the folder in use, also with OK.
    void importThenCancelChangesNothing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }
    void importThenCancelChangesNothing()
    {
        QFETCH(bool, ok);
        const QString file = FDir.filePath(QStringLiteral("found.ini"));
        WriteTestFile(file, "[settings]\ncompiler_dir=\nfont_size=14\nrecent_files=/a.iss\n[proxy]\nserver=imported\n");
        FPreferences.SetCompilerDir(QStringLiteral("/opt/inno/"));
        FPreferences.AddRecentFile(QStringLiteral("/mine.iss"));
        const TInnoPreferences before = FPreferences;
        TScriptedFileDialogs files;
        files.answers = {file};
        auto dialog = Open();
        dialog->ImportPreferences();
        QCOMPARE(dialog->edtCompilerDir->text(), QStringLiteral("/opt/inno/"));
        QCOMPARE(dialog->edtProxyServer->text(), QStringLiteral("imported"));
        QVERIFY(FPreferences == before);
        ok ? dialog->Button3->click() : dialog->Button2->click();
        QCOMPARE(FPreferences.CompilerDir(), QStringLiteral("/opt/inno/"));
        if (!ok) {
            QVERIFY(FPreferences == before);
            return;
        }
        QCOMPARE(FPreferences.FontSize(), 14);
        QCOMPARE(FPreferences.ProxyServer(), QStringLiteral("imported"));
        QCOMPARE(FPreferences.RecentFiles(), QStringList{QStringLiteral("/a.iss")});
    }

    // Export then Import gives back every value the window shows, also the highlighter
    // attributes whose storage names both highlighters use.
    void exportThenImportGivesBackEveryValue()
    {
        const QString file = FDir.filePath(QStringLiteral("roundtrip.ini"));
        TScriptedFileDialogs files;
        files.answers = {file, file};
        auto dialog = Open();
        dialog->edtCompilerDir->setText(QStringLiteral("/opt/inno/"));
        dialog->RadioButton1->setChecked(true);
        dialog->edtScriptSection->setCurrentText(QStringLiteral("Registry"));
        dialog->edtListViewFontSize->setValue(12);
        dialog->edtInnoActive->SetCode(0x112233);
        dialog->edtInnoBackground->SetCode(0x223344);
        dialog->cbTabPosition->setCurrentText(QStringLiteral("Above Script"));
        dialog->edtPascalBackground->SetCode(0x334455);
        dialog->edtPascalActive->SetCode(0x445566);
        dialog->edtFontSize->setValue(13);
        dialog->edtTab->setValue(4);
        dialog->cbTabsToSpaces->setChecked(false);
        dialog->cbBasicAuth->setChecked(true);
        dialog->edtProxyServer->setText(QStringLiteral("proxy.local"));
        dialog->edtProxyPort->setValue(3128);
        dialog->edtUsername->setText(QStringLiteral("me"));
        // "Comment", "String" and "Number" are storage names of both highlighters.
        for (int row = 0; row < dialog->lbInnoElements->count(); ++row) {
            dialog->lbInnoElements->setCurrentRow(row);
            dialog->JvColorComboBox1->SetCode(0x10 + row);
            Q_EMIT dialog->JvColorComboBox1->Changed(0x10 + row);
            dialog->cbUnderline->click();
        }
        for (int row = 0; row < dialog->lbPascalElements->count(); ++row) {
            dialog->lbPascalElements->setCurrentRow(row);
            dialog->JvColorComboBox2->SetCode(0x1000 + row);
            Q_EMIT dialog->JvColorComboBox2->Changed(0x1000 + row);
            dialog->CheckBox2->click();
        }
        const THighlightAttributes inno = dialog->InnoAttributes();
        const THighlightAttributes code = dialog->PascalAttributes();
        dialog->ExportPreferences();
        dialog->Button3->click();
        const TInnoPreferences exported = FPreferences;

        // Another machine: nothing but the exported file.
        QFile::remove(TfrmInnoBase::HighlightInnoFile());
        QFile::remove(TfrmInnoBase::HighlightPasFile());
        FPreferences = TInnoPreferences();
        FPreferences.LoadFromIni(TIniDocument());
        auto fresh = Open();
        fresh->ImportPreferences();
        QCOMPARE(fresh->InnoAttributes(), inno);
        QCOMPARE(fresh->PascalAttributes(), code);
        fresh->Button3->click();
        QVERIFY(FPreferences == exported);
        QCOMPARE(FPreferences.ProxyPort(), 3128);
        QCOMPARE(FPreferences.TabPosition(), QStringLiteral("Above Script"));
    }

    // A password an older file holds in the clear is shown, taken over with OK, and saved into
    // the secret store, never into the file. Needs the Secret Service: scripts/test runs the tests
    // in a D-Bus session with an unlocked gnome-keyring.
    void importedClearPasswordGoesIntoTheStore()
    {
        QString error;
        secrets::ReadSecret(QStringLiteral("probe"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("No Secret Service (run through scripts/test): ") + error));
        secrets::WriteSecret(QStringLiteral("proxy password"), QString());
        const QString file = FDir.filePath(QStringLiteral("password.ini"));
        WriteTestFile(file, "[proxy]\nserver=proxy.local\npassword=imported-pw\n");
        TScriptedFileDialogs files;
        files.answers = {file};
        auto dialog = Open();
        dialog->ImportPreferences();
        QCOMPARE(dialog->edtPassword->text(), QStringLiteral("imported-pw"));
        QCOMPARE(FPreferences.ProxyPassword(), QString());
        dialog->accept();
        QCOMPARE(FPreferences.ProxyPassword(), QStringLiteral("imported-pw"));
        const QString settings = FDir.filePath(QStringLiteral("settings.ini"));
        FPreferences.SavePreferences(settings);
        QCOMPARE(secrets::ReadSecret(QStringLiteral("proxy password")), QStringLiteral("imported-pw"));
        QVERIFY(!ReadTestFile(settings).contains(QStringLiteral("imported-pw")));
        secrets::WriteSecret(QStringLiteral("proxy password"), QString());
    }

    void pageKeysAndSelectTab()
    {
        auto dialog = Open();
        dialog->SelectTab(QStringLiteral("Code Signing"));
        QCOMPARE(dialog->CurrentPage(), 5);
        QTest::keyClick(dialog.get(), Qt::Key_PageDown);
        QCOMPARE(dialog->CurrentPage(), 5); // not past the end
        QTest::keyClick(dialog.get(), Qt::Key_PageUp);
        QCOMPARE(dialog->CurrentPage(), 4);
        dialog->SelectTab(QStringLiteral("no such page"));
        QCOMPARE(dialog->CurrentPage(), 0);
    }
};

QTEST_MAIN(TestPreferencesDialog)
#include "test_preferences_dialog.moc"
