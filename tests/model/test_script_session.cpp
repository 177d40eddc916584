// The script session without a window: opening, saving and closing with its questions, the
// include files, the modified state, the file watch, and the [Code] view that follows the
// document and writes into it.
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/SessionQuestions.h"
#include "platform/CorvaneError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers as the test says, and remembers what was asked.
class TScriptedQuestions final : public TSessionQuestions {
public:
    TAnswer saveChanges = TAnswer::Cancel;
    TAnswer saveInclude = TAnswer::Cancel;
    QString fileName;
    bool overwrite = false;
    bool reload = false;
    QStringList asked;
    QStringList informed;

    TAnswer SaveChanges(const QStringList& names) override
    {
        asked << QStringLiteral("save: ") + names.join(QLatin1Char(','));
        return saveChanges;
    }
    TAnswer SaveIncludeChanges(const QString& file) override
    {
        asked << QStringLiteral("save include: ") + QFileInfo(file).fileName();
        return saveInclude;
    }
    QString ScriptFileName(const QString&) override
    {
        asked << QStringLiteral("file name");
        return fileName;
    }
    bool Overwrite(const QString& file) override
    {
        asked << QStringLiteral("overwrite: ") + QFileInfo(file).fileName();
        return overwrite;
    }
    bool Reload(const QString& name, bool unsaved) override
    {
        asked << QStringLiteral("reload: %1%2").arg(QFileInfo(name).fileName(), unsaved ? QStringLiteral(" (unsaved)") : QString());
        return reload;
    }
    void AgreeEncoding(TInnoScript&, const QString&) override {}
    void Inform(const QString& text) override { informed << text; }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Marks the file as written by another program a minute from now.
void touchLater(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n[Code]\r\nfunction IsReady: Boolean;\r\nbegin\r\n  Result := True;\r\nend;\r\n"
                           "\r\nprocedure Prepare;\r\nbegin\r\nend;\r\n";

} // namespace

class TestScriptSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(FTemp.isValid());
        FFile = FTemp.filePath(QStringLiteral("setup.iss"));
        writeAll(FFile, kScript);
        QFile::remove(FTemp.filePath(QStringLiteral("chosen.iss")));
    }

    void openIsNoChangeAndSaveWritesWhatWasEdited()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        QSignalSpy opened(&session, &TScriptSession::Opened);
        QSignalSpy used(&session, &TScriptSession::FileUsed);
        session.Open(FFile);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(used.count(), 1);
        QVERIFY(!session.Modified());
        QCOMPARE(session.DisplayName(), QStringLiteral("setup.iss"));

        session.Document().SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), QStringLiteral("y"));
        QVERIFY(session.Modified());
        QSignalSpy saved(&session, &TScriptSession::Saved);
        QVERIFY(session.Save());
        QCOMPARE(saved.count(), 1);
        QVERIFY(!session.Modified());
        QVERIFY(questions.asked.isEmpty());
        QCOMPARE(readAll(FFile), QByteArray(kScript).replace("AppName=x", "AppName=y"));
    }

    void saveQuestion_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosenName");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("written");
        using A = TSessionQuestions::TAnswer;
        QTest::newRow("yes saves the file") << true << int(A::Yes) << QString() << true << true;
        QTest::newRow("no drops the change") << true << int(A::No) << QString() << true << false;
        QTest::newRow("cancel stops") << true << int(A::Cancel) << QString() << false << false;
        QTest::newRow("yes, unnamed, a name chosen") << false << int(A::Yes) << QStringLiteral("chosen") << true << true;
        QTest::newRow("yes, unnamed, no name chosen") << false << int(A::Yes) << QString() << false << false;
    }

    void saveQuestion()
    {
        QFETCH(bool, named);
        QFETCH(int, answer);
        QFETCH(QString, chosenName);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        TScriptedQuestions questions;
        questions.saveChanges = TSessionQuestions::TAnswer(answer);
        questions.fileName = chosenName.isEmpty() ? QString() : FTemp.filePath(chosenName);
        TScriptSession session(questions);
        if (named)
            session.Open(FFile);
        session.Document().SetText(QStringLiteral("; typed\r\n"));
        QCOMPARE(session.QuerySaveChanges(), goesOn);
        QCOMPARE(questions.asked.first(), named ? QStringLiteral("save: setup.iss") : QStringLiteral("save: "));
        // An unnamed script is saved under the chosen name with the script extension added.
        const QString target = named ? FFile : FTemp.filePath(QStringLiteral("chosen.iss"));
        QCOMPARE(readAll(target) == QByteArray("; typed\r\n"), written);
        QCOMPARE(session.Modified(), !written);
    }

    void saveAsAsksBeforeReplacingAFile()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        session.Open(FFile);
        const QString other = FTemp.filePath(QStringLiteral("other.iss"));
        writeAll(other, "keep");
        questions.fileName = other;
        QVERIFY(!session.SaveAs());
        QCOMPARE(readAll(other), QByteArray("keep"));
        QCOMPARE(session.Document().Filename(), QFileInfo(FFile).absoluteFilePath());
        questions.overwrite = true;
        QVERIFY(session.SaveAs());
        QCOMPARE(readAll(other), kScript);
        QCOMPARE(session.Document().Filename(), QFileInfo(other).absoluteFilePath());
    }

    void includes()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        session.Open(FFile);
        // A name that is no file is said, and opens nothing.
        QVERIFY(!session.OpenInclude(FTemp.filePath(QStringLiteral("missing.iss"))));
        QCOMPARE(questions.informed.size(), 1);
        QVERIFY(questions.informed.first().contains(QStringLiteral("missing.iss")));

        const QString file = FTemp.filePath(QStringLiteral("part.iss"));
        writeAll(file, "; part\n");
        int opened = 0;
        connect(&session, &TScriptSession::IncludeOpened, this, [&opened] { ++opened; });
        TIncludeDocument* include = session.OpenInclude(file);
        QVERIFY(include);
        QCOMPARE(session.OpenInclude(file), include); // opened once
        QCOMPARE(opened, 1);
        QVERIFY(!session.Modified());

        include->Document().SetText(QStringLiteral("; edited\n"));
        QVERIFY(session.Modified());
        // Closing asks; Cancel keeps it open with its change, Yes writes it first.
        QVERIFY(!session.CloseInclude(0));
        QCOMPARE(session.IncludeCount(), 1);
        questions.saveInclude = TSessionQuestions::TAnswer::Yes;
        int closing = 0;
        connect(&session, &TScriptSession::IncludeClosing, this, [&closing] { ++closing; });
        QVERIFY(session.CloseInclude(0));
        QCOMPARE(closing, 1);
        QCOMPARE(session.IncludeCount(), 0);
        QCOMPARE(readAll(file), QByteArray("; edited\n"));
        QVERIFY(!session.Modified());

        // A changed include is saved with the script, also when the script has no change.
        include = session.OpenInclude(file);
        include->Document().SetText(QStringLiteral("; again\n"));
        QVERIFY(session.Save());
        QCOMPARE(readAll(file), QByteArray("; again\n"));
        // Opening another script closes the includes of this one.
        session.Open(FFile);
        QCOMPARE(session.IncludeCount(), 0);
    }

    void fileWatch()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        session.Open(FFile);
        session.CheckFilesChangedOnDisk();
        QVERIFY(questions.asked.isEmpty()); // nothing wrote the file

        // Another program writes it: No keeps the text and asks again next time; Yes reloads.
        writeAll(FFile, "; from elsewhere\r\n");
        touchLater(FFile);
        session.CheckFilesChangedOnDisk();
        QCOMPARE(questions.asked, QStringList{QStringLiteral("reload: setup.iss")});
        QCOMPARE(session.Document().TextUtf8(), kScript);
        questions.reload = true;
        QSignalSpy reloaded(&session, &TScriptSession::Reloaded);
        session.CheckFilesChangedOnDisk();
        QCOMPARE(reloaded.count(), 1);
        QCOMPARE(session.Document().TextUtf8(), QByteArray("; from elsewhere\r\n"));
        QVERIFY(!session.Modified());

        // Deleted by another program, the script lives on in the session and counts as changed.
        QVERIFY(QFile::remove(FFile));
        session.CheckFilesChangedOnDisk();
        QVERIFY(session.ScriptFileDeleted());
        QVERIFY(session.Modified());
        QVERIFY(session.Save());
        QCOMPARE(readAll(FFile), QByteArray("; from elsewhere\r\n"));
    }

    void savePointTellsWhetherTheTextIsTheSavedOne()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        session.Open(FFile);
        TInnoScript& document = session.Document();
        const TScriptLineList line{TScriptLine{QStringLiteral("AppName=z"), TLineBreak::CrLf}};
        const TScriptLineList back{TScriptLine{QStringLiteral("AppName=x"), TLineBreak::CrLf}};
        document.ReplaceLines(1, 1, line);
        session.SavePointReached(); // an editor's undo went back to its save point, but not this text
        QVERIFY(session.Modified());
        document.ReplaceLines(1, 1, back);
        session.SavePointReached();
        QVERIFY(!session.Modified());
    }

    void codeViewFollowsAndWrites()
    {
        TScriptedQuestions questions;
        TScriptSession session(questions);
        QSignalSpy reloadedView(&session, &TScriptSession::CodeViewReloaded);
        session.Open(FFile);
        QCOMPARE(reloadedView.count(), 1);
        QCOMPARE(session.CodeView().Lines().first(), QStringLiteral("function IsReady: Boolean;"));
        QCOMPARE(session.CheckFunctions(), QStringList{QStringLiteral("IsReady")});
        QCOMPARE(session.CodeProcedures(), QStringList{QStringLiteral("Prepare")});

        // A change of the document reaches the view as the shown lines it replaced.
        QList<TCodeSectionView::TChange> changed;
        connect(&session, &TScriptSession::CodeViewChanged, this,
                [&changed](const TCodeSectionView::TChange& change) { changed.append(change); });
        TInnoScript& document = session.Document();
        int line = 0;
        while (document.Script().at(line) != QStringLiteral("  Result := True;"))
            ++line;
        document.ReplaceLines(line, 1, {TScriptLine{QStringLiteral("  Result := False;"), TLineBreak::CrLf}});
        QCOMPARE(changed.count(), 1);
        const TCodeSectionView::TChange change = changed.first();
        QCOMPARE(change.lines, QStringList{QStringLiteral("  Result := False;")});
        QCOMPARE(session.CodeView().Lines().at(change.first), QStringLiteral("  Result := False;"));
        // A change outside [Code] shows nothing new.
        document.SetSetupValue(QStringLiteral("[Setup]"), QStringLiteral("AppName"), QStringLiteral("y"));
        QCOMPARE(changed.count(), 1);

        // The [Code] editor's own writes change exactly the document lines they are, and are
        // not told back to it.
        session.WriteCode(0, 1, {QStringLiteral("function IsSet: Boolean;")});
        QCOMPARE(changed.count(), 1);
        QVERIFY(document.Text().contains(QStringLiteral("\r\nfunction IsSet: Boolean;\r\n")));
        QCOMPARE(session.CheckFunctions(), QStringList{QStringLiteral("IsSet")});
    }

    // Opening and saving through the session leaves every corpus script's bytes as they were.
    void corpusRoundTrip()
    {
        const QString folder = qEnvironmentVariable("CORVANE_CORPUS");
        const QDir corpus(folder.isEmpty() ? QDir::cleanPath(QStringLiteral(CORVANE_TEST_DATA "/../../../../shared/corpus"))
                                           : folder);
        const QStringList scripts = corpus.entryList({QStringLiteral("*.iss")}, QDir::Files);
        QVERIFY2(!scripts.isEmpty(), qPrintable(corpus.absolutePath()));
        for (const QString& name : scripts) {
            const QString copy = FTemp.filePath(name);
            QFile::remove(copy);
            QVERIFY(QFile::copy(corpus.filePath(name), copy));
            TScriptedQuestions questions;
            TScriptSession session(questions);
            session.Open(copy);
            QVERIFY2(!session.Modified(), qPrintable(name));
            session.Document().SetChanged(true);
            QVERIFY(session.Save());
            QVERIFY2(readAll(copy) == readAll(corpus.filePath(name)), qPrintable(name));
        }
    }

private:
    QTemporaryDir FTemp;
    QString FFile;
};

QTEST_GUILESS_MAIN(TestScriptSession)
#include "test_script_session.moc"
