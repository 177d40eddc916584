// Section lists: values across several entries, the per-kind operations and message lines.
#include "model/InnoScript.h"
#include "platform/WindowsPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A detached list of entries parsed from lines; the list owns them.
void fill(TInnoScriptFiles& list, const QStringList& lines)
{
    list.SetOwnsItems(true);
    for (const QString& line : lines) {
        auto* item = new TInnoScriptFile;
        item->SetAsText(line);
        list.Append(item);
    }
}

} // namespace

class TestSectionLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commonValues_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("common");
        QTest::addColumn<int>("flagState");
        QTest::newRow("same value") << QStringList{"Source: a; DestDir: x; Flags: f", "Source: b; DestDir: x; Flags: g f"}
                                    << "x" << int(psSelected);
        QTest::newRow("values differ only in case") << QStringList{"Source: a; DestDir: x", "Source: b; DestDir: X; Flags: f"}
                                                    << "" << int(psBoth);
        QTest::newRow("one entry") << QStringList{"Source: a; DestDir: y"} << "y" << int(psUnselected);
        QTest::newRow("empty list") << QStringList{} << "" << int(psBoth);
    }
    void commonValues()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, common);
        QFETCH(int, flagState);
        TInnoScriptFiles list(nullptr);
        fill(list, lines);
        QCOMPARE(list.GetCommonValue(QStringLiteral("DestDir")), common);
        QCOMPARE(int(list.CommonDelimitedPropertyState(QStringLiteral("Flags"), QStringLiteral("F"))), flagState);
    }

    void setCommonValue()
    {
        TInnoScriptFiles list(nullptr);
        fill(list, {"Source: a; DestDir: x", "Source: b; DestDir: x"});
        list.SetCommonValue(QStringLiteral("DestDir"), QString()); // all the same: removed from all
        QCOMPARE(list.Items(0)->AsText(), QStringLiteral("Source: a; "));
        QCOMPARE(list.Items(1)->AsText(), QStringLiteral("Source: b; "));

        TInnoScriptFiles mixed(nullptr);
        fill(mixed, {"Source: a; DestDir: x", "Source: b; DestDir: y"});
        mixed.SetCommonValue(QStringLiteral("DestDir"), QString()); // mixed and empty: left alone
        QCOMPARE(mixed.Items(1)->DestDir(), QStringLiteral("y"));
        mixed.SetDelimitedPoperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion"), QStringLiteral(" "), psSelected);
        QCOMPARE(mixed.CommonDelimitedPropertyState(QStringLiteral("Flags"), QStringLiteral("ignoreversion")), psSelected);
        mixed.SetDelimitedPoperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion"), QStringLiteral(" "), psBoth);
        QCOMPARE(mixed.Items(0)->Flags(), QStringLiteral("ignoreversion"));
        mixed.SetDelimitedPoperty(QStringLiteral("Flags"), QStringLiteral("IgnoreVersion"), QStringLiteral(" "), psUnselected);
        QCOMPARE(mixed.Items(0)->AsText(), QStringLiteral("Source: a; DestDir: x; "));
    }

    void multiEntryEditReachesTheText()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: a\r\n; c\r\nSource: b\r\n"));
        script.ScriptFiles().Refresh();
        TInnoScriptFiles detached(nullptr); // as an edit dialog holds the selection
        for (int i = 0; i < script.ScriptFiles().Count(); ++i)
            detached.Append(script.ScriptFiles().Items(i));
        detached.AddDelimitedProperty(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        QCOMPARE(script.Text(), QStringLiteral("[Files]\r\nSource: a; Flags: ignoreversion; \r\n; c\r\n"
                                               "Source: b; Flags: ignoreversion; \r\n"));
    }

    void populateStrings()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Types]\r\nName: A\r\nName: a\r\nName: B; Description: x\r\nName: \"\"\"q\"\"\"\r\n"));
        script.Types().Refresh();
        QStringList strings;
        script.Types().PopulateStrings(strings, QStringLiteral("Name"), true);
        QCOMPARE(strings, (QStringList{"A", "B", "q"})); // unquoted once by the entry, once by the list
        script.Types().PopulateStrings(strings, QStringLiteral("Description"), false);
        QCOMPARE(strings, (QStringList{"", "", "x", ""}));
    }

    void perKindLists()
    {
        TInnoScript script;
        script.SetText(QStringLiteral(
            "[Files]\r\nSource: bin\\app.exe; DestDir: {app}\r\nSource: x.txt; DestDir: {app}\\doc; DestName: readme.txt\r\n"
            "[Languages]\r\nName: en; MessagesFile: compiler:Default.isl\r\nName: de; MessagesFile: compiler:German.isl\r\n"
            "[INI]\r\nFilename: b.ini; Section: s\r\nFilename: A.ini; Section: s\r\nFilename: a.INI; Section: t\r\n"
            "[Dirs]\r\nName: {app}\\data\\logs\r\nName: plain\r\n"));
        QStringList strings;
        QList<TInnoScriptFile*> entries;
        script.ScriptFiles().PopulateDestFiles(strings, &entries);
        QCOMPARE(strings, (QStringList{"{app}\\app.exe", "{app}\\doc\\readme.txt"}));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->FileExt(), QStringLiteral(".exe"));
        QCOMPARE(script.ScriptFiles().Items(1)->FileType(), QStringLiteral("plain text document"));

        script.Languages().PopulateNames(strings);
        QCOMPARE(strings, (QStringList{"en", "de"}));

        script.IniEntries().Refresh();
        script.IniEntries().PopulateFilenames(strings);
        QCOMPARE(strings, (QStringList{"A.ini", "b.ini"}));

        script.ScriptDirs().Refresh();
        QCOMPARE(script.ScriptDirs().Items(0)->DestDir(), QStringLiteral("{app}\\data"));
        QCOMPARE(script.ScriptDirs().Items(0)->DirName(), QStringLiteral("logs"));
        QCOMPARE(script.ScriptDirs().Items(1)->DestDir(), QStringLiteral("plain"));
        QCOMPARE(script.ScriptDirs().Items(1)->DirName(), QStringLiteral("plain"));
    }

    void fileTypeFallback()
    {
        TInnoScriptFile file;
        file.SetSource(QStringLiteral("C:\\x\\data.zzqq"));
        QCOMPARE(file.FileName(), QStringLiteral("data.zzqq"));
        QCOMPARE(file.FileType(), QStringLiteral("ZZQQ File"));
        TInnoScriptIcon icon; // a new icon starts in the program group
        QCOMPARE(icon.Name(), QStringLiteral("{group}\\"));
    }

    void messageLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "WelcomeLabel1=Hello" << "" << "WelcomeLabel1" << "Hello";
        QTest::newRow("with language") << "de.WelcomeLabel1=Hallo" << "de" << "WelcomeLabel1" << "Hallo";
        QTest::newRow("equals in text, nothing trimmed") << " a.b = x=y " << " a" << "b " << " x=y ";
    }
    void messageLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, language);
        QFETCH(QString, id);
        QFETCH(QString, text);
        TInnoScriptCustomMessage message;
        message.SetAsText(line);
        QCOMPARE(message.Language(), language);
        QCOMPARE(message.MessageID(), id);
        QCOMPARE(message.MessageText(), text);
        QCOMPARE(message.AsText(), line);
        QCOMPARE(message.MessageType(), QStringLiteral("Custom"));
    }

    void messageListSkipsComments()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Messages]\r\n; a=b\r\nWelcomeLabel1=Hi\r\nno equals\r\n"));
        script.Messages().Refresh();
        QCOMPARE(script.Messages().Count(), 1);
        TInnoScriptStandardMessage* m = script.Messages().Items(0);
        m->SetMessageText(QStringLiteral("Hello"));
        script.UpdateItem(m);
        QCOMPARE(script.Script().at(2), QStringLiteral("WelcomeLabel1=Hello"));
    }

    void verify()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("files/a.txt")), "a");
        writeFile(dir.filePath(QStringLiteral("files/b.dll")), "b");
        TInnoScript script;
        const QString iss = dir.filePath(QStringLiteral("setup.iss"));
        writeFile(iss, "#define Dir \"files\"\r\n[Files]\r\nSource: \"{#Dir}\\*.dll\"; DestDir: {app}\r\n"
                       "Source: files\\a.txt; DestDir: {app}\r\nSource: files\\missing.txt; DestDir: {app}\r\n"
                       "Source: files\\*.none; DestDir: {app}\r\nSource: \"\"; DestDir: {app}\r\n");
        script.LoadFromFile(iss);
        const QString absolute = platform::WindowsPathFromHost(dir.filePath(QStringLiteral("files/a.txt")));
        script.Script().append(QStringLiteral("Source: \"%1\"; DestDir: {app}").arg(absolute));
        script.ScriptFiles().Refresh();
        QStringList unknown;
        QVERIFY(!script.ScriptFiles().Verify(script.ISPP_Defines(), unknown, script.ScriptFolder()));
        QCOMPARE(unknown, (QStringList{"files\\missing.txt", "files\\*.none", ""})); // an empty Source names no file
    }

    // Source patterns are matched the way Windows matches them, since the compiler runs there.
    void verifyMatchesWindowsWildcards_data()
    {
        QTest::addColumn<QStringList>("entries"); // names in the folder "d"; a final "/" makes a folder
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("known");
        QTest::newRow("*.* matches a name without extension") << QStringList{"LICENSE"} << "d\\*.*" << true;
        QTest::newRow("*.* matches a sub-folder") << QStringList{"x86/"} << "d\\*.*" << true;
        QTest::newRow("name.* matches the bare name") << QStringList{"readme"} << "d\\readme.*" << true;
        QTest::newRow("letter case is ignored") << QStringList{"A.DLL"} << "d\\*.dll" << true;
        QTest::newRow("question mark is one character") << QStringList{"ab.txt"} << "d\\a?.txt" << true;
        QTest::newRow("other extension misses") << QStringList{"a.txt"} << "d\\*.dll" << false;
        QTest::newRow("brackets are no character set") << QStringList{"a1.txt"} << "d\\a[12]*" << false;
        QTest::newRow("brackets stand for themselves") << QStringList{"a[1].txt"} << "d\\a[1]*" << true;
        QTest::newRow("letter case of a plain name") << QStringList{"Readme.TXT"} << "d\\readme.txt" << true;
        QTest::newRow("letter case of the folders") << QStringList{"Sub/"} << "D\\SUB" << true;
        QTest::newRow("a plain name still must exist") << QStringList{"Readme.TXT"} << "d\\readme.doc" << false;
    }
    void verifyMatchesWindowsWildcards()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, source);
        QFETCH(bool, known);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("d"));
        for (const QString& name : entries) {
            if (name.endsWith(QLatin1Char('/')))
                QDir(dir.path()).mkpath(QStringLiteral("d/") + name);
            else
                writeFile(dir.filePath(QStringLiteral("d/") + name), "x");
        }
        TInnoScript script;
        script.SetText(QStringLiteral("[Files]\r\nSource: \"%1\"; DestDir: {app}\r\n").arg(source));
        script.ScriptFiles().Refresh();
        QStringList unknown;
        QCOMPARE(script.ScriptFiles().Verify({}, unknown, dir.path()), known);
    }

    void convertFilePath()
    {
        QTemporaryDir dir;
        const QString scriptDir = dir.path();
        QDir::setCurrent(QDir::tempPath());
        const QString previous = QDir::currentPath();
        TInnoScriptFile file;
        file.SetSource(platform::WindowsPathFromHost(scriptDir + QStringLiteral("/sub/a b.txt")));
        file.ConvertFilePath(false, scriptDir);
        QCOMPARE(file.Source(), QStringLiteral("sub\\a b.txt"));
        file.ConvertFilePath(true, scriptDir);
        QCOMPARE(file.Source(), platform::WindowsPathFromHost(scriptDir + QStringLiteral("/sub/a b.txt")));
        file.SetSource(QStringLiteral("..\\other\\c.txt"));
        file.ConvertFilePath(true, scriptDir + QStringLiteral("/sub"));
        QCOMPARE(file.Source(), platform::WindowsPathFromHost(scriptDir + QStringLiteral("/other/c.txt")));
        QCOMPARE(QDir::currentPath(), previous);
    }

    void convertFilePathLeavesEmptySource_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("to a full path") << true;
        QTest::newRow("to a relative path") << false;
    }
    void convertFilePathLeavesEmptySource()
    {
        QFETCH(bool, absolute);
        QTemporaryDir dir;
        TInnoScriptFile file;
        file.SetAsText(QStringLiteral("Source: \"\"; DestDir: {app}"));
        file.ConvertFilePath(absolute, dir.path());
        QCOMPARE(file.AsText(), QStringLiteral("Source: \"\"; DestDir: {app}; "));
    }

    void convertFilePathRestoresFolderAfterError()
    {
        QTemporaryDir dir;
        QDir::setCurrent(QDir::tempPath());
        const QString previous = QDir::currentPath();
        TInnoScriptFile file;
        file.SetSource(QStringLiteral("a.txt"));
        file.SetOnChange([](TInnoSectionListItem*) { throw std::runtime_error("line cannot be written"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, file.ConvertFilePath(true, dir.path()));
        QCOMPARE(QDir::currentPath(), previous);
    }

    void importIni()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("app.ini"));
        writeFile(ini, "; comment\r\n[General]\r\nName=Demo\r\nPath=C:\\x y\r\n[Window]\r\nWidth=10\r\nHeight=20\r\n");
        QList<TInnoScriptIniEntry*> entries;
        TInnoScriptIniEntries::Import(ini, entries);
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[1]->AsText(), QStringLiteral("Filename: %1; Section: General; Key: Path; String: \"C:\\x y\"; ").arg(ini));
        QCOMPARE(entries[3]->Section(), QStringLiteral("Window"));
        QCOMPARE(entries[3]->StringValue(), QStringLiteral("20"));
        qDeleteAll(entries);

        // A value holding a line break (written as %0D%0A) is left out and named.
        writeFile(ini, "; CR, LF and % in this file's names and values are written as %0D, %0A and %25\r\n"
                       "[General]\r\nNote=one%0D%0Atwo\r\nName=Demo\r\n");
        QStringList leftOut;
        entries.clear();
        TInnoScriptIniEntries::Import(ini, entries, &leftOut);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0]->Key(), QStringLiteral("Name"));
        QCOMPARE(leftOut.size(), 1);
        QVERIFY2(leftOut[0].contains(QLatin1String("Note")), qPrintable(leftOut[0]));
        qDeleteAll(entries);
    }

    void readLanguageMessage()
    {
        QTemporaryDir dir;
        const QString isl = dir.filePath(QStringLiteral("Default.isl"));
        writeFile(isl, "[LangOptions]\r\nLanguageName=English\r\n[Messages]\r\nWelcomeLabel2=Line one%nLine two\r\n");
        QCOMPARE(ReadLanguageMessage(QStringLiteral("welcomelabel2"), isl), QStringLiteral("Line one\r\nLine two"));
        QCOMPARE(ReadLanguageMessage(QStringLiteral("Missing"), isl), QString());
        QCOMPARE(ReadLanguageMessage(QStringLiteral("WelcomeLabel2"), dir.filePath(QStringLiteral("none.isl"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestSectionLists)
#include "test_section_lists.moc"
