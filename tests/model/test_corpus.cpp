// Every real script of the corpus folder (CORVANE_CORPUS, default ../shared/corpus beside the
// repository) loads, refreshes all its section lists, and saves back byte for byte.
#include "model/InnoScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString corpusFolder()
{
    const QString env = qEnvironmentVariable("CORVANE_CORPUS");
    return env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(corpusFolder());
        QVERIFY2(dir.exists(), qPrintable(QStringLiteral("No corpus folder at %1").arg(dir.absolutePath())));
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& f : files) {
            if (f.suffix().compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0
                || f.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0)
                continue;
            QTest::newRow(qPrintable(f.fileName())) << f.absoluteFilePath();
        }
    }

    void roundTrip()
    {
        QFETCH(QString, path);
        const QByteArray original = readAll(path);
        TInnoScript script;
        script.LoadFromFile(path);
        for (TInnoSectionList* list : script.SectionLists())
            list->Refresh();

        QTemporaryDir temp;
        const QString copy = temp.filePath(QStringLiteral("saved.iss"));
        script.SaveToFile(copy);
        const QByteArray saved = readAll(copy);
        if (saved != original) {
            // The only allowed difference: a final line break where the original had none.
            const QByteArray brk = script.Format().lineBreak.toUtf8();
            QVERIFY2(!original.endsWith('\n') && !original.endsWith('\r') && saved == original + brk,
                     qPrintable(QStringLiteral("%1 was not written back byte for byte").arg(path)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "test_corpus.moc"
