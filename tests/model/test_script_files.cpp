// Loading and saving scripts: encodings, line breaks, includes and bad input.
#include "../platform/TestFiles.h"

#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "platform/TextFileCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// A failing QVERIFY inside this void helper records the failure and returns from the helper only;
// the calling test goes on running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty array, so byte comparisons fail cleanly instead of
    // aborting.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// FDir is one temporary folder for the whole test object, removed with it. Rows reuse the same
// file names, so each row overwrites the files of the one before.
class TestScriptFiles : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    QString path(const char* name) const { return FDir.filePath(QString::fromUtf8(name)); }

private Q_SLOTS:
    // Each row must come back byte for byte after a load and save with no edits. Encoding, mark,
    // the break of each line, a missing final break and undecodable bytes are all kept.
    void unchangedScriptIsWrittenBackAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ansi crlf") << QByteArray("[Setup]\r\nAppName=Caf\xE9\r\n");
        QTest::newRow("utf-8 with mark, every character ansi") << QByteArray("\xEF\xBB\xBF[Setup]\r\nAppName=x\r\n");
        QTest::newRow("lf only") << QByteArray("[Setup]\nAppName=x\n\n");
        QTest::newRow("cr only") << QByteArray("[Setup]\rAppName=x\r");
        QTest::newRow("invalid utf-8 without mark reads as ansi bytes")
            << QByteArray("AppName=\xD0\x81\xD0\xB6\x81\x8D\x8F\x90\x9D\n");
        QTest::newRow("utf-8 without mark stays without") << QByteArray("AppName=\xD0\x81\xD0\xB6\n");
        QTest::newRow("mixed line breaks") << QByteArray("[Setup]\r\nAppName=x\rAppVersion=1\r\n\nc\r");
        QTest::newRow("no final break") << QByteArray("[Setup]\r\nAppName=x");
        // The length is given explicitly because the literal holds zero bytes, and
        // QByteArray(const char*) stops at the first one.
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0\x01\x04\r\0\n\0", 18);
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0[\0S\0]\0\r\0\n", 12);
        QTest::newRow("invalid utf-8 after a mark") << QByteArray("\xEF\xBB\xBF" "a=\xFF\xFE\r\n");
        // Same explicit length, so the bytes after the embedded zero byte reach the file.
        QTest::newRow("nul byte inside") << QByteArray("a=1\r\nb\0c\r\nd=2\r\n", 15);
    }
    void unchangedScriptIsWrittenBackAsItWas()
    {
        QFETCH(QByteArray, bytes);
        writeFile(path("in.iss"), bytes);
        TInnoScript script;
        script.LoadFromFile(path("in.iss"));
        script.SaveToFile(path("out.iss"));
        QCOMPARE(readFile(path("out.iss")), bytes);
    }

    // What the user sees of bytes that are odd: the characters the compiler reads, a word about
    // damage, and a file that is not "modified since load" at once.
    void oddBytesLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("problem");
        QTest::addColumn<QByteArray>("savedUnchanged");
        // Valid UTF-8 without a mark is read as UTF-8, reports no problem and is saved back
        // unchanged.
        const QByteArray utf8("[Setup]\r\nAppName=Caf\xC3\xA9\r\n");
        QTest::newRow("utf-8 without mark reads as utf-8") << utf8 << "[Setup]" << false << utf8;
        QTest::newRow("doubled utf-8 mark kept")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Files]\r\n") << QString(QChar(0xFEFF)) + QStringLiteral("[Files]") << false
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Files]\r\n");
        // The bad byte raises a load problem, but the section header is still recognised as the
        // first line.
        QTest::newRow("utf-8 mark, invalid byte: first section still found")
            << QByteArray("\xEF\xBB\xBF[Files]\r\nSource: \xFF; DestDir: x\r\n") << "[Files]" << true
            << QByteArray("\xEF\xBB\xBF[Files]\r\nSource: \xFF; DestDir: x\r\n");
        QTest::newRow("utf-16 lone surrogate")
            << QByteArray("\xFF\xFE[\0F\0]\0\r\0\n\0a\0\x00\xD8\r\0\n\0", 20) << "[F]" << true
            << QByteArray("\xFF\xFE[\0F\0]\0\r\0\n\0a\0\x00\xD8\r\0\n\0", 20);
        // The odd 13th byte cannot form a code unit, so it is dropped on load and missing from the
        // 12-byte save.
        QTest::newRow("utf-16 odd final byte")
            << QByteArray("\xFF\xFE[\0F\0]\0\r\0\n\0x", 13) << "[F]" << true
            << QByteArray("\xFF\xFE[\0F\0]\0\r\0\n\0", 12);
    }
    void oddBytesLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstLine);
        QFETCH(bool, problem);
        QFETCH(QByteArray, savedUnchanged);
        writeFile(path("odd.iss"), bytes);
        TInnoScript script;
        script.LoadFromFile(path("odd.iss"));
        QCOMPARE(script.Script().at(0), firstLine);
        QCOMPARE(!script.LoadProblem().isEmpty(), problem);
        // Right after loading, the file counts as unmodified, even when the load found a problem.
        QVERIFY(!script.ModifiedSinceLoad());
        // FilePath is the folder with a trailing slash, not the file name.
        QCOMPARE(script.FilePath(), QFileInfo(path("odd.iss")).absolutePath() + QLatin1Char('/'));
        QCOMPARE(readFile(path("odd.iss")), bytes); // nothing is written unless the user saves
        script.Save();
        QCOMPARE(readFile(path("odd.iss")), savedUnchanged);
    }

    // Each row appends one line and saves. ANSI is kept while every character fits, otherwise the
    // file becomes UTF-8 with a mark, and the new line's break follows the file's.
    void encodingChosenOnSave_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ansi stays ansi") << QByteArray("a=1\r\n") << "b=\u00E9" << QByteArray("a=1\r\nb=\xE9\r\n");
        QTest::newRow("character outside ansi: utf-8 with mark")
            << QByteArray("a=1\r\n") << "b=\u0416" << QByteArray("\xEF\xBB\xBF" "a=1\r\nb=\xD0\x96\r\n");
        QTest::newRow("lf kept for new lines") << QByteArray("a=1\n") << "b=2" << QByteArray("a=1\nb=2\n");
        // Two CR LF breaks against one LF make CR LF the break for the new line, while the old
        // lines keep their own.
        QTest::newRow("mixed breaks kept, new line takes the most used")
            << QByteArray("a=1\nc=3\r\nd=4\r\n") << "b=2" << QByteArray("a=1\nc=3\r\nd=4\r\nb=2\r\n");
        // The old last line gains the CR LF that it now needs, and the new last line is written
        // without a break.
        QTest::newRow("no final break stays so") << QByteArray("a=1\r\nc=3") << "b=2" << QByteArray("a=1\r\nc=3\r\nb=2");
    }
    void encodingChosenOnSave()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, added);
        QFETCH(QByteArray, expected);
        writeFile(path("enc.iss"), original);
        TInnoScript script;
        script.LoadFromFile(path("enc.iss"));
        script.Script().append(added);
        script.Save();
        QCOMPARE(readFile(path("enc.iss")), expected);
    }

    // Saved in ANSI these bytes would form valid UTF-8, which the compiler (and Corvane) read as
    // UTF-8: the untouched "\u00C3\u00A9" would become "\u00E9". Such a save is refused with a
    // word; saved as UTF-8 with a mark every character keeps its meaning.
    void saveThatWouldReadDifferentlyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<int>("removedLine");
        QTest::addColumn<QString>("added");
        QTest::newRow("the last byte that is not UTF-8 removed")
            << QByteArray("[Setup]\r\nAppName=Caf\xC3\xA9\r\n; \xFF\r\n") << 2 << QString();
        // -1 means no line is removed; an empty string in the other row means nothing is appended.
        QTest::newRow("typed text that forms UTF-8") << QByteArray("a=1\r\n") << -1 << QStringLiteral("b=\u00C3\u00A9");
    }
    void saveThatWouldReadDifferentlyIsRefused()
    {
        QFETCH(QByteArray, original);
        QFETCH(int, removedLine);
        QFETCH(QString, added);
        writeFile(path("ansi.iss"), original);
        TInnoScript script;
        script.LoadFromFile(path("ansi.iss"));
        // Precondition: both originals load as ANSI, which is what makes the save ambiguous.
        QCOMPARE(script.Format().encoding, TTextFormat::Ansi);
        if (removedLine >= 0)
            script.ReplaceLines(removedLine, 1, {});
        if (!added.isEmpty())
            script.Script().append(added);
        // Kept so the UTF-8 reload at the end can prove that every character kept its meaning.
        const QString text = script.Text();

        // SaveChangesReading names ANSI when the planned save would read differently, and returns
        // an empty string once the save is unambiguous.
        QVERIFY(script.SaveChangesReading().contains(QStringLiteral("ANSI")));
        try {
            script.Save();
            QFAIL("a save that changes how the file reads passed");
        } catch (const ECorvaneError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("read as UTF-8")) && e.message().endsWith(QStringLiteral("It was not saved.")),
                     qPrintable(e.message()));
        }
        // The refused save leaves the file's bytes and the changed flag as they were, so the user
        // can still choose another encoding.
        QCOMPARE(readFile(path("ansi.iss")), original);
        QVERIFY(script.Changed());

        // Choosing UTF-8 with a mark clears the warning, so Save goes through.
        script.SetEncoding(TTextFormat::Utf8Bom);
        QCOMPARE(script.SaveChangesReading(), QString());
        script.Save();
        QVERIFY(readFile(path("ansi.iss")).startsWith("\xEF\xBB\xBF"));
        TInnoScript reread;
        reread.LoadFromFile(path("ansi.iss"));
        QCOMPARE(reread.Text(), text);
    }

    // A script that was never loaded saves as ANSI with the breaks already in its text; the save
    // clears Changed and sets Filename to the absolute path.
    void newScriptIsAnsiWithCrLf()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=x\r\n"));
        script.SaveToFile(path("new.iss"));
        QCOMPARE(readFile(path("new.iss")), QByteArray("[Setup]\r\nAppName=x\r\n"));
        QVERIFY(!script.Changed());
        QCOMPARE(script.Filename(), QFileInfo(path("new.iss")).absoluteFilePath());
    }

    void loadingStateAndFolder()
    {
        QDir().mkpath(path("proj"));
        writeFile(path("proj/a.iss"), "[Files]\r\nSource: a.txt; DestDir: {app}\r\n");
        const QString previousFolder = QDir::currentPath();
        TInnoScript script;
        script.LoadFromFile(path("proj/a.iss"));
        QVERIFY(!script.Changed()); // what was read from the file is no change of the user's
        // The file is read only after the folder's fixed current path has been captured.
        QCOMPARE(script.ScriptFiles().Count(), 1); // loading refreshes the entry lists
        // The process's current folder is left alone: the compile thread may be reading it.
        QCOMPARE(QDir::currentPath(), previousFolder);
        QCOMPARE(script.FilePath(), QFileInfo(path("proj")).absoluteFilePath() + QLatin1Char('/'));
        QVERIFY(!script.ModifiedSinceLoad());
        QFile f(path("proj/a.iss"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Moving the modification time 60 seconds ahead makes ModifiedSinceLoad true, which shows
        // it compares against the time recorded at load.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(script.ModifiedSinceLoad());
        script.SetChanged(true);
        script.SaveToFile(QString()); // no name: nothing happens
        QVERIFY(script.Changed());
    }

    // Each row pairs a path that cannot be loaded with a phrase that the error message must
    // contain.
    void badInputKeepsTheText_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing file") << path("nope.iss") << "No such file";
        QTest::newRow("a folder") << FDir.path() << "It is a folder";
        // Neither is read at all: a named pipe would wait for a writer for ever, /dev/zero never ends.
        QTest::newRow("a named pipe") << path("pipe.iss") << "not a regular file";
        QTest::newRow("a device") << QStringLiteral("/dev/zero") << "not a regular file";
        // The file is created in the test slot one byte over platform::kMaxTextFileSize.
        QTest::newRow("larger than an editor holds") << path("huge.iss") << "text files are read up to 64 MiB";
    }
    // The pipe and the oversized file are made only for the rows that need them, chosen by the
    // target's suffix. A failed load must keep the old text and leave Filename empty.
    void badInputKeepsTheText()
    {
        QFETCH(QString, target);
        QFETCH(QString, why);
        if (target.endsWith(QLatin1String("pipe.iss")))
            QVERIFY(MakeNamedPipe(target));
        if (target.endsWith(QLatin1String("huge.iss")))
            QVERIFY(MakeSparseFile(target, platform::kMaxTextFileSize + 1));
        TInnoScript script;
        script.SetText(QStringLiteral("[Setup]\r\nAppName=kept\r\n"));
        try {
            script.LoadFromFile(target);
            QFAIL("no error raised");
        } catch (const ECorvaneError& e) {
            QVERIFY(e.message().contains(target));
            QVERIFY2(e.message().contains(why), qPrintable(e.message()));
        }
        QCOMPARE(script.Text(), QStringLiteral("[Setup]\r\nAppName=kept\r\n"));
        QVERIFY(script.Filename().isEmpty());
    }

    void oddFilesLoad()
    {
        TInnoScript script;
        // The mark and two code units decode to "a="; the lone last byte is dropped and reported
        // as a problem.
        writeFile(path("odd16.iss"), QByteArray("\xFF\xFE" "a\0=\0b", 7)); // truncated last code unit
        script.LoadFromFile(path("odd16.iss"));
        QCOMPARE(script.Text(), QStringLiteral("a="));
        QVERIFY(!script.LoadProblem().isEmpty());

        // An 8 MiB line, below the 64 MiB limit, loads as a single line at its full length.
        QByteArray longLine = "AppName=" + QByteArray(8 * 1024 * 1024, 'x');
        writeFile(path("long.iss"), "[Setup]\r\n" + longLine);
        script.LoadFromFile(path("long.iss"));
        QCOMPARE(script.Script().count(), 2);
        QCOMPARE(script.Script().at(1).size(), longLine.size());
    }

    // Saving to a path whose parent is a plain file fails. The error names the target, the script
    // stays changed and keeps its old Filename, and the old file keeps its bytes.
    void failedSaveLeavesEverything()
    {
        writeFile(path("keep.iss"), "old\r\n");
        TInnoScript script;
        script.LoadFromFile(path("keep.iss"));
        script.Script().append(QStringLiteral("new"));
        writeFile(path("blocker"), "a file where a folder should be");
        try {
            script.SaveToFile(path("blocker/sub.iss"));
            QFAIL("no error raised");
        } catch (const ECorvaneError& e) {
            QVERIFY(e.message().contains(QStringLiteral("sub.iss")));
        }
        QVERIFY(script.Changed());
        QCOMPARE(script.Filename(), QFileInfo(path("keep.iss")).absoluteFilePath());
        QCOMPARE(readFile(path("keep.iss")), QByteArray("old\r\n"));
    }

    // Directives are found in any letter case and after leading spaces, while "#includes" is
    // skipped. Paths resolve against the script's canonical folder with backslashes turned into
    // "/". lineIndex counts from zero, and a line without a directive gives an empty path.
    void includes()
    {
        QDir().mkpath(path("inc"));
        writeFile(path("inc/main.iss"), "#include <common.iss>\r\n  #INCLUDE \"sub\\other.iss\"\r\n#includes x\r\n[Setup]\r\n");
        TInnoScript script;
        script.LoadFromFile(path("inc/main.iss"));
        const QList<TScriptInclude> includes = script.GetIncludes();
        QCOMPARE(includes.size(), 2);
        // canonicalFilePath resolves any symbolic link in the temporary path, so the comparison
        // matches the resolved paths that GetIncludes returns.
        const QString folder = QFileInfo(path("inc")).canonicalFilePath();
        QCOMPARE(includes[0].path, folder + QStringLiteral("/common.iss"));
        QCOMPARE(includes[0].lineIndex, 0);
        QCOMPARE(includes[1].path, folder + QStringLiteral("/sub/other.iss"));
        QCOMPARE(script.IncludesFileFromLine(2), folder + QStringLiteral("/sub/other.iss"));
        QCOMPARE(script.IncludesFileFromLine(3), QString());
    }

    // An #include line names the file the preprocessor finds: in the compiler folder too, in the
    // letter case of the disk; what it cannot find stays beside the file, and a computed argument
    // is evaluated.
    void includeFileOfLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // relative to the test folder
        QTest::newRow("quoted, found in the compiler folder") << "#include \"c.iss\"" << "comp/c.iss";
        QTest::newRow("angle brackets, the compiler folder's file") << "#include <c.iss>" << "comp/c.iss";
        QTest::newRow("letter case that differs from the disk") << "#include \"SUB\\other.ISS\"" << "inc2/sub/Other.iss";
        QTest::newRow("quoted, beside the file") << "#include \"sub\\Other.iss\"" << "inc2/sub/Other.iss";
        QTest::newRow("missing file stays beside the file") << "#include \"none.iss\"" << "inc2/none.iss";
        QTest::newRow("computed argument is evaluated")
            << "#include AddBackslash(SourcePath) + \"sub\\Other.iss\"" << "inc2/sub/Other.iss";
    }
    // IncludeFileOfLine takes the line, the script's path and the compiler folder; main.iss itself
    // is never created.
    void includeFileOfLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // The folders and files are recreated for each row; mkpath and the rewrite of the same
        // empty files do no harm.
        QDir().mkpath(path("inc2/sub"));
        QDir().mkpath(path("comp"));
        writeFile(path("inc2/sub/Other.iss"), "");
        writeFile(path("comp/c.iss"), "");
        const QString folder = QFileInfo(path("inc2")).canonicalFilePath();
        const QString compiler = QFileInfo(path("comp")).canonicalFilePath();
        QCOMPARE(IncludeFileOfLine(line, folder + QStringLiteral("/main.iss"), compiler),
                 QFileInfo(FDir.filePath(expected)).absoluteFilePath());
    }
};

// Same generated main as the other test files; the .moc include provides this class's meta-object
// code.
QTEST_GUILESS_MAIN(TestScriptFiles)
#include "test_script_files.moc"
