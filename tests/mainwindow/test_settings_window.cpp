// The Settings command, the "Setup Options..." items and the Project menu's Log File item open the
// settings dialog on their page; OK writes the result into the document as one change, which the
// script editor takes as one undo step; Cancel changes nothing.
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "model/InnoScript.h"
#include "settings/SettingsForm.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using fixture::EditorBytes;
using fixture::StartWindow;

const QByteArray kScript = "; a script\r\n"
                           "[Setup]\r\n"
                           "AppName=Old Name\r\n"
                           "\r\n"
                           "appversion=1.0\n"
                           "#if VER > 0\r\n"
                           "WizardStyle=modern\r\n"
                           "#endif\r\n"
                           "\r\n"
                           "[Files]\r\n"
                           "Source: \"a.txt\"; DestDir: \"{app}\"\r\n";

// Runs a command whose settings dialog is answered by act, then OK (or Cancel). Returns the page it
// showed, -1 when none was shown.
int RunSettings(QAction* command, const std::function<void(TfrmSettings&)>& act = {}, bool ok = true)
{
    return fixture::RunPagedDialog<TfrmSettings>(command, act, ok);
}

void SetAppName(TfrmSettings& dialog, const QString& name)
{
    dialog.findChild<QLineEdit*>(QStringLiteral("edtAppDetailsAppName"))->setText(name);
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    QString WriteScript()
    {
        const QString path = FDir.filePath(QStringLiteral("settings.iss"));
        if (!fixture::WriteFile(path, kScript))
            qFatal("cannot write the script");
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void commandsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("page");
        QTest::newRow("Settings") << "Settings" << 0;
        QTest::newRow("Log File of the Project menu") << "Log File menu" << 7;
        const QStringList captions{"Appearance", "Application Details", "Application Directory", "Compiler Settings",
                                   "Compression", "Disk Spanning", "Installation Pages", "Log File", "Program Group",
                                   "System Requirements", "Uninstall", "User Information", "Version Information"};
        for (int i = 0; i < captions.size(); ++i)
            QTest::newRow(qPrintable(captions[i])) << captions[i] << i;
    }
    void commandsOpenTheirPage()
    {
        QFETCH(QString, command);
        QFETCH(int, page);
        auto window = StartWindow({WriteScript()});
        TMainActions& a = *window->Actions();
        QAction* action = command == QLatin1String("Settings")        ? a.actSettings
                          : command == QLatin1String("Log File menu") ? a.actLogFile
                                                                      : nullptr;
        for (QAction* item : a.setupOptions)
            if (!action && item->text() == command)
                action = item;
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        const quint64 revision = window->SelectedScript()->TextRevision();
        QCOMPARE(RunSettings(action, [](TfrmSettings& dialog) { SetAppName(dialog, QStringLiteral("x")); }, false), page);
        QCOMPARE(window->SelectedScript()->TextRevision(), revision);
        QVERIFY(!window->SelectedScript()->Changed());
    }

    // OK: the changed line in place, every other line (blank ones too) as it was with its own line
    // break; one undo step in the script editor.
    void okWritesOneChange()
    {
        auto window = StartWindow({WriteScript()});
        TInnoScript& script = *window->SelectedScript();
        QsciScintilla* editor = window->SynEditInno;
        int edits = 0;
        connect(&script, &TInnoScript::OnEditEnd, this, [&edits] { ++edits; });
        QVERIFY(RunSettings(window->Actions()->actSettings, [](TfrmSettings& dialog) { SetAppName(dialog, QStringLiteral("New Name")); }) >= 0);

        const QByteArray expected = "; a script\r\n"
                                    "[Setup]\r\n"
                                    "AppName=New Name\r\n"
                                    "\r\n"
                                    "appversion=1.0\n"
                                    "#if VER > 0\r\n"
                                    "WizardStyle=modern\r\n"
                                    "#endif\r\n"
                                    "\r\n"
                                    "[Files]\r\n"
                                    "Source: \"a.txt\"; DestDir: \"{app}\"\r\n";
        QCOMPARE(script.TextUtf8(), expected);
        QCOMPARE(edits, 1);
        QVERIFY(script.Changed());
        QCOMPARE(EditorBytes(editor), expected);
        editor->undo();
        QCOMPARE(EditorBytes(editor), kScript);
        QCOMPARE(script.TextUtf8(), kScript);
    }

    void okWithoutChangesLeavesTheDocument()
    {
        const QString path = FDir.filePath(QStringLiteral("tidy.iss"));
        QVERIFY(fixture::WriteFile(path, "[Setup]\r\nappname=x\r\n\r\nDisableDirPage=No\r\nWindowVisible=1\r\n\r\n[Files]\r\n"));
        auto window = StartWindow({path});
        const quint64 revision = window->SelectedScript()->TextRevision();
        QVERIFY(RunSettings(window->Actions()->actSettings) >= 0);
        QCOMPARE(window->SelectedScript()->TextRevision(), revision);
        QVERIFY(!window->SelectedScript()->Changed());
    }

    void logFileGoesToItsOwnSection()
    {
        auto window = StartWindow({WriteScript()});
        QVERIFY(RunSettings(window->Actions()->actLogFile, [](TfrmSettings& dialog) {
                    dialog.findChild<QLineEdit*>(QStringLiteral("edtLogFileName"))->setText(QStringLiteral("build.log"));
                }) == 7);
        QCOMPARE(window->SelectedScript()->GetSettingsValue(QStringLiteral("LogFile")), QStringLiteral("build.log"));
        QVERIFY(window->SelectedScript()->Text().endsWith(QLatin1String("\r\n\r\n[Corvane_Settings]\r\nLogFile=build.log\r\n\r\n")));
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
