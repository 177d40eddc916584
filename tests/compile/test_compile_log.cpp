// The compile log shared by the compile window and the command line: which messages become lines,
// the error position, and the script's log file.
#include "compile/CompileLog.h"
#include "model/InnoScript.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestCompileLog : public QObject {
    Q_OBJECT

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // The calls trace which messages become lines. A bare progress pair, a lone dash and
    // whitespace-only text add no line. Text with line breaks becomes one line per piece. An
    // "EXE=" message keeps only the path.
    void messagesBecomeLogLines()
    {
        TCompileLog log;
        QSignalSpy outputs(&log, &TCompileLog::OutputFile);
        QSignalSpy progress(&log, &TCompileLog::ProgressChanged);
        // Progress text is kept as written, brackets and all, as the first line.
        log.HandleProgress(QStringLiteral("Parsing [Setup] section"), -1, -1);
        // Empty text with counts adds no line. Its pair (40, 200) is what the first
        // ProgressChanged signal carries.
        log.HandleProgress(QString(), 40, 200);
        log.HandleProgress(QStringLiteral("-"), -1, -1);
        log.HandleProgress(QStringLiteral(" \t "), -1, -1);
        // A CR LF pair and a lone LF both split the text. The trailing LF leaves no empty line
        // after "b".
        log.HandleProgress(QStringLiteral("a\r\nb\n"), -1, -1);
        // The text is cut only at the first '=', so the path keeps its own '='. The same path is
        // both the log line and ExeFilename, and OutputFile fires once over the whole sequence.
        log.HandleProgress(QStringLiteral("EXE=/out/my=setup.exe"), -1, -1);
        log.HandleProgress(QStringLiteral("***"), -1, -1);
        QCOMPARE(log.Lines(), (QStringList{"Parsing [Setup] section", "a", "b", "/out/my=setup.exe", "***"}));
        QCOMPARE(log.ExeFilename(), QStringLiteral("/out/my=setup.exe"));
        QCOMPARE(outputs.size(), 1);
        QCOMPARE(progress.value(0), (QList<QVariant>{40, 200}));
    }

    // After the first ERROR message, no later message adds a line: not the separator, a second
    // error or FINISHED. RunFinished is not emitted either.
    void firstErrorStopsTheLog()
    {
        TCompileLog log;
        QSignalSpy finished(&log, &TCompileLog::RunFinished);
        log.HandleProgress(QStringLiteral("Line: 3"), -1, -1);
        // The message splits at '|' into a line number, an empty file field and the text. The
        // column (4) is read from the text's "Column 4:" prefix.
        log.HandleProgress(QStringLiteral("ERROR|3||Column 4: bad"), -1, -1);
        log.HandleProgress(QStringLiteral("---------------------"), -1, -1);
        // A second error does not replace the first: ErrorLine stays 3, not 9.
        log.HandleProgress(QStringLiteral("ERROR|9||Other: x"), -1, -1);
        log.HandleProgress(QStringLiteral("FINISHED"), -1, -1);
        QCOMPARE(log.Lines(), QStringList{"Line: 3"});
        QVERIFY(log.ErrorFound());
        QCOMPARE(log.ErrorLine(), 3);
        QCOMPARE(log.ErrorColumn(), 4);
        QCOMPARE(finished.size(), 0);
    }

    // A column is read only when the text opens with a word, a space and a number ending in a
    // colon. Any other text gives 0, as does text where the second word is no number.
    void errorColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::newRow("word, space, number, colon") << "Column 12: Unknown identifier" << 12;
        QTest::newRow("[Code] error") << "Column 7: Semicolon expected" << 7;
        QTest::newRow("no space") << "Unknown" << 0;
        QTest::newRow("not a number") << "Unknown directive: x" << 0;
        QTest::newRow("no text") << "" << 0;
    }
    void errorColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        TCompileLog log;
        // An empty file field between the separators leaves ErrorFile empty, meaning the main
        // script.
        log.HandleProgress("ERROR|21||" + text, -1, -1);
        QCOMPARE(log.ErrorLine(), 21);
        QCOMPARE(log.ErrorColumn(), column);
        QCOMPARE(log.ErrorFile(), QString());
    }

    // An error in an #include file names it (percent-encoded, so that any character of a path
    // crosses); the message after it may hold the separator.
    void errorInAnIncludeFile_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("file");
        // The text after the file field keeps its own '|' ("a|b"), and column 5 is still read from
        // it.
        QTest::newRow("plain path") << "ERROR|3|/src/common.iss|Column 5: a|b" << "/src/common.iss";
        // The file field is percent-decoded as UTF-8: %7C gives the separator, %25 a percent sign,
        // %20 a space, and %C3%A4 one non-ASCII letter.
        QTest::newRow("separator and others in the path")
            << "ERROR|3|/src/a%7Cb%25c%20%C3%A4.iss|Column 5: a|b" << QString::fromUtf8("/src/a|b%c \xC3\xA4.iss");
    }
    void errorInAnIncludeFile()
    {
        QFETCH(QString, message);
        QFETCH(QString, file);
        TCompileLog log;
        log.HandleProgress(message, -1, -1);
        QCOMPARE(log.ErrorLine(), 3);
        QCOMPARE(log.ErrorFile(), file);
        QCOMPARE(log.ErrorColumn(), 5);
    }

    // FINISHED emits RunFinished but adds no line. AppendCompletion then adds five lines: a "---"
    // at index 1, the date line at index 2 and the F9 hint at index 4.
    void finishedAddsTheCompletionBlock()
    {
        TCompileLog log;
        QSignalSpy finished(&log, &TCompileLog::RunFinished);
        log.HandleProgress(QStringLiteral("FINISHED"), -1, -1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(log.Lines().isEmpty());
        log.AppendCompletion(QDateTime(QDate(2024, 3, 5), QTime(0, 7)));
        QCOMPARE(log.Lines().size(), 5);
        QCOMPARE(log.Lines().at(1), QStringLiteral("---"));
        // The month is the system locale's short name for March, so the check holds in any locale.
        // The day keeps two digits, and 00:07 shows on the 12-hour clock as 12:07 AM.
        QVERIFY(log.Lines().at(2).endsWith(QLatin1String(", ") + QLocale::system().monthName(3, QLocale::ShortFormat) + " 05 2024 at 12:07 AM"));
        QCOMPARE(log.Lines().at(4), QStringLiteral("Hit F9 to run the setup file"));
    }

    // Only the value "False" appends. No setting, "no" and "true" all overwrite the file on each
    // write.
    void logFileFollowsTheScriptSettings_data()
    {
        QTest::addColumn<QString>("overwrite");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("appends");
        QTest::newRow("no setting overwrites") << "" << false << false;
        QTest::newRow("False in any case appends") << "False" << false << true;
        QTest::newRow("no overwrites") << "no" << false << false;
        QTest::newRow("quoted file name") << "true" << true << false;
    }
    void logFileFollowsTheScriptSettings()
    {
        QFETCH(QString, overwrite);
        QFETCH(bool, quoted);
        QFETCH(bool, appends);
        QTemporaryDir dir;
        // Neither "logs" nor "new folder" exists yet, so a successful write has to create both
        // folders.
        const QString path = dir.filePath(QStringLiteral("logs/new folder/build.log"));
        TInnoScript script;
        // The quoted row wraps the path in double quotes. Both forms must name the same file.
        QString settings = "[Corvane_Settings]\nLogFile=" + (quoted ? '"' + path + '"' : path) + "\n";
        if (!overwrite.isEmpty())
            settings += "LogFileOverwrite=" + overwrite + "\n";
        script.SetText(settings);

        TCompileLog log;
        log.HandleProgress(QStringLiteral("first run"), -1, -1);
        QCOMPARE(log.WriteLogFile(script), QString());
        // Two writes in a row. An empty return means success, and the file's contents show whether
        // the second write replaced or extended the first.
        QCOMPARE(log.WriteLogFile(script), QString());
        // One write stores the single log line followed by three newlines. Appending doubles that
        // text exactly.
        const QByteArray once("first run\n\n\n");
        QCOMPARE(ReadAll(path), appends ? once + once : once);
    }

    void unwritableLogFileGivesTheErrorText()
    {
        TInnoScript script;
        script.SetText(QStringLiteral("[Corvane_Settings]\nLogFile=/proc/no/such/build.log\n"));
        TCompileLog log;
        // A path under /proc cannot be created, so the returned text begins with a heading and the
        // path, with CR LF pairs between them.
        QVERIFY(log.WriteLogFile(script).startsWith(QLatin1String("Unable to create log file...\r\n\r\n/proc/no/such/build.log\r\n\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestCompileLog)
#include "test_compile_log.moc"
