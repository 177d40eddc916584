// The [Setup] settings dialog on its own: every kind of control read and written, the write-back
// rules (only what the user changed, in place; emptied removes; repeated directives untouched),
// values the controls cannot show, the pages' special controls and enabling rules, and the
// "Other Directives" grid.
#include "SettingsFixture.h"

#include "tests/mainwindow/ScriptedFileDialogs.h"
#include "tests/mainwindow/ScriptedMessageBoxes.h"

#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"
#include "settings/ColourValues.h"
#include "settings/DirectiveControls.h"
#include "settings/OtherDirectivesPage.h"
#include "settings/SettingsWriter.h"
#include "catalogue/CatalogueCache.h"
#include "catalogue/SetupDirectives.h"
#include "settings/CompoundControls.h"
#include "tests/Prerequisite.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolButton>

using namespace settingsfixture;

namespace {

const QString kNoChange; // a null value: the control is left as loaded

// Builds a QStringList from UTF-8 literals, so the rows can write section lines as plain C
// strings.
QStringList L(std::initializer_list<const char*> lines)
{
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

// item() is null for a cell that was never filled, so the cell must already hold an item.
void EditCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->item(row, column)->setText(text);
}

// Returns the first row whose name column equals name exactly, with letter case counting, or -1
// when there is none.
int RowOf(QTableWidget* grid, const QString& name)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == name)
            return row;
    return -1;
}

} // namespace

// Runs the settings dialog on lines given directly, through the fixture's Open, Shown, SetControl
// and PressOk, and checks the lines that CurrentSettings and CorvaneSettings give back. Some tests
// also build a TInnoScript so that the dialog can read the [Files] section or the compiler's
// catalogue.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each kind of control: what it shows of the script's value, and the line a change writes.
    void controlKinds_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // Rows built on this list expect whatever the change writes to appear after the AppName
        // line.
        const QStringList app = L({"AppName=My App"});

        QTest::newRow("text changed in place")
            << L({"AppName=My App", "AppVersion=1"}) << "edtAppDetailsAppName" << "My App" << "Other"
            << L({"AppName=Other", "AppVersion=1"});
        // AppVerName is shown in edtAppDetailsVersion; emptying it removes its whole line and
        // leaves the other line as it was.
        QTest::newRow("text emptied removes its line")
            << L({"AppVerName=My App 1.0", "AppName=x"}) << "edtAppDetailsVersion" << "My App 1.0" << ""
            << L({"AppName=x"});
        // A directive the section lacks is appended after the last line, comments included.
        QTest::newRow("absent text typed is appended last")
            << L({"; first", "AppVersion=1"}) << "edtAppDetailsAppName" << "" << "Typed"
            << L({"; first", "AppVersion=1", "AppName=Typed"});
        QTest::newRow("text keeps the line's indentation")
            << L({"#if A", "  AppPublisher=Old", "#endif"}) << "edtUninsPublisher" << "Old" << "New"
            << L({"#if A", "  AppPublisher=New", "#endif"});
        // The trailing backslash joins "My " and "App"; a change writes one line, and the
        // continuation line goes with it.
        QTest::newRow("value continued on the next line is shown joined, written as one line")
            << L({"AppName=My \\", "App", "AppVersion=1"}) << "edtAppDetailsAppName" << "My App" << "Other"
            << L({"AppName=Other", "AppVersion=1"});
        QTest::newRow("file edit") << app << "edtAppearenceNormalImage" << "" << "wizard.bmp"
                                   << L({"AppName=My App", "WizardImageFile=wizard.bmp"});
        // mysetup is what the control shows when OutputBaseFilename is absent; setting it to that
        // same text is no change, so nothing is appended.
        QTest::newRow("text set to its default when absent writes nothing")
            << app << "edtCompilerOutputFilename" << "mysetup" << "mysetup" << app;

        // In these rows yes shows checked while 1 shows unchecked; either way a change is written
        // as true or false, not in the script's own spelling.
        QTest::newRow("flag yes shows checked, unchecking writes false")
            << L({"WindowVisible=yes"}) << "cbAppearenceWindowVisible" << "checked" << "unchecked"
            << L({"WindowVisible=false"});
        QTest::newRow("flag 1 shows unchecked, checking writes true")
            << L({"WindowVisible=1"}) << "cbAppearenceWindowVisible" << "unchecked" << "checked"
            << L({"WindowVisible=true"});
        QTest::newRow("absent flag set off its default is appended")
            << app << "cbAppDetailsChangesAssociations" << "unchecked" << "checked"
            << L({"AppName=My App", "ChangesAssociations=true"});

        QTest::newRow("choice") << L({"DisableDirPage=auto"}) << "cbAppDirDisableDirPage" << "auto" << "yes"
                                << L({"DisableDirPage=yes"});
        // The lowercase name and the capitalised value are read, but the changed line uses the
        // dialog's spelling of both.
        QTest::newRow("choice of another spelling is rewritten in the dialog's")
            << L({"disabledirpage=No"}) << "cbAppDirDisableDirPage" << "no" << "auto" << L({"DisableDirPage=auto"});
        // highest is no item of the list, yet it is shown as the current value until lowest
        // replaces it.
        QTest::newRow("choice the list lacks is shown, then changed")
            << L({"PrivilegesRequired=highest"}) << "edtAppDetailsPrivileges" << "highest" << "lowest"
            << L({"PrivilegesRequired=lowest"});
        QTest::newRow("absent choice shows the compiler's default")
            << app << "edtUninsLogMode" << "append" << "new" << L({"AppName=My App", "UninstallLogMode=new"});

        // SetControl turns "02" into 2, so the line is written without the leading zero.
        QTest::newRow("number") << L({"SlicesPerDisk=1"}) << "edtSpanningSlicesPerDisk" << "1" << "02"
                                << L({"SlicesPerDisk=2"});
        // The number control keeps a preprocessor expression as text until another value replaces
        // it.
        QTest::newRow("number given an expression is shown, then changed")
            << L({"ExtraDiskSpaceRequired={#DiskSize}"}) << "edtAppDetailsExtraSpace" << "{#DiskSize}" << "1024"
            << L({"ExtraDiskSpaceRequired=1024"});
        QTest::newRow("number emptied removes its line")
            << L({"ReserveBytes=10", "AppName=x"}) << "edtSpanningReserveBytes" << "10" << "" << L({"AppName=x"});

        QTest::newRow("colour by name") << L({"BackColor=clRed"}) << "edtColor1" << "clRed" << "clNavy"
                                        << L({"BackColor=clNavy"});
        // A hexadecimal code is shown and written with eight digits: "$123456" becomes
        // "$00123456".
        QTest::newRow("colour code shows and writes eight digits")
            << L({"BackColor=clRed"}) << "edtColor1" << "clRed" << "$123456" << L({"BackColor=$00123456"});
        // The decimal code 16711680 has a name in the colour table, so the name is written instead
        // of a number.
        QTest::newRow("colour code of a named colour writes the name")
            << L({"BackColor=clRed"}) << "edtColor1" << "clRed" << "16711680" << L({"BackColor=clBlue"});
        QTest::newRow("hexadecimal colour shows in the written form")
            << L({"BackColor2=$123456"}) << "edtColor2" << "$00123456" << "clWhite" << L({"BackColor2=clWhite"});
        // "navy blue" cannot be parsed as a colour but is still shown; the typed "$FF" is written
        // as clRed, the table's name for that code.
        QTest::newRow("colour the table cannot read is shown, then changed")
            << L({"WizardImageBackColor=navy blue"}) << "edtAppearenceBackgroundColour" << "navy blue" << "$FF"
            << L({"WizardImageBackColor=clRed"});

        // The list shows a caption ("Left to right") while the script holds the value
        // ("lefttoright").
        QTest::newRow("direction") << L({"BackColorDirection=lefttoright"}) << "edtAppearenceDirection"
                                   << "Left to right" << "Top to bottom" << L({"BackColorDirection=toptobottom"});

        // The level is written with the caption's letter case: ultra64 shows as Ultra64, and
        // choosing Fast writes "lzma2/Fast".
        QTest::newRow("compression level") << L({"Compression=lzma2/ultra64"}) << "edtCompressionLevelStr"
                                           << "Ultra64" << "Fast" << L({"Compression=lzma2/Fast"});
        // Switching the method also writes a level: in these rows 7 for zip and 9 for bzip.
        QTest::newRow("compression method zip") << L({"Compression=lzma"}) << "edtCompressionMethod" << "lzma"
                                                << "zip" << L({"Compression=zip/7"});
        QTest::newRow("compression method bzip") << L({"Compression=lzma"}) << "edtCompressionMethod" << "lzma"
                                                 << "bzip" << L({"Compression=bzip/9"});
        // none drops the level part and writes the method alone.
        QTest::newRow("compression none") << L({"Compression=zip/3"}) << "edtCompressionMethod" << "zip" << "none"
                                          << L({"Compression=none"});
        // edtCompressionLevelInt is the number box of the numbered methods, and it changes only
        // the part after the slash.
        QTest::newRow("compression number") << L({"Compression=zip/3"}) << "edtCompressionLevelInt" << "3" << "5"
                                            << L({"Compression=zip/5"});

        // Inno Setup 6 reads a version without a comma as the Windows NT version, and takes no
        // Windows 9x version: an empty box is 0, and the one-part form is written.
        QTest::newRow("version pair") << L({"MinVersion=0,6.1"}) << "cbMinWindowsNT" << "6.1" << "6.1sp1"
                                      << L({"MinVersion=6.1sp1"});
        // A one-part value is read as the NT version, and it stays one part when changed.
        QTest::newRow("one-part version is the NT version")
            << L({"MinVersion=6.1sp1"}) << "cbMinWindowsNT" << "6.1sp1" << "6.2" << L({"MinVersion=6.2"});
        // With OnlyBelowVersion absent the NT box starts empty, and what is typed is written as
        // the one-part form.
        QTest::newRow("absent version pair typed")
            << app << "cbOnlyBelowWindowsNT" << "" << "10.0" << L({"AppName=My App", "OnlyBelowVersion=10.0"});
        QTest::newRow("version emptied removes its line")
            << L({"OnlyBelowVersion=0,10.0", "AppName=x"}) << "cbOnlyBelowWindowsNT" << "10.0" << "" << L({"AppName=x"});
        // Emptying the 9x box keeps the NT part and drops the comma with the 9x part.
        QTest::newRow("Windows 9x version emptied")
            << L({"MinVersion=4.0,6.1sp1"}) << "cbMinWindows" << "4.0" << "" << L({"MinVersion=6.1sp1"});
        // 26 is the largest SlicesPerDisk that is written; 27 is among the refused values.
        QTest::newRow("number at its largest") << L({"SlicesPerDisk=2"}) << "edtSpanningSlicesPerDisk" << "2" << "26"
                                               << L({"SlicesPerDisk=26"});
    }
    void controlKinds()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        // No script is passed, so the dialog works on these lines alone.
        auto dialog = Open(setup);
        // The shown value is checked before the change, so a wrong load fails here rather than as
        // a wrong written line.
        QCOMPARE(Shown(*dialog, control), shown);
        SetControl(*dialog, control, value);
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), expected);
        // None of these controls belongs to the second section, so that section must stay empty.
        QCOMPARE(dialog->CorvaneSettings(), QStringList());
    }

    // A value the compiler would refuse keeps the dialog open with the reason, and nothing is
    // written; the rows' limits are the real compiler's.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // Each reason only needs to appear somewhere in the message box text, not be the whole
        // text.
        QTest::newRow("a Windows 9x version") << "cbMinWindows" << "4.0" << "supports no Windows 9x version";
        QTest::newRow("MinVersion below Windows 7") << "cbMinWindowsNT" << "6.0" << "must be at least 6.1";
        QTest::newRow("OnlyBelowVersion of Windows 7") << "cbOnlyBelowWindowsNT" << "6.1" << "must be higher than 6.1";
        QTest::newRow("a blank before the service pack") << "cbMinWindowsNT" << "6.1 sp1" << "is not a Windows version";
        QTest::newRow("a minor version past 99") << "cbOnlyBelowWindowsNT" << "10.100" << "is not a Windows version";
        // Each range row uses the first value just outside the limit its reason names, e.g. 0 for
        // cluster size and 262143 for a slice size whose least is 262144.
        QTest::newRow("cluster size 0") << "edtSpanningClusterSize" << "0" << "from 1 to 32768";
        QTest::newRow("slices per disk past 26") << "edtSpanningSlicesPerDisk" << "27" << "from 1 to 26";
        QTest::newRow("time stamp rounding past 60") << "edtAppDetailsTimeRounding" << "61" << "from 0 to 60";
        QTest::newRow("slice size below its least") << "edtSpanningSliceSize" << "262143" << "from 262144 to 2100000000";
        // 2147483648 is one past 2147483647, the largest signed 32-bit integer.
        QTest::newRow("reserve bytes past Int32") << "edtSpanningReserveBytes" << "2147483648" << "from 0 to 2147483647";
        QTest::newRow("negative extra space") << "edtAppDetailsExtraSpace" << "-1" << "from 0 to";
        // MISSING and NOT_ICON are markers that refusedValues replaces with paths in its own
        // temporary folder.
        QTest::newRow("a missing icon") << "edtAppearenceIcon" << "MISSING" << "cannot be read";
        QTest::newRow("an icon file that is no icon") << "edtAppearenceIcon" << "NOT_ICON" << "is not an icon";
        // Written as it stands, the rest of the value would be a line of its own ("Directive ... has no value").
        QTest::newRow("a pasted line break") << "edtAppDetailsAppName" << "My\nApp" << "AppName value holds a line break";
        QTest::newRow("a CR LF in a file name") << "edtAppearenceNormalImage" << "a\r\n[Files]\r\nb.bmp"
                                                << "WizardImageFile value holds a line break";
    }
    void refusedValues()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString notIcon = dir.filePath(QStringLiteral("setup.ico"));
        QFile file(notIcon);
        // The file has an icon name but holds only a short text, so a refusal must come from
        // reading its content, not its name.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("BM not an icon") > 0);
        file.close();
        // The paths are typed in the Windows form the compiler sees, the same form the browse
        // buttons write.
        if (value == QLatin1String("MISSING"))
            value = platform::WindowsPathFromHost(dir.filePath(QStringLiteral("none.ico")));
        else if (value == QLatin1String("NOT_ICON"))
            value = platform::WindowsPathFromHost(notIcon);
        const QStringList setup = L({"AppName=x"});
        auto dialog = Open(setup);
        // The scripted message boxes exist before the press, so the refusal's message lands in
        // boxes.shown.
        TScriptedMessageBoxes boxes;
        SetControl(*dialog, control, value);
        QVERIFY(!PressOk(*dialog));
        // Exactly one box appears for the one bad value.
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.first().contains(reason), qPrintable(boxes.shown.first()));
        // CurrentSettings still equals the loaded lines, so nothing of the refused value was
        // written.
        QCOMPARE(dialog->CurrentSettings(), setup);
    }

    // On a section without the directive, the control shows Inno Setup 6.4.1's default, which
    // OK does not write; changing only a part of a compound value keeps the rest of that default.
    void compilerDefaults_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        // With no Compression line the control shows lzma2 with level Max; changing only the level
        // keeps lzma2 as the method.
        QTest::newRow("compression level keeps lzma2") << "edtCompressionLevelStr" << "Max" << "Ultra" << "Compression=lzma2/Ultra";
        // Changing only the method to zip writes the zip level 7 rather than keeping Max.
        QTest::newRow("compression method") << "edtCompressionMethod" << "lzma2" << "zip" << "Compression=zip/7";
        // The compiler has no default directory: nothing is shown as if set, and what is typed is written.
        QTest::newRow("default directory") << "edtAppDirDirectoryName" << "" << "{autopf}\\App" << "DefaultDirName={autopf}\\App";
        QTest::newRow("default directory typed as the usual form") << "edtAppDirDirectoryName" << "" << "{autopf}\\"
                                                                   << "DefaultDirName={autopf}\\";
        QTest::newRow("built-in wizard image") << "edtAppearenceNormalImage" << "" << "compiler:WizClassicImage.bmp"
                                               << "WizardImageFile=compiler:WizClassicImage.bmp";
        // An empty written column means OK must leave the section as loaded; the small image box
        // starts empty and stays empty.
        QTest::newRow("built-in small wizard image") << "edtAppearenceSmallImage" << "" << "" << "";
        QTest::newRow("directory page") << "cbAppDirDisableDirPage" << "auto" << "no" << "DisableDirPage=no";
        QTest::newRow("program group page") << "cbGroupDisableGroup" << "auto" << "yes" << "DisableProgramGroupPage=yes";
        QTest::newRow("welcome page") << "cbPagesDisableWelcomePage" << "checked" << "unchecked" << "DisableWelcomePage=false";
        QTest::newRow("output name") << "edtCompilerOutputFilename" << "mysetup" << "setup" << "OutputBaseFilename=setup";
        // 2100000000 is shown when DiskSliceSize is absent, the same number as the top of its
        // refused range.
        QTest::newRow("slice size") << "edtSpanningSliceSize" << "2100000000" << "736000000" << "DiskSliceSize=736000000";
        QTest::newRow("uninstall log") << "edtUninsLogMode" << "append" << "new" << "UninstallLogMode=new";
    }
    void compilerDefaults()
    {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        QFETCH(QString, written);
        auto dialog = Open(L({"AppName=x"}));
        QCOMPARE(Shown(*dialog, control), shown);
        SetControl(*dialog, control, value);
        QVERIFY(PressOk(*dialog));
        // For an empty written value only the AppName line is expected; otherwise the one written
        // line follows it.
        const QStringList expected = written.isEmpty() ? L({"AppName=x"}) : QStringList{QStringLiteral("AppName=x"), written};
        QCOMPARE(dialog->CurrentSettings(), expected);
    }

    // zip and bzip take the levels 1 to 9.
    void numberedCompressionLevels()
    {
        auto dialog = Open(L({"Compression=zip/9"}));
        // Only the range of the number box is checked here, not its value.
        auto* level = qobject_cast<QSpinBox*>(Widget(*dialog, QStringLiteral("edtCompressionLevelInt")));
        QVERIFY(level);
        QCOMPARE(level->minimum(), 1);
        QCOMPARE(level->maximum(), 9);
    }

    // Directives Inno Setup 6 ignores are named obsolete and offered only where the script
    // holds them, so that they can be changed or removed.
    void obsoleteDirectives()
    {
        auto dialog = Open(L({"BackColor=clRed"}));
        // All nine names carry the obsolete mark, but only BackColor, the one the script holds, is
        // enabled.
        for (const char* name : {"WizardImageBackColor", "WindowShowCaption", "WindowStartMaximized", "WindowResizable",
                                 "WindowVisible", "BackColorDirection", "BackColor", "BackColor2",
                                 "ShowUndisplayableLanguages"}) {
            TDirectiveControl* control = dialog->Control(QString::fromLatin1(name));
            QVERIFY2(control->Label()->text().contains(QStringLiteral("(obsolete)")), name);
            QCOMPARE(control->IsEnabled(), QByteArray(name) == "BackColor");
        }
        // WizardImageStretch must not be marked, so that putting the mark on every label fails
        // this test.
        QVERIFY(!dialog->Control(QStringLiteral("WizardImageStretch"))->Label()->text().contains(QStringLiteral("obsolete")));
        // An obsolete directive the script holds can still be changed, and the change replaces its
        // line.
        SetControl(*dialog, QStringLiteral("edtColor1"), QStringLiteral("clNavy"));
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), L({"BackColor=clNavy"}));
    }

    // The Windows 9x boxes offer nothing with Inno Setup 6: disabled and without their version
    // menu unless the script holds such a version, which can then be emptied.
    void windows9xBoxes()
    {
        auto dialog = Open(L({"MinVersion=4.0,6.1sp1"}));
        // cbMinWindows is enabled because MinVersion holds a 9x part (4.0); cbOnlyBelowWindows
        // stays disabled because OnlyBelowVersion is absent.
        QVERIFY(Widget(*dialog, QStringLiteral("cbMinWindows"))->isEnabled());
        QVERIFY(!Widget(*dialog, QStringLiteral("cbOnlyBelowWindows"))->isEnabled());
        QVERIFY(Widget(*dialog, QStringLiteral("cbOnlyBelowWindowsNT"))->isEnabled());
        // The two 9x menu buttons are hidden while JvSpeedButton5 stays shown; versionMenu uses
        // that button to open popupWindowsNT.
        for (const char* button : {"JvSpeedButton2", "JvSpeedButton3"})
            QVERIFY(Widget(*dialog, QString::fromLatin1(button))->isHidden());
        QVERIFY(!Widget(*dialog, QStringLiteral("JvSpeedButton5"))->isHidden());
    }

    // OK without changes gives every line back as it was: values in other spellings, values the
    // controls cannot show or would write in another form, comments, preprocessor lines, values
    // with odd characters.
    void unchangedLinesStay_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("empty section") << QStringList();
        // A value equal to the compiler's default is kept because the script holds it.
        QTest::newRow("default value present") << L({"DisableDirPage=no"});
        // Names and values in other letter cases must come back in the script's spelling, not the
        // dialog's.
        QTest::newRow("other spelling") << L({"disabledirpage=No", "APPNAME=Shout"});
        QTest::newRow("flag written as a number") << L({"WindowVisible=1", "Uninstallable=not IsPortable"});
        // Each value is one a control would write in another form (e.g. BackColor=$123456 as
        // $00123456), so writing it without a change would alter the line.
        QTest::newRow("values the controls write in another form")
            << L({"Compression=zip", "Compression2=x", "MinVersion=5.0", "BackColor=$123456", "BackColor2=$FF0000",
                  "DiskSliceSize=0100", "BackColorDirection=LeftToRight", "InternalCompressLevel=ultra"});
        QTest::newRow("values the controls cannot show")
            << L({"PrivilegesRequired=highest", "ExtraDiskSpaceRequired={#DiskSize}", "WizardImageBackColor=navy blue",
                  "UninstallDisplayIcon={app}\\unknown.exe,2", "BackColorDirection=diagonal", "Compression={#Method}",
                  "UninstallLogMode=sometimes", "DirExistsWarning="});
        // Lines under #if and #else stay as they stand, even though the two branches set different
        // directives.
        QTest::newRow("comments and preprocessor lines")
            << L({"; comment", "#if VER < 0x06000000", "AppName=Old", "#else", "  AppVerName=New", "#endif",
                  "// SignTool=x", "#define X 1"});
        QTest::newRow("spacing around names and values")
            << L({"AppName = spaced", "AppVersion=1.0   ", "AppId                     ={{ABC}"});
        // Lines without = are neither directives nor section headers, yet they must pass through.
        QTest::newRow("lines with no =") << L({"AppName", "garbage line", "[not a header"});
        // The last continuation goes onto an empty line, which must be neither swallowed nor
        // dropped.
        QTest::newRow("values continued on the next line")
            << L({"AppName=My \\", "App", "WizardStyle=mod \\", "ern", "Compression=lzma2/ \\", ""});
        // A NUL inside a value and a 100000-character value must both come back whole.
        QTest::newRow("NUL and long values")
            << QStringList{QStringLiteral("AppName=a") + QChar(0) + QStringLiteral("b"),
                           QStringLiteral("AppComments=") + QString(100000, QLatin1Char('x')),
                           QStringLiteral("WizardStyle=") + QChar(0)};
    }
    void unchangedLinesStay()
    {
        QFETCH(QStringList, setup);
        // The same second-section lines for every row, including a quoted path with a space, must
        // also come back unchanged.
        const QStringList corvane = L({"UseRelativePaths=true", "LogFile=\"c:\\my log.txt\"", "LogFileOverwrite=no"});
        auto dialog = Open(setup, corvane);
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), setup);
        QCOMPARE(dialog->CorvaneSettings(), corvane);
    }

    // A value the user changes on one control leaves the lines of every other control alone.
    void oneChangeTouchesOneLine()
    {
        // Every other line is in a form the dialog would rewrite if it wrote it: a lowercase name,
        // 1 as a flag, a lowercase level.
        const QStringList setup = L({"disabledirpage=No", "WindowVisible=1", "Compression=lzma2/ultra", "AppName=Old"});
        auto dialog = Open(setup);
        SetControl(*dialog, QStringLiteral("edtAppDetailsAppName"), QStringLiteral("New"));
        QVERIFY(PressOk(*dialog));
        // Only the AppName line differs; the others keep their original spellings.
        QCOMPARE(dialog->CurrentSettings(), L({"disabledirpage=No", "WindowVisible=1", "Compression=lzma2/ultra", "AppName=New"}));
    }

    void logFileKeys()
    {
        // The log settings live in the second section and are read back through CorvaneSettings,
        // apart from the [Setup] lines.
        auto dialog = Open(L({"AppName=x"}), L({"UseRelativePaths=true", "LogFileOverwrite=true"}));
        // LogFileOverwrite=true chooses the overwrite radio.
        QCOMPARE(Shown(*dialog, QStringLiteral("cbLogOverwrite")), QStringLiteral("checked"));
        // Choosing the append radio turns LogFileOverwrite to false; SetControl ignores a radio's
        // value, so an empty string is passed.
        SetControl(*dialog, QStringLiteral("cbLogAppend"), QString());
        SetControl(*dialog, QStringLiteral("edtLogFileName"), QStringLiteral("build.log"));
        QVERIFY(PressOk(*dialog));
        // The changed key is replaced in place, and the new LogFile key is appended after the
        // existing lines.
        QCOMPARE(dialog->CorvaneSettings(), L({"UseRelativePaths=true", "LogFileOverwrite=false", "LogFile=build.log"}));
        QCOMPARE(dialog->CurrentSettings(), L({"AppName=x"}));
    }

    // "AppName=" twice (one under #if): the control is empty and disabled, the link explains it,
    // and OK leaves both lines even when the control's text was changed.
    void repeatedDirective_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("under #if") << L({"#if DEMO", "AppName=Demo", "#else", "AppName=Full", "#endif", "AppVerName=1"});
        // Names that differ only in letter case are one directive, so APPNAME and appname repeat
        // each other.
        QTest::newRow("in other letter cases") << L({"APPNAME=Demo", "appname=Full", "AppVerName=1"});
        // Leading spaces and a space before = do not make a different name either.
        QTest::newRow("indented") << L({"  AppName=Demo", "AppName =Full", "AppVerName=1"});
    }
    void repeatedDirective()
    {
        QFETCH(QStringList, setup);
        // The message boxes are scripted before Open, so the explanation the link brings up lands
        // in boxes.shown.
        TScriptedMessageBoxes boxes;
        auto dialog = Open(setup);
        auto* name = qobject_cast<QLineEdit*>(Widget(*dialog, QStringLiteral("edtAppDetailsAppName")));
        QCOMPARE(name->text(), QString());
        QVERIFY(!name->isEnabled());
        // DisabledDirectives holds the names in lowercase.
        QVERIFY(dialog->DisabledDirectives().contains(QStringLiteral("appname")));
        QVERIFY(dialog->lblDisabledSettings->isVisibleTo(dialog.get()));
        // The link is activated by emitting its signal directly, with any link text.
        Q_EMIT dialog->lblDisabledSettings->linkActivated(QStringLiteral("why"));
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(boxes.shown[0].startsWith(QLatin1String("Some of the settings are disabled because they appear more than once")));

        // Text put straight into the disabled edit must still not reach the repeated lines.
        name->setText(QStringLiteral("Sneaked in"));
        SetControl(*dialog, QStringLiteral("edtAppDetailsVersion"), QStringLiteral("2"));
        QVERIFY(PressOk(*dialog));
        // Only AppVerName, the last line of every row, changes.
        QStringList expected = setup;
        expected.last() = QStringLiteral("AppVerName=2");
        QCOMPARE(dialog->CurrentSettings(), expected);
    }

    void repeatedFlagBlanksOnlyItsBox()
    {
        auto dialog = Open(L({"WindowVisible=yes", "WindowVisible=no", "WizardImageStretch=no"}));
        // The repeated flag shows unchecked and is disabled, while the single WizardImageStretch
        // keeps its own state and stays enabled.
        QCOMPARE(Shown(*dialog, QStringLiteral("cbAppearenceWindowVisible")), QStringLiteral("unchecked"));
        QVERIFY(!Widget(*dialog, QStringLiteral("cbAppearenceWindowVisible"))->isEnabled());
        QCOMPARE(Shown(*dialog, QStringLiteral("cbAppearenceStretchImage")), QStringLiteral("unchecked"));
        QVERIFY(Widget(*dialog, QStringLiteral("cbAppearenceStretchImage"))->isEnabled());
        // The disabled set holds exactly the one repeated name.
        QCOMPARE(dialog->DisabledDirectives(), QSet<QString>{QStringLiteral("windowvisible")});
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), L({"WindowVisible=yes", "WindowVisible=no", "WizardImageStretch=no"}));
    }

    void noRepeatNoLink()
    {
        auto dialog = Open(L({"AppName=x"}));
        // Without a repeated directive the explanation link is not shown at all.
        QVERIFY(!dialog->lblDisabledSettings->isVisibleTo(dialog.get()));
        QVERIFY(dialog->DisabledDirectives().isEmpty());
    }

    // A [Setup] section of 10,000 lines, each directive repeated in many letter cases.
    void largeRepeatingSection()
    {
        QStringList setup;
        for (int i = 0; i < 10000; ++i) {
            // Odd i gives APPNAME and even i gives WizardStyle, 5000 lines each, all with
            // different values; e.g. i=3 gives "APPNAME=3".
            const QString name = i % 2 ? QStringLiteral("APPNAME") : QStringLiteral("WizardStyle");
            setup.append(name + QLatin1Char('=') + QString::number(i));
        }
        // A line without = among them must pass through as well.
        setup.append(QStringLiteral("no equals sign"));
        auto dialog = Open(setup);
        QVERIFY(dialog->DisabledDirectives().contains(QStringLiteral("appname")));
        // Each WizardStyle line gets its own grid row, which makes 5000 rows.
        QCOMPARE(dialog->OtherDirectives->gridOtherDirectives->rowCount(), 5000);
        SetControl(*dialog, QStringLiteral("edtAppDetailsVersion"), QStringLiteral("v"));
        QVERIFY(PressOk(*dialog));
        QStringList expected = setup;
        // The one changed directive is appended after all 10001 loaded lines, which stay as they
        // were.
        expected.append(QStringLiteral("AppVerName=v"));
        QCOMPARE(dialog->CurrentSettings(), expected);
    }

    void pageSelection_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page");
        // Page numbers are positions in the list: Log File is 7, Version Information 12, and Other
        // Directives 13, the last page.
        QTest::newRow("Log File") << "Log File" << 7;
        QTest::newRow("Version Information") << "Version Information" << 12;
        QTest::newRow("Other Directives") << "Other Directives" << 13;
        // An unknown caption, an empty one and one in another letter case all leave page 0, so the
        // caption must match exactly.
        QTest::newRow("no such page") << "Nowhere" << 0;
        QTest::newRow("empty caption") << "" << 0;
        QTest::newRow("caption in other letter case") << "log file" << 0;
    }
    void pageSelection()
    {
        QFETCH(QString, caption);
        QFETCH(int, page);
        // Built without Open, the dialog is never shown or loaded; selecting a page needs neither.
        TfrmSettings dialog({});
        dialog.SelectTab(caption);
        QCOMPARE(dialog.CurrentPage(), page);
        // The picture list and the page stack must agree on the current page.
        QCOMPARE(dialog.JvImageListBox1->currentRow(), page);
        QCOMPARE(dialog.PageControl1->currentIndex(), page);
    }

    void pageKeys()
    {
        auto dialog = Open({});
        // PageUp on the first page stays at 0, and PageDown on the last page stays on the last:
        // there is no wrap-around.
        QTest::keyClick(dialog.get(), Qt::Key_PageUp);
        QCOMPARE(dialog->CurrentPage(), 0);
        QTest::keyClick(dialog.get(), Qt::Key_PageDown);
        QCOMPARE(dialog->CurrentPage(), 1);
        dialog->SelectTab(OtherDirectivesPage());
        QTest::keyClick(dialog.get(), Qt::Key_PageDown);
        QCOMPARE(dialog->CurrentPage(), SettingsPageCaptions().size() - 1);
        QTest::keyClick(dialog.get(), Qt::Key_PageUp);
        QCOMPARE(dialog->CurrentPage(), SettingsPageCaptions().size() - 2);
        // Keys typed into a list of a page still turn the page.
        dialog->SelectTab(QStringLiteral("Compression"));
        QWidget* method = Widget(*dialog, QStringLiteral("edtCompressionMethod"));
        method->setFocus();
        // The key goes to the combo box itself; the page still turns from Compression to page 5,
        // and the combo keeps lzma2, so it did not take the key as a move through its items.
        QTest::keyClick(method, Qt::Key_PageDown);
        QCOMPARE(dialog->CurrentPage(), 5);
        QCOMPARE(Shown(*dialog, QStringLiteral("edtCompressionMethod")), QStringLiteral("lzma2"));
    }

    void cancelChangesNothing()
    {
        const QStringList setup = L({"AppName=x"});
        auto dialog = Open(setup);
        SetControl(*dialog, QStringLiteral("edtAppDetailsAppName"), QStringLiteral("y"));
        // Button2 is the cancel button; the edited AppName is not written.
        dialog->Button2->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // After a cancel, CurrentSettings still gives the loaded lines.
        QCOMPARE(dialog->CurrentSettings(), setup);
    }

    // Which controls a rule's switch enables, in the state the script gives and after the change.
    void enablingRules_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("dependent");
        QTest::addColumn<bool>("enabledAtFirst");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        // Each row names a dependent control, whether it starts enabled, and the switch and value
        // that flip it.
        QTest::newRow("create app dir") << QStringList() << "edtAppDirDirectoryName" << true << "cbAppDirCreateDir" << "unchecked";
        QTest::newRow("compression none") << QStringList() << "edtCompressionLevelStr" << true << "edtCompressionMethod" << "none";
        QTest::newRow("compression none, internal") << QStringList() << "edtCompressionInternal" << true << "edtCompressionMethod" << "none";
        // Here the script itself sets Compression=none, so cbCompressionSolid starts disabled and
        // choosing zip enables it.
        QTest::newRow("compression none from the script")
            << L({"Compression=none"}) << "cbCompressionSolid" << false << "edtCompressionMethod" << "zip";
        QTest::newRow("disk spanning") << QStringList() << "edtSpanningSliceSize" << false << "cbSpanning" << "checked";
        QTest::newRow("disk spanning presets") << QStringList() << "JvSpeedButton1" << false << "cbSpanning" << "checked";
        QTest::newRow("ready page") << QStringList() << "cbPagesDisableReadyMemo" << true << "cbPagesDisableReadyPage" << "checked";
        QTest::newRow("ready memo") << QStringList() << "cbPagesShowDirOnReady" << true << "cbPagesDisableReadyMemo" << "checked";
        QTest::newRow("program group page") << QStringList() << "edtGroupDefaultName" << true << "cbGroupDisableGroup" << "yes";
        // DisableProgramGroupPage=yes disables cbGroupAllowNoIcons, and auto enables it again.
        QTest::newRow("program group page auto")
            << L({"DisableProgramGroupPage=yes"}) << "cbGroupAllowNoIcons" << false << "cbGroupDisableGroup" << "auto";
        QTest::newRow("uninstallable") << QStringList() << "edtUninsPublisher" << true << "cbUninsEnabled" << "unchecked";
        QTest::newRow("uninstallable, icon") << QStringList() << "edtUninsIcon" << true << "cbUninsEnabled" << "unchecked";
        QTest::newRow("user info page") << QStringList() << "edtUserDefaultSerial" << false << "cbUserInfoPage" << "checked";
    }
    void enablingRules()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, dependent);
        QFETCH(bool, enabledAtFirst);
        QFETCH(QString, control);
        QFETCH(QString, value);
        auto dialog = Open(setup);
        // The dependent's state must flip exactly, from enabledAtFirst to its opposite.
        QCOMPARE(Widget(*dialog, dependent)->isEnabled(), enabledAtFirst);
        SetControl(*dialog, control, value);
        QCOMPARE(Widget(*dialog, dependent)->isEnabled(), !enabledAtFirst);
        // The labels follow their controls.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy() == Widget(*dialog, dependent))
                QCOMPARE(label->isEnabled(), !enabledAtFirst);
    }

    // Disabled controls keep their values, and those are written like any other.
    void disabledControlsStillWrite()
    {
        // WindowVisible=no leaves the colour controls disabled.
        auto dialog = Open(L({"WindowVisible=no"}));
        SetControl(*dialog, QStringLiteral("edtColor1"), QStringLiteral("clRed"));
        // The control is disabled after the set, yet the value SetControl gave it still counts as
        // a change.
        QVERIFY(!Widget(*dialog, QStringLiteral("edtColor1"))->isEnabled());
        QVERIFY(PressOk(*dialog));
        // BackColor is appended after the untouched WindowVisible line.
        QCOMPARE(dialog->CurrentSettings(), L({"WindowVisible=no", "BackColor=clRed"}));
    }

    void diskPresets_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("expected");
        // Each preset writes DiskSpanning with its slice size; in these rows SlicesPerDisk appears
        // only for the DVD presets.
        QTest::newRow("DVD") << "DVD - 4.7 GB" << L({"DiskSpanning=true", "DiskSliceSize=1566000000", "SlicesPerDisk=3"});
        QTest::newRow("dual-layer DVD") << "DVD - 8.5 GB (dual-layer)"
                                        << L({"DiskSpanning=true", "DiskSliceSize=1708200000", "SlicesPerDisk=5"});
        QTest::newRow("CD") << "CD - 700 MB (80-minute)" << L({"DiskSpanning=true", "DiskSliceSize=736000000"});
        QTest::newRow("floppy") << "Floppy Disk - 1.44 MB" << L({"DiskSpanning=true", "DiskSliceSize=1457664"});
    }
    void diskPresets()
    {
        QFETCH(QString, preset);
        QFETCH(QStringList, expected);
        auto dialog = Open({});
        // Spanning is switched on first, because the preset button is disabled until then, as one
        // of the enabling rules checks.
        SetControl(*dialog, QStringLiteral("cbSpanning"), QStringLiteral("checked"));
        QMenu* menu = dialog->JvSpeedButton1->menu();
        QAction* item = nullptr;
        // Menu items are found by exact caption; when several match, the last one wins.
        for (QAction* action : menu->actions())
            if (action->text() == preset)
                item = action;
        QVERIFY(item);
        // trigger() runs the action as choosing the menu item would, without opening the menu.
        item->trigger();
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), expected);
    }

    void generateAppId()
    {
        TScriptedMessageBoxes boxes;
        auto dialog = Open({});
        auto* id = qobject_cast<QLineEdit*>(Widget(*dialog, QStringLiteral("edtCompilerAppID")));
        // An upper-case hexadecimal GUID with its opening brace doubled and one closing brace.
        const QRegularExpression guid(QStringLiteral("^\\{\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        // Button1 makes the ID; with the edit empty it asks nothing.
        dialog->Button1->click();
        QVERIFY2(guid.match(id->text()).hasMatch(), qPrintable(id->text()));
        QVERIFY(boxes.questions.isEmpty());

        const QString first = id->text();
        // With an ID present the button asks first; the answer No keeps the old ID.
        boxes.answers = {TMessageBoxes::No};
        dialog->Button1->click();
        QCOMPARE(boxes.questions.size(), 1);
        QVERIFY(boxes.questions[0].startsWith(QLatin1String("An Application ID already exists")));
        QCOMPARE(id->text(), first);

        // The answer Yes replaces it with a new, different GUID.
        boxes.answers = {TMessageBoxes::Yes};
        dialog->Button1->click();
        QVERIFY(guid.match(id->text()).hasMatch());
        QVERIFY(id->text() != first);
        QVERIFY(PressOk(*dialog));
        // The directive is written in the spelling AppID, with the generated text as its value.
        QCOMPARE(dialog->CurrentSettings(), QStringList{QStringLiteral("AppID=") + id->text()});
    }

    // The browse buttons: a file or folder for the compiler in the form it sees (a Windows path),
    // the log file as chosen; nothing when the dialog is cancelled.
    void browseButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        // Paths for the compiler go through WindowsPathFromHost, so the expected text is computed
        // the same way.
        QTest::newRow("icon") << "edtAppearenceIconBrowse" << "edtAppearenceIcon" << "/tmp/art/setup.ico"
                              << platform::WindowsPathFromHost(QStringLiteral("/tmp/art/setup.ico"));
        QTest::newRow("folder") << "edtCompilerOutputDirBrowse" << "edtCompilerOutputDir" << "/tmp/out"
                                << platform::WindowsPathFromHost(QStringLiteral("/tmp/out"));
        // The log file name stays in the host's own form.
        QTest::newRow("log file") << "edtLogFileNameBrowse" << "edtLogFileName" << "/tmp/logs/build.log" << "/tmp/logs/build.log";
        // An empty answer stands for a cancelled file dialog; the edit keeps old.ico.
        QTest::newRow("cancelled") << "edtAppearenceIconBrowse" << "edtAppearenceIcon" << "" << "old.ico";
    }
    void browseButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        // Each file dialog is answered from answers and its title is recorded in titles.
        TScriptedFileDialogs dialogs;
        dialogs.answers = {answer};
        auto dialog = Open(L({"SetupIconFile=old.ico"}));
        qobject_cast<QToolButton*>(Widget(*dialog, button))->click();
        // Exactly one file dialog is asked for per click.
        QCOMPARE(dialogs.titles.size(), 1);
        QCOMPARE(Shown(*dialog, edit), expected);
    }

    void versionMenu()
    {
        auto dialog = Open(L({"MinVersion=4.1,5.0"}));
        QMenu* menu = dialog->popupWindowsNT;
        QAction* item = nullptr;
        // findChildren also searches submenus, so the item is found wherever it is nested; its
        // data holds the version text.
        for (QAction* action : menu->findChildren<QAction*>())
            if (action->data().toString() == QLatin1String("6.1.7600"))
                item = action;
        QVERIFY(item);
        // Choose the item with the keys as soon as the menu is open.
        auto* sub = qobject_cast<QMenu*>(item->parent());
        QVERIFY(sub);
        // The timer fires once an event loop runs, which happens while the menu is open; if
        // another popup is active, the menu is closed so that the click returns.
        QTimer::singleShot(0, dialog.get(), [menu, sub, item] {
            if (QApplication::activePopupWidget() != menu) {
                menu->close();
                return;
            }
            menu->setActiveAction(sub->menuAction());
            // Key_Right opens the active submenu, and Return then chooses the item.
            QTest::keyClick(menu, Qt::Key_Right);
            sub->setActiveAction(item);
            QTest::keyClick(sub, Qt::Key_Return);
        });
        // The click opens popupWindowsNT; the item the timer chooses then sets cbMinWindowsNT.
        qobject_cast<QToolButton*>(Widget(*dialog, QStringLiteral("JvSpeedButton5")))->click();
        QCOMPARE(Shown(*dialog, QStringLiteral("cbMinWindowsNT")), QStringLiteral("6.1.7600"));
    }

    // The icon of the uninstaller: a file the script installs and an icon of that file.
    void uninstallIcon_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownFile");
        QTest::addColumn<QString>("shownIcon");
        QTest::addColumn<QString>("chooseIcon");
        QTest::addColumn<QString>("written");
        // The part after the comma is the icon number; choosing icon 0 writes the file alone,
        // without ",0".
        QTest::newRow("file and icon 1") << "{app}\\MyProg.exe,1" << "{app}\\MyProg.exe" << "Icon: 1" << "Icon: 0"
                                         << "UninstallDisplayIcon={app}\\MyProg.exe";
        // The file is matched to the installed one with letter case ignored and shown in the
        // [Files] spelling; choosing icon 1 adds ",1".
        QTest::newRow("other letter case, no number") << "{APP}\\myprog.EXE" << "{app}\\MyProg.exe" << "Icon: 0"
                                                     << "Icon: 1" << "UninstallDisplayIcon={app}\\MyProg.exe,1";
        // An icon number the file has no icon for is kept and shown, and it can still be changed.
        QTest::newRow("number the file lacks is kept") << "{app}\\MyProg.exe,2" << "{app}\\MyProg.exe" << "Icon: 2"
                                                      << "Icon: 1" << "UninstallDisplayIcon={app}\\MyProg.exe,1";
        // A file the script does not install is shown with its number, and OK without a choice
        // writes it back unchanged.
        QTest::newRow("file the script does not install is kept") << "{sys}\\shell32.dll,4" << "{sys}\\shell32.dll"
                                                                  << "Icon: 4" << "" << "UninstallDisplayIcon={sys}\\shell32.dll,4";
    }
    void uninstallIcon()
    {
        QFETCH(QString, value);
        QFETCH(QString, shownFile);
        QFETCH(QString, shownIcon);
        QFETCH(QString, chooseIcon);
        QFETCH(QString, written);
        QTemporaryDir dir;
        // A real executable with icons, copied under the name the [Files] entry uses.
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_ICONS_EXE), dir.filePath(QStringLiteral("MyProg.exe"))));
        TInnoScript script;
        // The script's file name puts it in the temporary folder beside MyProg.exe.
        script.SetFilename(dir.filePath(QStringLiteral("setup.iss")));
        script.SetText(QStringLiteral("[Setup]\nUninstallDisplayIcon=%1\n[Files]\n"
                                      "Source: \"readme.txt\"; DestDir: \"{app}\\doc\"\n"
                                      "Source: \"MyProg.exe\"; DestDir: \"{app}\"\n").arg(value));
        // The lines given to Open and the script's [Setup] text hold the same value.
        auto dialog = Open({QStringLiteral("UninstallDisplayIcon=") + value}, {}, &script);
        auto* files = qobject_cast<QComboBox*>(Widget(*dialog, QStringLiteral("edtUninsIcon")));
        QCOMPARE(Shown(*dialog, QStringLiteral("edtUninsIcon")), shownFile);
        // The list is opened and closed as a user would, before its items are read.
        files->showPopup();
        files->hidePopup();
        QCOMPARE(files->itemText(0), QStringLiteral("{app}\\doc\\readme.txt"));
        // Opening the list must not change the shown file.
        QCOMPARE(Shown(*dialog, QStringLiteral("edtUninsIcon")), shownFile);
        QCOMPARE(Shown(*dialog, QStringLiteral("edtUninsIconIndex")), shownIcon);
        // An empty chooseIcon leaves the icon as loaded.
        if (!chooseIcon.isEmpty())
            SetControl(*dialog, QStringLiteral("edtUninsIconIndex"), chooseIcon);
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), QStringList{written});
    }

    void uninstallIconChosenFromTheList()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_ICONS_EXE), dir.filePath(QStringLiteral("MyProg.exe"))));
        TInnoScript script;
        script.SetFilename(dir.filePath(QStringLiteral("setup.iss")));
        // DestName renames the installed file, so the file to choose is {app}\bin\Tool.exe, not
        // MyProg.exe.
        script.SetText(QStringLiteral("[Files]\nSource: \"MyProg.exe\"; DestDir: \"{app}\\bin\"; DestName: \"Tool.exe\"\n"));
        auto dialog = Open({}, {}, &script);
        // With no file chosen, the icon list is disabled.
        QVERIFY(!Widget(*dialog, QStringLiteral("edtUninsIconIndex"))->isEnabled());
        SetControl(*dialog, QStringLiteral("edtUninsIcon"), QStringLiteral("{app}\\bin\\Tool.exe"));
        auto* icons = qobject_cast<QComboBox*>(Widget(*dialog, QStringLiteral("edtUninsIconIndex")));
        // The copied executable offers two icons, and the first, Icon: 0, is chosen.
        QCOMPARE(icons->count(), 2);
        QCOMPARE(icons->currentText(), QStringLiteral("Icon: 0"));
        QVERIFY(icons->isEnabled());
        QVERIFY(PressOk(*dialog));
        // Icon 0 is written as the file alone, without ",0".
        QCOMPARE(dialog->CurrentSettings(), QStringList{QStringLiteral("UninstallDisplayIcon={app}\\bin\\Tool.exe")});
    }

    // The dialog's result written into the document: only the lines that differ, each keeping its
    // line break; the document's blank lines stay where they are; one change.
    void writtenIntoTheDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("corvane");
        QTest::addColumn<QString>("expected");
        // The given lines include the trailing blank line that stands before [Files].
        QTest::newRow("nothing changed") << "[Setup]\r\nA=1\nB=2\r\n\r\n[Files]\r\n" << L({"A=1", "B=2", ""})
                                         << QStringList() << "[Setup]\r\nA=1\nB=2\r\n\r\n[Files]\r\n";
        // A's line ends in LF alone and keeps it after the change, while B's keeps CR LF.
        QTest::newRow("in place, keeping the line break")
            << "[Setup]\r\nA=1\nB=2\r\n" << L({"A=9", "B=2"}) << QStringList() << "[Setup]\r\nA=9\nB=2\r\n";
        QTest::newRow("blank lines inside the section, nothing changed")
            << "[Setup]\r\nA=1\r\n\r\nB=2\r\n\r\n\r\n[Files]\r\n" << L({"A=1", "", "B=2", "", ""}) << QStringList()
            << "[Setup]\r\nA=1\r\n\r\nB=2\r\n\r\n\r\n[Files]\r\n";
        QTest::newRow("blank lines stay around a changed line")
            << "[Setup]\r\nA=1\r\n\r\nB=2\r\n\r\nC=3\r\n" << L({"A=1", "B=9", "C=3"}) << QStringList()
            << "[Setup]\r\nA=1\r\n\r\nB=9\r\n\r\nC=3\r\n";
        // Removing B keeps both blank lines, so three CR LF follow "A=1".
        QTest::newRow("a removed line leaves the blank lines")
            << "[Setup]\r\nA=1\r\n\r\nB=2\r\n\r\n" << L({"A=1"}) << QStringList()
            << "[Setup]\r\nA=1\r\n\r\n\r\n";
        // C comes after the blank line in the list, yet it is written right after A, before the
        // blank line that precedes [Files].
        QTest::newRow("appended after the last line, before the blank one")
            << "[Setup]\r\nA=1\r\n\r\n[Files]\r\n" << L({"A=1", "", "C=3"}) << QStringList()
            << "[Setup]\r\nA=1\r\nC=3\r\n\r\n[Files]\r\n";
        // The text has no final line break: the appended line gets a LF before it and none after.
        QTest::newRow("appended at the end of the text, which keeps ending without a break")
            << "[Setup]\nA=1" << L({"A=1", "B=2"}) << QStringList() << "[Setup]\nA=1\nB=2";
        QTest::newRow("removed") << "[Setup]\r\nA=1\r\nB=2\r\n" << L({"B=2"}) << QStringList() << "[Setup]\r\nB=2\r\n";
        QTest::newRow("a blank line a value continues onto stays")
            << "[Setup]\r\nA=1 \\\r\n\r\nB=2\r\n" << L({"A=1 \\", "", "B=2"}) << QStringList()
            << "[Setup]\r\nA=1 \\\r\n\r\nB=2\r\n";
        // The two [Setup] sections form one list, A then B, and B's change lands in the second
        // section.
        QTest::newRow("two [Setup] sections: each line where it stands")
            << "[Setup]\r\nA=1\r\n[Files]\r\nx\r\n[Setup]\r\nB=2\r\n" << L({"A=1", "B=3"}) << QStringList()
            << "[Setup]\r\nA=1\r\n[Files]\r\nx\r\n[Setup]\r\nB=3\r\n";
        // The missing second section is created at the end as [Corvane_Settings], with a blank
        // line before and after.
        QTest::newRow("a missing section is added at the end")
            << "[Setup]\r\nA=1\r\n" << L({"A=1"}) << L({"LogFile=x"})
            << "[Setup]\r\nA=1\r\n\r\n[Corvane_Settings]\r\nLogFile=x\r\n\r\n";
        QTest::newRow("both sections") << "[Setup]\r\nA=1\r\n[Corvane_Settings]\r\nLogFile=x\r\n"
                                       << L({"A=2"}) << L({"LogFile=y"})
                                       << "[Setup]\r\nA=2\r\n[Corvane_Settings]\r\nLogFile=y\r\n";
    }
    void writtenIntoTheDocument()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, corvane);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        const quint64 revision = script.TextRevision();
        int steps = 0;
        // OnEditEnd counts edit steps: none when the text stays, one for all the changes together.
        connect(&script, &TInnoScript::OnEditEnd, this, [&steps] { ++steps; });
        WriteSettingsSections(script, setup, corvane);
        QCOMPARE(script.Text(), expected);
        QCOMPARE(steps, text == expected ? 0 : 1);
        // TextRevision moves exactly when the text changes.
        QCOMPARE(script.TextRevision() == revision, text == expected);
    }

    void colourValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written"); // empty: not a colour
        QTest::newRow("name") << "clRed" << "clRed";
        // Names match with letter case ignored and are written in the table's spelling.
        QTest::newRow("name in other case") << "CLred" << "clRed";
        QTest::newRow("system colour") << "clBtnFace" << "clBtnFace";
        QTest::newRow("clNone") << "clNone" << "clNone";
        QTest::newRow("hexadecimal") << "$123456" << "$00123456";
        QTest::newRow("hexadecimal of a named colour") << "$FF0000" << "clBlue";
        // Decimal codes are read too; 4194304 has no name, so it is written as eight hex digits,
        // $00400000.
        QTest::newRow("decimal") << "4194304" << "$00400000";
        QTest::newRow("decimal of a named colour") << "255" << "clRed";
        QTest::newRow("system colour as a number") << "$FF00000F" << "clBtnFace";
        QTest::newRow("spaces around") << " clWhite " << "clWhite";
        // A plain word that is no colour name gives no value.
        QTest::newRow("word") << "blue" << "";
        QTest::newRow("empty") << "" << "";
        // Nine hex digits do not fit in a quint32, so there is no value.
        QTest::newRow("too large") << "$1FFFFFFFF" << "";
    }
    void colourValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        const std::optional<quint32> code = ParseColourValue(value);
        // An empty written column means no value is expected; otherwise the value's text must
        // match it.
        QCOMPARE(code.has_value(), !written.isEmpty());
        if (code)
            QCOMPARE(ColourValueText(*code), written);
    }

    // Every directive of the table has its control, and its default is the written initial state.
    void everyDirectiveHasItsControl()
    {
        auto dialog = Open({});
        // Each directive in SetupDirectives() must name an existing widget and be reachable
        // through Control.
        for (const TSetupDirective& directive : SetupDirectives()) {
            QVERIFY2(dialog->findChild<QWidget*>(directive.control), qPrintable(directive.control));
            QVERIFY(dialog->Control(directive.name));
        }
        // On an empty section OK writes nothing, so every control's initial state equals its
        // default.
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), QStringList());
        QCOMPARE(dialog->CorvaneSettings(), QStringList());
    }

    // The [Setup] lines no control handles, as an editable grid.
    void otherDirectivesListed()
    {
        // The grid must leave out the comment, the #define, the line without =, AppName and the
        // indented ArchitecturesAllowed, since each is no directive or has a control.
        auto dialog = Open(L({"AppName=x", "WizardStyle=classic", "; PrivilegesRequiredOverridesAllowed=dialog",
                              "#define Arch \"x64\"", "  ArchitecturesAllowed=x64", "SignedUninstaller=yes",
                              "SignedUninstaller=no", "LogFile=in the wrong section", "no equals", "SetupMutex=one \\",
                              "two"}));
        QTableWidget* grid = dialog->OtherDirectives->gridOtherDirectives;
        QStringList names;
        for (int row = 0; row < grid->rowCount(); ++row)
            names.append(grid->item(row, 0)->text() + QLatin1Char('=') + grid->item(row, 1)->text());
        // Both SignedUninstaller lines get rows, LogFile in [Setup] is listed like any other
        // directive, and SetupMutex's continued value is joined.
        QCOMPARE(names, L({"WizardStyle=classic", "SignedUninstaller=yes", "SignedUninstaller=no",
                           "LogFile=in the wrong section", "SetupMutex=one two"}));
        // ArchitecturesAllowed has its control even when indented.
        QCOMPARE(Shown(*dialog, QStringLiteral("Edit1")), QStringLiteral("x64"));
        // WizardStyle's value cell is editable, while the repeated SignedUninstaller row is not
        // even enabled.
        QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(1, 1)->flags() & Qt::ItemIsEnabled));
    }

    void otherDirectivesEdited_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("expected");
        // Each row lists the whole section after OK; untouched lines such as "  Foo = 1" keep
        // their spacing.
        QTest::newRow("value changed") << "value" << L({"AppName=x", "WizardStyle=modern", "  Foo = 1", "Dup=1", "Dup=2"});
        // Renaming Foo keeps its indentation and its value " 1" but drops the space before =.
        QTest::newRow("renamed keeps the value") << "rename"
                                                 << L({"AppName=x", "WizardStyle=classic", "  Bar= 1", "Dup=1", "Dup=2"});
        QTest::newRow("value emptied removes the line") << "empty" << L({"AppName=x", "  Foo = 1", "Dup=1", "Dup=2"});
        QTest::newRow("removed") << "remove" << L({"AppName=x", "  Foo = 1", "Dup=1", "Dup=2"});
        // The Dup rows repeat each other and are disabled, so Remove leaves them.
        QTest::newRow("repeated rows are not removed") << "remove repeated"
                                                       << L({"AppName=x", "WizardStyle=classic", "  Foo = 1", "Dup=1", "Dup=2"});
        QTest::newRow("added") << "add" << L({"AppName=x", "WizardStyle=classic", "  Foo = 1", "Dup=1", "Dup=2",
                                              "DisableWelcomePage2=no"});
        QTest::newRow("added without a value writes nothing")
            << "add empty" << L({"AppName=x", "WizardStyle=classic", "  Foo = 1", "Dup=1", "Dup=2"});
        // WizardStyle, removed and added again, is written as a new line at the end, not in its
        // old place.
        QTest::newRow("removed and added again") << "remove add"
                                                 << L({"AppName=x", "  Foo = 1", "Dup=1", "Dup=2", "WizardStyle=modern"});
    }
    void otherDirectivesEdited()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, expected);
        auto dialog = Open(L({"AppName=x", "WizardStyle=classic", "  Foo = 1", "Dup=1", "Dup=2"}));
        TOtherDirectivesPage* page = dialog->OtherDirectives;
        QTableWidget* grid = page->gridOtherDirectives;
        const int style = RowOf(grid, QStringLiteral("WizardStyle"));
        const int foo = RowOf(grid, QStringLiteral("Foo"));
        // The grid keeps the space after =, so the value " 1" can be written back as it was.
        QCOMPARE(grid->item(foo, 1)->text(), QStringLiteral(" 1"));
        if (action == QLatin1String("value")) {
            EditCell(grid, style, 1, QStringLiteral("modern"));
        } else if (action == QLatin1String("rename")) {
            EditCell(grid, foo, 0, QStringLiteral("Bar"));
        } else if (action == QLatin1String("empty")) {
            EditCell(grid, style, 1, QString());
        } else if (action == QLatin1String("remove")) {
            grid->selectRow(style);
            page->btnRemoveDirective->click();
        } else if (action == QLatin1String("remove repeated")) {
            grid->selectRow(RowOf(grid, QStringLiteral("Dup")));
            page->btnRemoveDirective->click();
        } else if (action.startsWith(QLatin1String("add")) || action == QLatin1String("remove add")) {
            if (action == QLatin1String("remove add")) {
                grid->selectRow(style);
                page->btnRemoveDirective->click();
            }
            page->btnAddDirective->click();
            const int row = grid->rowCount() - 1;
            // The added row is the last one and becomes current.
            QCOMPARE(grid->currentRow(), row);
            const bool again = action == QLatin1String("remove add");
            EditCell(grid, row, 0, again ? QStringLiteral("WizardStyle") : QStringLiteral("DisableWelcomePage2"));
            if (action != QLatin1String("add empty"))
                EditCell(grid, row, 1, again ? QStringLiteral("modern") : QStringLiteral("no"));
        }
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), expected);
    }

    // A name the grid cannot take keeps the dialog open on the grid's page with the first problem.
    void otherDirectivesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // For a directive with a control the message uses its proper spelling, but for one already
        // in the section it uses the typed spelling.
        QTest::newRow("a directive with its own control") << "appname" << "v" << "AppName is set on the page \"Application Details\".";
        QTest::newRow("already in the section") << "wizardstyle" << "v" << "The [Setup] section already has wizardstyle.";
        QTest::newRow("a comment") << "; note" << "v" << "\"; note\" is not a directive name.";
        QTest::newRow("with =") << "A=B" << "v" << "\"A=B\" is not a directive name.";
        // A value without a name is refused too, with the value quoted.
        QTest::newRow("value without a name") << "" << "v" << "Enter the name of the directive whose value is \"v\".";
        QTest::newRow("a line break in the value")
            << "DisableWelcomePage" << "no\nAppName=Other"
            << "The DisableWelcomePage value holds a line break. A directive is one line of the script, so its value "
               "cannot hold one: remove the line break.";
    }
    void otherDirectivesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TScriptedMessageBoxes boxes;
        const QStringList setup = L({"AppName=x", "WizardStyle=classic"});
        auto dialog = Open(setup);
        QTableWidget* grid = dialog->OtherDirectives->gridOtherDirectives;
        dialog->OtherDirectives->btnAddDirective->click();
        // The added row is row 1, after the single WizardStyle row, since AppName has a control
        // and gets no row.
        EditCell(grid, 1, 0, name);
        EditCell(grid, 1, 1, value);
        QVERIFY(!PressOk(*dialog));
        // boxes.shown holds exactly the one message.
        QCOMPARE(boxes.shown, QStringList{message});
        // The dialog turns to the grid's page, which is the last one.
        QCOMPARE(dialog->CurrentPage(), SettingsPageCaptions().size() - 1);
        QCOMPARE(dialog->CurrentSettings(), setup);
    }

    // The levels a compression method offers are those the compiler takes after "method/".
    void compressionLevelsOfTheCompiler_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        // Only the levels named after "method/" are offered; a bare method name adds none.
        const QStringList few{"zip", "zip/1", "zip/2", "zip/3", "lzma", "lzma/fast", "lzma/max", "lzma2", "lzma2/ultra64", "none"};
        QTest::newRow("lzma takes two") << few << "lzma" << QStringList{"Fast", "Max"} << 0 << 0;
        QTest::newRow("lzma2 takes one") << few << "lzma2" << QStringList{"Ultra64"} << 0 << 0;
        // zip's levels are numbers, so the number box range is checked, here 1 to 3 from zip/1 to
        // zip/3.
        QTest::newRow("zip takes 1 to 3") << few << "zip" << QStringList{} << 1 << 3;
        // A level the built-in list lacks is added from the values in their letter case, here
        // "extreme".
        QTest::newRow("a level the compiler adds") << QStringList{"lzma2/fast", "lzma2/extreme"} << "lzma2"
                                                   << QStringList{"Fast", "extreme"} << 0 << 0;
        // With no values, every built-in level is offered.
        QTest::newRow("no values: every level") << QStringList{} << "lzma"
                                                << QStringList{"Fast", "Normal", "Max", "Ultra", "Ultra64"} << 0 << 0;
    }

    void compressionLevelsOfTheCompiler()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, method);
        QFETCH(QStringList, offered);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        auto dialog = Open(L({"AppName=x"}));
        auto* compression = static_cast<TCompressionControl*>(dialog->Control(QStringLiteral("Compression")));
        compression->OfferValues(values);
        SetControl(*dialog, QStringLiteral("edtCompressionMethod"), method);
        // highest > 0 marks the rows whose levels are numbers.
        if (highest > 0) {
            auto* number = qobject_cast<QSpinBox*>(Widget(*dialog, QStringLiteral("edtCompressionLevelInt")));
            QCOMPARE(number->minimum(), lowest);
            QCOMPARE(number->maximum(), highest);
            return;
        }
        auto* levels = qobject_cast<QComboBox*>(Widget(*dialog, QStringLiteral("edtCompressionLevelStr")));
        QStringList shown;
        for (int i = 0; i < levels->count(); ++i)
            if (compression->OffersLevel(levels->itemData(i, kComboValueRole).toString()))
                shown.append(levels->itemText(i));
        QCOMPARE(shown, offered);
    }

    // With the test compiler's help file: its levels, and its notes on the directives it ignores.
    void catalogueOfTheScriptsCompiler()
    {
        // Test mode points the standard locations at test folders, so the catalogue cache keeps
        // out of the user's own.
        QStandardPaths::setTestModeEnabled(true);
        const QString compilerDir = QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
        if (!QFile::exists(TCatalogueCache::HelpFileOf(compilerDir)))
            CORVANE_MISSING_PREREQUISITE("the test compiler's help file is missing; scripts/setup installs Inno Setup");
        TInnoScript script;
        // The script names the compiler folder, and the dialog reads its catalogue from there.
        script.SetInnoSetupDir(compilerDir);
        auto dialog = Open(L({"Compression=zip/9", "BackColor=clRed"}), {}, &script);
        auto* number = qobject_cast<QSpinBox*>(Widget(*dialog, QStringLiteral("edtCompressionLevelInt")));
        // Here zip's 1 to 9 comes from the compiler's help file, not from values the test gives.
        QCOMPARE(number->minimum(), 1);
        QCOMPARE(number->maximum(), 9);
        SetControl(*dialog, QStringLiteral("edtCompressionMethod"), QStringLiteral("lzma2"));
        auto* compression = static_cast<TCompressionControl*>(dialog->Control(QStringLiteral("Compression")));
        for (const char* level : {"Fast", "Normal", "Max", "Ultra", "Ultra64"})
            QVERIFY2(compression->OffersLevel(QString::fromLatin1(level)), level);
        // The help's own words say why a directive is ignored; one the script lacks is disabled.
        const TLanguageCatalogue catalogue = TCatalogueCache().Load(compilerDir);
        for (const char* name : {"BackColor", "WindowVisible"}) {
            // The catalogue marks both names obsolete with a note, and that note becomes the
            // label's tooltip.
            const TDirectiveInfo* info = catalogue.Directive(QStringLiteral("Setup"), QString::fromLatin1(name));
            QVERIFY(info && info->obsolete && !info->obsoleteNote.isEmpty());
            TDirectiveControl* control = dialog->Control(QString::fromLatin1(name));
            QCOMPARE(control->Label()->toolTip(), info->obsoleteNote);
            QVERIFY(control->Label()->text().contains(QStringLiteral("(obsolete)")));
            // BackColor is in the script and stays enabled; WindowVisible is not and stays
            // disabled.
            QCOMPARE(control->IsEnabled(), QByteArray(name) == "BackColor");
        }
        QVERIFY(PressOk(*dialog));
        // The method change writes lzma2 with level Max, and the BackColor line stays as loaded.
        QCOMPARE(dialog->CurrentSettings(), L({"Compression=lzma2/Max", "BackColor=clRed"}));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
