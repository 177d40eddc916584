// The script document: finding sections, bindings, and the text operations.
#include "model/ClipboardPaste.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "ScriptLinesText.h"

#include <QSignalSpy>
#include <QTest>

class TestInnoScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsSections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<int>("startLine");
        QTest::newRow("capitals and comment after header")
            << lines({"[Setup]", "AppName=x", "[FILES] ; the files", "Source: a.txt; DestDir: {app}"})
            << QStringList{"a.txt"} << 2;
        QTest::newRow("further letters inside brackets")
            << lines({"[FilesExtra]", "Source: a.txt; DestDir: {app}"}) << QStringList{} << -1;
        QTest::newRow("two sections read as one")
            << lines({"[Files]", "Source: a; DestDir: x", "[Run]", "Filename: y", "[Files]", "Source: b; DestDir: x"})
            << QStringList{"a", "b"} << 0;
        QTest::newRow("source after destdir; comments are not entries")
            << lines({"[Files]", "DestDir: x; Source: a", "; Source: b; DestDir: x", "  ;Source: c"})
            << QStringList{"a"} << 0;
        QTest::newRow("entry over two lines")
            << lines({"[Files]", "Source: a;", "  DestDir: x", "#include \"x.iss\""}) << QStringList{"a"} << 0;
        QTest::newRow("absent section") << lines({"[Setup]", "AppName=x"}) << QStringList{} << -1;
        QTest::newRow("header without closing bracket ends the section")
            << lines({"[Files]", "Source: a; DestDir: x", "[Run", "Source: b; DestDir: x"}) << QStringList{"a"} << 0;
    }
    void findsSections()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sources);
        QFETCH(int, startLine);
        TInnoScript script;
        script.SetText(text);
        script.ScriptFiles().Refresh();
        QStringList found;
        for (int i = 0; i < script.ScriptFiles().Count(); ++i)
            found.append(script.ScriptFiles().Items(i)->Source());
        QCOMPARE(found, sources);
        QCOMPARE(script.ScriptFiles().StartLine(), startLine);
    }

    void registryNeedsRootAndSubKey()
    {
        TInnoScript script;
        script.SetText(lines({"[Registry]", "Root: HKCU; ValueName: x", "Root: HKCU; Subkey: Software\\A"}));
        script.RegistryEntries().Refresh();
        QCOMPARE(script.RegistryEntries().Count(), 1);
        QCOMPARE(script.RegistryEntries().Items(0)->Line(), 2);
    }

    void entryChangesRewriteTheirLine()
    {
        TInnoScript script;
        script.SetText(lines({"[Files]", "Source: a; DestDir: x", "; keep", "Source: b; DestDir: y"}));
        script.ScriptFiles().Refresh();
        auto* b = script.ScriptFiles().Items(1);
        script.Script().insert(0, QStringLiteral("; a line above moves every binding"));
        b->SetDestDir(QStringLiteral("{app}\\z"));
        QCOMPARE(script.Script().at(4), QStringLiteral("Source: b; DestDir: {app}\\z; "));
        QCOMPARE(script.Script().at(2), QStringLiteral("Source: a; DestDir: x"));
    }

    void bindingNeverMatchesAnotherEntry()
    {
        TInnoScript script;
        script.SetText(lines({"[Files]", "Source: a; DestDir: x"}));
        script.ScriptFiles().Refresh();
        TInnoScriptFile* old = script.ScriptFiles().Items(0);
        const quint64 oldId = old->Id();
        script.SetText(script.Text()); // drops every binding
        script.ScriptFiles().Refresh(); // destroys the old entry
        TInnoScriptFile* fresh = script.ScriptFiles().Items(0);
        QVERIFY(fresh->Id() != oldId);
        QCOMPARE(script.LineFromScriptObj(fresh), 1);
        QCOMPARE(script.Script().indexOfBinding(oldId), -1);
    }

    void changedFlagAndSignal()
    {
        TInnoScript script;
        QSignalSpy spy(&script, &TInnoScript::OnChange);
        script.SetText(lines({"[Files]", "Source: a; DestDir: x", "Source: b; DestDir: x"}));
        QCOMPARE(spy.count(), 1);
        QVERIFY(script.Changed());
        script.SetChanged(false);
        const quint64 revision = script.TextRevision();
        script.ScriptFiles().Refresh(); // binding the lines is reading them: no change
        QCOMPARE(spy.count(), 1);
        QVERIFY(!script.Changed());
        QCOMPARE(script.TextRevision(), revision);
        script.ScriptFiles().Items(0)->SetDestDir(QStringLiteral("y"));
        QVERIFY(script.TextRevision() != revision);
        QCOMPARE(spy.count(), 2);
        QVERIFY(script.Changed());
        script.SetChanged(false);
        script.BeginEdit(); // a batch that only reads
        script.Types().Refresh();
        script.ScriptFiles().Refresh();
        script.EndEdit();
        QCOMPARE(spy.count(), 2);
        QVERIFY(!script.Changed());
        script.New();
        QVERIFY(!script.Changed());
        QVERIFY(script.Filename().isEmpty());
    }

    void addItem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text begins with the header")
            << QString() << lines({"[Files]", "Source: n; "});
        QTest::newRow("missing section appended")
            << lines({"[Setup]", "AppName=x"}) << lines({"[Setup]", "AppName=x", "", "[Files]", "Source: n; "});
        QTest::newRow("the rest of the text keeps its blank lines and blanks")
            << lines({"", "[Files]", "Source: a  ", "", "[Run]", ""}) << lines({"", "[Files]", "Source: a  ", "Source: n; ", "", "[Run]", ""});
        QTest::newRow("after the comment that follows blank lines")
            << lines({"[Files]", "Source: a", "", "", "; comment", "[Run]", "Filename: x"})
            << lines({"[Files]", "Source: a", "", "", "; comment", "Source: n; ", "[Run]", "Filename: x"});
        QTest::newRow("repeated section: into the first occurrence")
            << lines({"[Files]", "Source: a", "", "[Run]", "Filename: x", "[Files]", "Source: b"})
            << lines({"[Files]", "Source: a", "Source: n; ", "", "[Run]", "Filename: x", "[Files]", "Source: b"});
        QTest::newRow("body beginning with blank lines: at its end")
            << lines({"[Files]", "", "Source: a", "Source: b", "[Run]"})
            << lines({"[Files]", "", "Source: a", "Source: b", "Source: n; ", "[Run]"});
        QTest::newRow("empty body") << lines({"[Files]", "[Run]"}) << lines({"[Files]", "Source: n; ", "[Run]"});
    }
    void addItem()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        TInnoScriptFile item;
        item.SetSource(QStringLiteral("n"));
        script.AddItem(&item);
        QCOMPARE(script.Text(), expected);
    }

    void replaceSection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("newSection");
        QTest::addColumn<QString>("expected");
        QTest::newRow("repeated section: new lines after the first header")
            << lines({"[Files]", "Source: a", "[Run]", "Filename: x", "[Files]", "Source: b"})
            << QStringList{"", "Source: c", "Source: d  "}
            << lines({"[Files]", "Source: c", "Source: d", "", "[Run]", "Filename: x", "[Files]"});
        QTest::newRow("empty list keeps the header")
            << lines({"[Files]", "Source: a", "[Run]"}) << QStringList{} << lines({"[Files]", "[Run]"});
        QTest::newRow("missing section appended")
            << lines({"[Setup]", "AppName=x"}) << QStringList{"Source: a"}
            << lines({"[Setup]", "AppName=x", "", "[Files]", "Source: a", ""});
        QTest::newRow("missing section into empty text")
            << QString() << QStringList{"Source: a"} << lines({"[Files]", "Source: a", ""});
    }
    void replaceSection()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, newSection);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        script.ReplaceSection(QStringLiteral("[Files]"), newSection);
        QCOMPARE(script.Text(), expected);
    }

    void setSetupValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty value deletes")
            << lines({"[Setup]", "AppName=x", "AppVersion=1", "[Files]"}) << QString()
            << lines({"[Setup]", "AppVersion=1", "[Files]"});
        QTest::newRow("replaces in place, comments stay")
            << lines({"[Setup]", "; c", "appname=x", "AppVersion=1"}) << "y"
            << lines({"[Setup]", "; c", "AppName=y", "AppVersion=1"});
        QTest::newRow("added after the last line of the first occurrence")
            << lines({"[Setup]", "AppVersion=1", "", "[Files]", "[Setup]", "OutputDir=o"}) << "y"
            << lines({"[Setup]", "AppVersion=1", "AppName=y", "", "[Files]", "[Setup]", "OutputDir=o"});
        QTest::newRow("found in the second occurrence")
            << lines({"[Setup]", "AppVersion=1", "[Files]", "[Setup]", "AppName=x"}) << "y"
            << lines({"[Setup]", "AppVersion=1", "[Files]", "[Setup]", "AppName=y"});
        QTest::newRow("no section: appended after an empty line")
            << lines({"[Files]", "Source: a"}) << "y" << lines({"[Files]", "Source: a", "", "[Setup]", "AppName=y", ""});
        QTest::newRow("no section in empty text") << QString() << "y" << lines({"[Setup]", "AppName=y", ""});
    }
    void setSetupValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        TInnoScript script;
        script.SetText(text);
        script.SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), value);
        QCOMPARE(script.Text(), expected);
    }

    void lookups()
    {
        TInnoScript script;
        script.SetText(lines({"; top", "[Setup]", "appname=x", "APPNAME=y", "AppName = z", "[Corvane_Settings]",
                              "LogFile=\"c:\\a b.log\" ", "UseRelativePaths=TRUE ", "[Files]", "Source: a"}));
        QCOMPARE(script.CountSetupValues(QStringLiteral("AppName")), 2);
        QCOMPARE(script.GetScriptValue(QStringLiteral("AppName")), QStringLiteral("x"));
        QCOMPARE(script.GetScriptValue(QStringLiteral("UseRelativePaths")).toLower(), QStringLiteral("true"));
        QCOMPARE(script.GetSettingsValue(QStringLiteral("logfile")), QStringLiteral("\"c:\\a b.log\" "));
        QCOMPARE(script.SectionIndexOfLine(1), -1);
        QCOMPARE(script.SectionIndexOfLine(2), 0);
        QCOMPARE(script.SectionIndexOfLine(7), 1);
        QCOMPARE(script.SectionIndexOfLine(1000), 2);
        QVERIFY(script.LineInSection(10, QStringLiteral("Files")));
        QVERIFY(!script.LineInSection(9, QStringLiteral("[Files]"))); // the header itself
        QVERIFY(script.SectionExists(QStringLiteral("[setup]")));
    }

    void updateDeleteAndSwap()
    {
        TInnoScript script;
        script.SetText(lines({"[Files]", "Source: a", "Source: b", "Source: c"}));
        auto& files = script.ScriptFiles();
        files.Refresh();
        TInnoScriptFile* a = files.Items(0);
        TInnoScriptFile* c = files.Items(2);

        script.SwapItems(a, c);
        QCOMPARE(script.Text(), lines({"[Files]", "Source: c", "Source: b", "Source: a"}));
        QCOMPARE(a->Line(), 3);
        QCOMPARE(c->Line(), 1);
        a->SetSource(QStringLiteral("a2")); // still attached to its own line
        QCOMPARE(script.Script().at(3), QStringLiteral("Source: a2; "));

        script.DeleteItems(QList<const TInnoSectionListItem*>{files.Items(1), c});
        QCOMPARE(script.Text(), lines({"[Files]", "Source: a2; "}));

        TInnoScriptFile detached;
        detached.SetSource(QStringLiteral("x"));
        script.UpdateItem(&detached); // unbound: nothing happens
        script.SwapItems(a, &detached);
        QCOMPARE(script.Text(), lines({"[Files]", "Source: a2; "}));
    }

    // An exchange across a preprocessor line would move an entry into or out of a conditional
    // block; it is refused and the text stays as it was.
    void swapStaysInsidePreprocessorBlocks_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("swapped");
        QTest::newRow("out of an #ifdef block")
            << QStringList{"[Files]", "#ifdef localize", "Source: a", "#endif", "Source: b"} << false;
        QTest::newRow("across #else") << QStringList{"[Files]", "#if X", "Source: a", "  #else", "Source: b", "#endif"} << false;
        QTest::newRow("across an #include") << QStringList{"[Files]", "Source: a", "#include \"more.iss\"", "Source: b"} << false;
        QTest::newRow("a continued entry before #endif")
            << QStringList{"[Files]", "#ifdef X", "Source: a; \\", "  DestDir: x", "#endif", "Source: b"} << false;
        QTest::newRow("inside one block") << QStringList{"[Files]", "#ifdef X", "Source: a", "Source: b", "#endif"} << true;
        QTest::newRow("across a comment and a blank line") << QStringList{"[Files]", "Source: a", "; #endif", "", "Source: b"} << true;
    }

    void swapStaysInsidePreprocessorBlocks()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, swapped);
        TInnoScript doc;
        doc.SetText(script.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
        const QString before = doc.Text();
        auto& files = doc.ScriptFiles();
        files.Refresh();
        QCOMPARE(files.Count(), 2);
        QCOMPARE(doc.PreprocessorLineBetween(files.Items(0), files.Items(1)), !swapped);
        QCOMPARE(doc.SwapItems(files.Items(0), files.Items(1)), swapped);
        if (!swapped) {
            QCOMPARE(doc.Text(), before);
        } else {
            QVERIFY(doc.Text() != before);
            QCOMPARE(doc.Text().indexOf(QLatin1String("Source: b")) < doc.Text().indexOf(QLatin1String("Source: a")), true);
        }
    }

    // No value of an entry may hold a line break: the model refuses it and the text stays.
    void lineBreaksInEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("LF") << "a\nb";
        QTest::newRow("CR LF") << "a\r\n[Code]";
        QTest::newRow("lone CR") << "a\r";
    }

    void lineBreaksInEntriesAreRefused()
    {
        QFETCH(QString, value);
        TInnoScript script;
        script.SetText(lines({"[Files]", "Source: a", "[CustomMessages]", "hello=Hi"}));
        const QString before = script.Text();
        auto& files = script.ScriptFiles();
        files.Refresh();
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, files.Items(0)->SetParameter(QStringLiteral("DestDir"), value));
        QCOMPARE(files.Items(0)->GetParameter(QStringLiteral("DestDir")), QString());
        TInnoScriptFile added;
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, added.SetSource(value));

        // Message lines are not parameter lists: adding or writing one back is where it stops.
        TInnoScriptCustomMessage message;
        message.SetMessageID(QStringLiteral("bye"));
        message.SetMessageText(value);
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, script.AddItem(&message));
        auto& messages = script.CustomMessages();
        messages.Refresh();
        messages.Items(0)->SetMessageText(value);
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, script.UpdateItem(messages.Items(0)));
        QCOMPARE(script.Text(), before);
    }

    void pasteFromClipboard()
    {
        TInnoScript script;
        script.SetText(lines({"[Files]", "Source: a; DestDir: x"}));
        PasteFromClipboard(script, QStringLiteral("[Files]"),
                           QStringLiteral("Name: {app}\\data\r\nSource: b; DestDir: y\r\nnot an entry\r\n"));
        QCOMPARE(script.Text(), lines({"[Files]", "Source: a; DestDir: x", "Source: b; DestDir: y; ", "", "[Dirs]",
                                       "Name: {app}\\data; "}));
        const QString before = script.Text();
        PasteFromClipboard(script, QStringLiteral("[unknown]"), QStringLiteral("Source: c"));
        PasteFromClipboard(script, QStringLiteral("[files]"), QString());
        QCOMPARE(script.Text(), before);
    }

    void defines()
    {
        TInnoScript script;
        script.SetText(lines({"#define MyApp \"My App\"", "  #define Version 1.2", "#define Empty",
                              "#Define Caps \"no\"", "#define Joined \"a\" + \"b\"", "#define MyApp \"Second\""}));
        QCOMPARE(script.ISPP_Defines(), (QStringList{"MyApp=\"My App\"", "Version=\"1.2\"", "Empty=\"\"",
                                                     "Joined=\"a\"", "MyApp=\"Second\""}));
        QCOMPARE(script.ParseStrConstants(QStringLiteral("{#myapp} {#VERSION}{#Empty}.exe")),
                 QStringLiteral("My App 1.2.exe"));
    }
};

QTEST_GUILESS_MAIN(TestInnoScript)
#include "test_inno_script.moc"
