// The reference index of a script session reads the include files the script names, found where
// the preprocessor finds them, and includes of includes beside the files that led to them.
#include "model/ScriptSession.h"
#include "model/SessionQuestions.h"
#include "references/SessionReferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
};

QTEST_GUILESS_MAIN(TestSessionReferences)
#include "test_session_references.moc"
