// The reference index of a script session reads the include files the script names, found where
// the preprocessor finds them, and includes of includes beside the files that led to them. A long
// script is read ahead on a thread of its own; what is typed meanwhile follows it.
#include "model/ScriptSession.h"
#include "model/SessionQuestions.h"
#include "references/SessionReferences.h"
#include "model/InnoScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSessionReferences : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    void Write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every name of every kind with its definitions and uses, place by place.
    static QStringList Dump(const TReferenceIndex& index)
    {
        QStringList dump;
        for (int kind = int(TNameKind::Component); kind <= int(TNameKind::Include); ++kind) {
            for (const QString& name : index.Names(TNameKind(kind))) {
                QList<TReference> all = index.Definitions(TNameKind(kind), name) + index.Uses(TNameKind(kind), name);
                for (const TReference& r : std::as_const(all))
                    dump << QStringLiteral("%1 %2 %3:%4:%5+%6 %7")
                                .arg(kind)
                                .arg(r.name)
                                .arg(r.file)
                                .arg(r.line)
                                .arg(r.column)
                                .arg(r.length)
                                .arg(r.definition ? QStringLiteral("def") : QStringLiteral("use"));
            }
        }
        return dump;
    }

    // A script with names of each kind spread over `routines` [Code] routines.
    static QByteArray LongScript(int routines, const QByteArray& prefix)
    {
        QByteArray text = "[Setup]\r\nAppName=Long\r\n[Types]\r\nName: full\r\n[Components]\r\n"
                          "Name: main; Types: full\r\n[Tasks]\r\nName: icons\r\n[Files]\r\n"
                          "Source: a.txt; DestDir: {app}; Components: main; Tasks: icons; Check: "
                          + prefix + "0\r\n[Code]\r\nvar Counter: Integer;\r\n";
        for (int i = 0; i < routines; ++i)
            text += "function " + prefix + QByteArray::number(i) + "(Value: Integer): Boolean;\r\nvar Local: Integer;\r\n"
                    "begin\r\n  Local := Value + Counter;\r\n  Result := Local > 0;\r\nend;\r\n";
        return text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        Write(QStringLiteral("s/sub/chain.iss"), "#include \"deeper\\leaf.iss\"\r\n");
        Write(QStringLiteral("s/sub/deeper/leaf.iss"), "#include \"onlysub.iss\"\r\n");
        Write(QStringLiteral("s/sub/onlysub.iss"), "#define Target 1\r\n");
        Write(QStringLiteral("comp/compiled.iss"), "#define Target 2\r\n");
        Write(QStringLiteral("s/angled.iss"), "#define Target 3\r\n");
        Write(QStringLiteral("s/Mixed/Case.iss"), "#define Target 4\r\n");
    }

    void includesFound_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("definedIn"); // relative to the test folder; empty: nowhere
        QTest::addColumn<bool>("allRead");
        QTest::newRow("an include's include beside the file that included it")
            << QByteArray("#include \"sub\\chain.iss\"\r\n") << "s/sub/onlysub.iss" << true;
        QTest::newRow("quoted, found in the compiler folder last")
            << QByteArray("#include \"compiled.iss\"\r\n") << "comp/compiled.iss" << true;
        QTest::newRow("compiler: prefix") << QByteArray("#include \"compiler:compiled.iss\"\r\n") << "comp/compiled.iss" << true;
        QTest::newRow("angle brackets look in the compiler folder")
            << QByteArray("#include <compiled.iss>\r\n") << "comp/compiled.iss" << true;
        QTest::newRow("angle brackets never look beside the script")
            << QByteArray("#include <angled.iss>\r\n") << "" << false;
        QTest::newRow("letter case that differs from the disk")
            << QByteArray("#include \"MIXED\\case.ISS\"\r\n") << "s/Mixed/Case.iss" << true;
        QTest::newRow("missing file") << QByteArray("#include \"none.iss\"\r\n") << "" << false;
        QTest::newRow("an expression is not evaluated")
            << QByteArray("#include AddBackslash(SourcePath) + \"angled.iss\"\r\n") << "" << false;
    }
    void includesFound()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, definedIn);
        QFETCH(bool, allRead);
        Write(QStringLiteral("s/main.iss"), script + "[Setup]\r\nAppName={#Target}\r\n");
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(FDir.filePath(QStringLiteral("s/main.iss")));
        const QString compiler = FDir.filePath(QStringLiteral("comp"));
        TSessionReferences references(session, [compiler] { return compiler; });
        const std::optional<TReference> definition = references.Index().Definition(TNameKind::Define, QStringLiteral("Target"));
        QCOMPARE(definition ? definition->file : QString(),
                 definedIn.isEmpty() ? QString() : QFileInfo(FDir.filePath(definedIn)).canonicalFilePath());
        QCOMPARE(references.AllIncludesRead(), allRead);
    }

    // Edits made while the script is read ahead (before the reading is taken in, which happens
    // only once the event loop runs) land on the index read from the older lines: the result
    // must be the index of the text as it is now.
    void readAheadFollowsEdits_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("askDuringReading");
        QTest::newRow("nothing typed") << 0 << 0 << QStringList() << false;
        QTest::newRow("a component added") << 5 << 0 << QStringList{QStringLiteral("Name: extra")} << false;
        QTest::newRow("a routine's header removed")
            << 12 << 1 << QStringList() << false;
        QTest::newRow("a comment opened over the rest of [Code]")
            << 13 << 0 << QStringList{QStringLiteral("{ left open")} << false;
        QTest::newRow("lines replaced in the middle")
            << 200 << 30 << QStringList{QStringLiteral("procedure Other;"), QStringLiteral("begin"), QStringLiteral("  Counter := 1;"), QStringLiteral("end;")} << false;
        QTest::newRow("asked before the reading ends") << 5 << 0 << QStringList{QStringLiteral("Name: extra")} << true;
    }
    void readAheadFollowsEdits()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, added);
        QFETCH(bool, askDuringReading);
        Write(QStringLiteral("long.iss"), LongScript(400, "IsWanted"));
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(FDir.filePath(QStringLiteral("long.iss")));
        TSessionReferences references(session, [] { return QString(); }, nullptr, 100);
        QSignalSpy readAhead(&references, &TSessionReferences::ReadAhead);
        QVERIFY(references.ReadingAhead());
        session.Document().Script().replaceLines(first, removed, added);
        session.Document().Script().replaceLines(3, 1, QStringList{QStringLiteral("Name: full; Description: all")});
        if (askDuringReading)
            QVERIFY(!Dump(references.Index()).isEmpty());
        QTRY_VERIFY(!references.ReadingAhead());
        QCOMPARE(readAhead.count(), askDuringReading ? 0 : 1);
        QCoreApplication::processEvents(); // a reading told to stop never lands later
        QCOMPARE(readAhead.count(), askDuringReading ? 0 : 1);

        TReferenceIndex fresh;
        fresh.SetLines(QString(), session.Document().Script().toStringList());
        QCOMPARE(Dump(references.Index()), Dump(fresh));
    }

    // An edit of many of a long script's lines (an entry dialog over all entries) is read again on
    // a thread of its own when the unused names are asked for; the includes already read stay,
    // and what is typed meanwhile follows. A few lines are read at once, as before.
    void manyChangedLinesReadInTheBackground_data()
    {
        QTest::addColumn<int>("changed");
        QTest::addColumn<bool>("inTheBackground");
        QTest::newRow("many lines") << 300 << true;
        QTest::newRow("a few lines") << 10 << false;
    }
    void manyChangedLinesReadInTheBackground()
    {
        QFETCH(int, changed);
        QFETCH(bool, inTheBackground);
        Write(QStringLiteral("edited/defs.iss"), "#define Target 1\r\n");
        Write(QStringLiteral("edited/long.iss"), "#include \"defs.iss\"\r\n" + LongScript(400, "IsWanted"));
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(FDir.filePath(QStringLiteral("edited/long.iss")));
        TSessionReferences references(session, [] { return QString(); }, nullptr, 100);
        QTRY_VERIFY(!references.ReadingAhead());
        QVERIFY(references.Index().Definition(TNameKind::Define, QStringLiteral("Target")));
        QSignalSpy readAhead(&references, &TSessionReferences::ReadAhead);

        TScriptLines& lines = session.Document().Script();
        for (int i = 0; i < changed; ++i) // each routine's statement, one line at a time
            lines.replaceLines(16 + 6 * i, 1, QStringList{QStringLiteral("  Local := IsWanted%1(Counter);").arg(i + 1)});
        QCOMPARE(references.ReadAheadIfMuchChanged(), inTheBackground);
        QCOMPARE(references.ReadingAhead(), inTheBackground);
        lines.replaceLines(8, 1, QStringList{QStringLiteral("Name: icons; Description: typed meanwhile")});
        lines.replaceLines(31, 0, QStringList{QStringLiteral("procedure Added;"), QStringLiteral("begin"), QStringLiteral("end;")});
        // The include is not read from the disk again: the index keeps it as it read it.
        Write(QStringLiteral("edited/defs.iss"), "#define Other 1\r\n");
        QTRY_VERIFY(!references.ReadingAhead());
        QCOMPARE(readAhead.count(), inTheBackground ? 1 : 0);
        QVERIFY(references.Index().Definition(TNameKind::Define, QStringLiteral("Target")));

        Write(QStringLiteral("edited/defs.iss"), "#define Target 1\r\n");
        TSessionReferences fresh(session, [] { return QString(); }, nullptr, 100);
        QCOMPARE(Dump(references.Index()), Dump(fresh.Index()));
    }

    // A script opened while the one before is still read ahead: the older reading never lands.
    void readAheadOfAnotherScript()
    {
        Write(QStringLiteral("first.iss"), LongScript(400, "FromFirst"));
        Write(QStringLiteral("second.iss"), LongScript(300, "FromSecond"));
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(FDir.filePath(QStringLiteral("first.iss")));
        TSessionReferences references(session, [] { return QString(); }, nullptr, 100);
        QVERIFY(references.ReadingAhead());
        session.Open(FDir.filePath(QStringLiteral("second.iss")));
        QTRY_VERIFY(!references.ReadingAhead());
        QVERIFY(references.Index().Definitions(TNameKind::Routine, QStringLiteral("FromFirst1")).isEmpty());
        QCOMPARE(references.Index().Uses(TNameKind::Routine, QStringLiteral("FromSecond0")).size(), 1);
        TReferenceIndex fresh;
        fresh.SetLines(QString(), session.Document().Script().toStringList());
        QCOMPARE(Dump(references.Index()), Dump(fresh));
    }

    // A short script is read when asked, as before: no thread for a few lines.
    void shortScriptIsNotReadAhead()
    {
        Write(QStringLiteral("short.iss"), LongScript(2, "Short"));
        TUnattendedQuestions questions;
        TScriptSession session(questions);
        session.Open(FDir.filePath(QStringLiteral("short.iss")));
        TSessionReferences references(session, [] { return QString(); });
        QVERIFY(!references.ReadingAhead());
        QCOMPARE(references.Index().Uses(TNameKind::Routine, QStringLiteral("Short0")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSessionReferences)
#include "test_session_references.moc"
