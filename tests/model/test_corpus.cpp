// Every real script of the corpus folder (CORVANE_CORPUS, default ../shared/corpus beside the
// repository) is left as it was by everything that is not an edit: loading, re-reading every
// list, visiting the [Code] page, setting every entry's parameters to the values they have. One
// changed parameter changes exactly the lines of its entry.
#include "model/CodeSectionView.h"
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

QByteArray saved(TInnoScript& script)
{
    QTemporaryDir temp;
    const QString copy = temp.filePath(QStringLiteral("saved.iss"));
    script.SaveToFile(copy);
    return readAll(copy);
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

    // Load, re-read every list, show and leave the [Code] page, set every parameter of every
    // entry to its own value: the file is written back byte for byte.
    void roundTrip()
    {
        QFETCH(QString, path);
        const QByteArray original = readAll(path);
        TInnoScript script;
        script.LoadFromFile(path);
        QVERIFY2(script.LoadProblem().isEmpty(), qPrintable(script.LoadProblem()));
        for (TInnoSectionList* list : script.SectionLists())
            list->Refresh();
        const quint64 revision = script.TextRevision();

        // The [Code] page's lines written back as they are shown change nothing.
        TCodeSectionView code;
        code.Load(script);
        code.Write(script, 0, code.Count(), code.Lines());

        for (TInnoSectionList* list : script.SectionLists())
            for (TInnoSectionListItem* entry : *list)
                for (int i = 0; i < entry->ParameterCount(); ++i) {
                    const QString name = entry->ParameterNameAt(i);
                    entry->SetParameter(name, entry->GetParameter(name));
                }
        QCOMPARE(script.TextRevision(), revision);
        QVERIFY2(saved(script) == original, qPrintable(QStringLiteral("%1 was not written back byte for byte").arg(path)));
    }

    // One changed parameter of the first entry of each list: exactly the lines of that entry
    // differ, and the rest keeps its text and its breaks.
    void oneEditChangesOneEntry_data() { roundTrip_data(); }
    void oneEditChangesOneEntry()
    {
        QFETCH(QString, path);
        TInnoScript original;
        original.LoadFromFile(path);
        const int listCount = int(original.SectionLists().size());
        for (int l = 0; l < listCount; ++l) {
            TInnoScript script;
            script.LoadFromFile(path);
            TInnoSectionList* list = script.SectionLists()[l];
            list->Refresh();
            if (list->IsEmpty())
                continue;
            TInnoSectionListItem* entry = list->Items(0);
            const int first = script.LineFromScriptObj(entry);
            QVERIFY(first >= 0);
            const int run = script.Script().runLength(first);
            if (auto* message = dynamic_cast<TInnoScriptMessage*>(entry)) {
                message->SetMessageText(message->MessageText() + QStringLiteral("x"));
                script.UpdateItem(message);
            } else {
                const QString name = entry->ParameterNameAt(0);
                entry->SetParameter(name, entry->GetParameter(name) + QStringLiteral("x"));
            }

            TInnoScript reread;
            QTemporaryDir temp;
            const QString copy = temp.filePath(QStringLiteral("edited.iss"));
            script.SaveToFile(copy);
            reread.LoadFromFile(copy);
            QCOMPARE(reread.Format().encoding, original.Format().encoding);
            const TScriptLines& before = original.Script();
            const TScriptLines& after = reread.Script();
            QCOMPARE(after.count(), before.count() - run + 1);
            for (int i = 0; i < after.count(); ++i) {
                if (i == first) {
                    QCOMPARE(after.at(i), entry->AsText());
                    QCOMPARE(after.lineBreakAt(i), before.lineBreakAt(first + run - 1));
                    continue;
                }
                const int j = i < first ? i : i + run - 1;
                QCOMPARE(after.at(i), before.at(j));
                QCOMPARE(after.lineBreakAt(i), before.lineBreakAt(j));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "test_corpus.moc"
