// Saves that must not lose or change anything: on a really full file system a save keeps the old
// file, says so and leaves the text modified, and closing keeps "settings.ini" and "forms.ini"
// whole; a save that would make an ANSI file read as UTF-8 asks first.
#include "../platform/FullFileSystem.h"
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "widgets/Scintilla.h"

#include "model/InnoScript.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::DataFolder;
using fixture::ReadFile;
using fixture::StartWindow;
using Answer = TMessageBoxes::Answer;

const QByteArray kScript = "[Setup]\r\nAppName=Kept\r\nAppVersion=1.0\r\n\r\n[Files]\r\nSource: a.txt; DestDir: {app}\r\n";

QString modifiedPanel(const TfrmMain& window)
{
    const auto* panel = window.findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    return panel ? panel->text() : QStringLiteral("(no status panel)");
}

} // namespace

Q_DECLARE_METATYPE(TMessageBoxes::Answer)

class TestSaveSafetyWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        fixture::ClearDataFolder();
        FBoxes = std::make_unique<TScriptedMessageBoxes>();
    }
    void cleanup() { FBoxes.reset(); }

    void scriptSaveOnFullDiskKeepsFileAndText_data();
    void scriptSaveOnFullDiskKeepsFileAndText();
    void closingOnFullDataFolderKeepsItsFiles();
    void saveThatWouldReadAsUtf8Asks_data();
    void saveThatWouldReadAsUtf8Asks();

private:
    std::unique_ptr<TScriptedMessageBoxes> FBoxes;
};

void TestSaveSafetyWindow::scriptSaveOnFullDiskKeepsFileAndText_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("Save") << false;
    QTest::newRow("Yes to the question when the window closes") << true;
}

void TestSaveSafetyWindow::scriptSaveOnFullDiskKeepsFileAndText()
{
    QFETCH(bool, byClosing);
    QTemporaryDir dir;
    TFullFileSystem disk(dir.filePath(QStringLiteral("disk")));
    REQUIRE_MOUNTED(disk);
    const QString path = disk.Folder() + QStringLiteral("/setup.iss");
    QVERIFY(fixture::WriteFile(path, kScript));
    auto window = StartWindow({path});
    window->SynEditInno->setFocus();
    window->SynEditInno->setCursorPosition(0, 0);
    QTest::keyClicks(window->SynEditInno, QStringLiteral("; edited"));
    QVERIFY(window->SelectedScript()->Changed());
    QVERIFY(disk.Fill());

    if (byClosing) {
        FBoxes->answers = {TMessageBoxes::Yes};
        QVERIFY(!window->close());
    } else {
        window->Actions()->actSave->trigger();
    }
    QCOMPARE(FBoxes->shown.size(), 1);
    QVERIFY2(FBoxes->shown[0].contains(QStringLiteral("Cannot save file \"%1\". No space left on device").arg(path)),
             qPrintable(FBoxes->shown[0]));
    QCOMPARE(ReadFile(path), kScript);
    QVERIFY(window->SelectedScript()->Changed());
    QCOMPARE(modifiedPanel(*window), QStringLiteral("Modified"));
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), "; edited" + kScript);

    // Closing still asks, and the script is still there to be saved elsewhere.
    FBoxes->questions.clear();
    FBoxes->answers = {TMessageBoxes::Cancel};
    QVERIFY(!window->close());
    QCOMPARE(FBoxes->questions.size(), 1);
    FBoxes->answers = {TMessageBoxes::No};
    QVERIFY(window->close());
    QCOMPARE(ReadFile(path), kScript);
}

void TestSaveSafetyWindow::closingOnFullDataFolderKeepsItsFiles()
{
    TFullFileSystem dataFolder(DataFolder());
    REQUIRE_MOUNTED(dataFolder);
    const QString settings = DataFolder() + QStringLiteral("settings.ini");
    const QString forms = DataFolder() + QStringLiteral("forms.ini");
    const QByteArray oldSettings = "[settings]\r\nAutoSave=0\r\n";
    const QByteArray oldForms = "[frmMain]\nLeft=10\nTop=20\nWidth=700\nHeight=520\n";
    QVERIFY(fixture::WriteFile(settings, oldSettings));
    QVERIFY(fixture::WriteFile(forms, oldForms));

    auto window = StartWindow({});
    window->resize(720, 540); // a place that differs from the stored one
    // As the files stand when the disk fills (start-up may have written them).
    const QByteArray keptSettings = ReadFile(settings);
    const QByteArray keptForms = ReadFile(forms);
    QVERIFY(!keptSettings.isEmpty() && !keptForms.isEmpty());
    QVERIFY(dataFolder.Fill());
    QVERIFY(window->close()); // the window still closes

    QCOMPARE(ReadFile(settings), keptSettings);
    QCOMPARE(ReadFile(forms), keptForms);
    QCOMPARE(FBoxes->shown.size(), 2);
    QVERIFY2(FBoxes->shown[0].startsWith(QStringLiteral("Cannot write file \"%1\". No space left on device").arg(settings)),
             qPrintable(FBoxes->shown[0]));
    QVERIFY2(FBoxes->shown[1].startsWith(QStringLiteral("Cannot write file \"%1\". No space left on device").arg(forms)),
             qPrintable(FBoxes->shown[1]));
}

void TestSaveSafetyWindow::saveThatWouldReadAsUtf8Asks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes: UTF-8 with a mark") << TMessageBoxes::Yes;
    QTest::newRow("No: not saved") << TMessageBoxes::No;
}

void TestSaveSafetyWindow::saveThatWouldReadAsUtf8Asks()
{
    QFETCH(Answer, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ansi.iss"));
    // ANSI: the last line's byte is not UTF-8; without it the rest would read as UTF-8.
    const QByteArray original = "[Setup]\r\nAppName=Caf\xC3\xA9\r\n; \xFF\r\n";
    QVERIFY(fixture::WriteFile(path, original));
    auto window = StartWindow({path});
    // The user deletes the last line.
    window->SynEditInno->setFocus();
    window->SynEditInno->setCursorPosition(2, 0);
    window->SynEditInno->SendScintilla(QsciScintilla::SCI_LINEDELETE);
    QCoreApplication::processEvents(); // the command states follow the change
    QCOMPARE(fixture::EditorBytes(window->SynEditInno), QByteArray("[Setup]\r\nAppName=Caf\xC3\x83\xC2\xA9\r\n"));
    const QString text = window->SelectedScript()->Text();
    FBoxes->answers = {answer};
    window->Actions()->actSave->trigger();

    QCOMPARE(FBoxes->questions.size(), 1);
    QVERIFY2(FBoxes->questions[0].contains(QStringLiteral("\"ansi.iss\" is stored in the ANSI code page")),
             qPrintable(FBoxes->questions[0]));
    if (answer == TMessageBoxes::No) {
        QCOMPARE(FBoxes->shown, QStringList{QStringLiteral("\"ansi.iss\" was not saved; the file on disk is as it was.")});
        QCOMPARE(ReadFile(path), original);
        QVERIFY(window->SelectedScript()->Changed());
        QCOMPARE(modifiedPanel(*window), QStringLiteral("Modified"));
        return;
    }
    QCOMPARE(FBoxes->shown, QStringList{});
    QCOMPARE(ReadFile(path), QByteArray("\xEF\xBB\xBF[Setup]\r\nAppName=Caf\xC3\x83\xC2\xA9\r\n"));
    QVERIFY(!window->SelectedScript()->Changed());
    TInnoScript reread;
    reread.LoadFromFile(path);
    QCOMPARE(reread.Text(), text);
}

QTEST_MAIN(TestSaveSafetyWindow)
#include "test_save_safety_window.moc"
