// Renaming a name everywhere: what it rewrites in a small script, what it refuses and why, and on
// the corpus of real scripts that renaming each defined name and back leaves every byte.
#include "model/InnoScript.h"
#include "tests/Corpus.h"
#include "references/ReferenceRename.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A document with the index following it, as the window keeps them.
struct TIndexedDocument {
    TInnoScript document;
    TReferenceIndex index;
    // The file name under which the index keeps this document.
    QString file = QStringLiteral("setup.iss");

    TIndexedDocument()
    {
        // Connected once at construction, so every later change to the document, from SetText, a
        // load or a rename, reaches the index before it is read.
        QObject::connect(&document, &TInnoScript::OnContentsChange, [this](int first, int removed, int added) {
            index.LinesChanged(file, first, removed, added);
        });
    }
    void Read()
    {
        // Reads the lines through the document's current script.
        index.Update(file, [this](int i) { return document.Script().at(i); });
    }
    void SetText(const QString& text)
    {
        document.SetText(text);
        // SetText's changes have already reached the index; Reset then sizes it to the new line
        // count, and Read indexes every line.
        index.Reset(file, document.Script().count());
        Read();
    }
    // Plans and writes the rename; the problem when refused.
    QString Rename(TNameKind kind, const QString& from, const QString& to)
    {
        // PlanRename checks the new name and collects every place; a refusal returns before the
        // document is touched, so a refused rename changes nothing.
        const TRenamePlan plan = PlanRename(index, kind, from, to);
        if (!plan.problem.isEmpty())
            return plan.problem;
        // RenamedLines builds the new text of the lines that hold the places in this file, reading
        // their current text; WriteRenamedLines applies it as a single edit batch, which
        // renameIsOneEdit checks.
        WriteRenamedLines(document, RenamedLines(plan.places, file, to, [this](int i) { return document.Script().at(i); }));
        // Reading afterwards lets the index hold the new name, which a later rename back looks up.
        Read();
        return {};
    }
};

// Parent and child components in mixed case on a continued entry, a Check routine, a message used
// through {cm:} and CustomMessage, a global variable, a local, and the event procedure
// InitializeWizard.
const QString kScript = QStringLiteral(
    "[Components]\n"
    "Name: main; Description: Main\n"
    "Name: main\\help; Description: Help\n"
    "[Languages]\n"
    "Name: en; MessagesFile: compiler:Default.isl\n"
    "[CustomMessages]\n"
    "en.Hello=Hello\n"
    "[Files]\n"
    "Source: a.txt; DestDir: {app}; Components: main and Main\\Help; \\\n"
    "  Check: IsOk; Flags: ignoreversion\n"
    "[Icons]\n"
    "Name: {group}\\{cm:Hello}; Filename: {app}\\a.exe\n"
    "[Code]\n"
    "var Counter: Integer;\n"
    "function IsOk: Boolean;\n"
    "begin\n"
    "  Counter := Counter + 1; Result := Counter > 0;\n"
    "end;\n"
    "procedure InitializeWizard;\n"
    "var Local: Integer;\n"
    "begin\n"
    "  Local := 0; if IsOk then Log(CustomMessage('Hello'));\n"
    "end;\n");

} // namespace

class TestReferenceRename : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row renames one name in the script: the lines that must read so afterwards (by
    // 1-based number), or the words of the refusal.
    void rename_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("lines"); // "N:text"
        // A word the refusal must contain; empty when the rename must succeed.
        QTest::addColumn<QString>("refusal");

        // main\help becomes core\help and Main\Help becomes core\Help: the parent part takes the
        // new spelling and the child's own part keeps its case.
        QTest::newRow("component, its child and a continued entry")
            << "component" << "main" << "core"
            << QStringList{"2:Name: core; Description: Main", "3:Name: core\\help; Description: Help",
                           "9:Source: a.txt; DestDir: {app}; Components: core and core\\Help; \\"}
            << "";
        // The old name is given as isok; every place, whatever its case, becomes IsReady.
        QTest::newRow("routine from Check and [Code]")
            << "routine" << "isok" << "IsReady"
            << QStringList{"10:  Check: IsReady; Flags: ignoreversion", "15:function IsReady: Boolean;",
                           "22:  Local := 0; if IsReady then Log(CustomMessage('Hello'));"}
            << "";
        QTest::newRow("variable") << "variable" << "Counter" << "Count"
                                  << QStringList{"14:var Count: Integer;",
                                                 "17:  Count := Count + 1; Result := Count > 0;"}
                                  << "";
        QTest::newRow("custom message") << "message" << "Hello" << "Greeting"
                                        << QStringList{"7:en.Greeting=Hello", "12:Name: {group}\\{cm:Greeting}; Filename: {app}\\a.exe",
                                                       "22:  Local := 0; if IsOk then Log(CustomMessage('Greeting'));"}
                                        << "";
        QTest::newRow("language and its prefixes") << "language" << "en" << "english"
                                                   << QStringList{"5:Name: english; MessagesFile: compiler:Default.isl",
                                                                  "7:english.Hello=Hello"}
                                                   << "";
        // isok is already a routine, so a variable cannot take it.
        QTest::newRow("refused: a name already defined") << "variable" << "Counter" << "isok" << QStringList{}
                                                         << "already defined";
        QTest::newRow("refused: a reserved word") << "routine" << "IsOk" << "begin" << QStringList{} << "reserved word";
        QTest::newRow("refused: not an identifier") << "routine" << "IsOk" << "Is Ok" << QStringList{} << "not a name";
        QTest::newRow("refused: a component name with a blank")
            << "component" << "main" << "my main" << QStringList{} << "cannot be used";
        QTest::newRow("refused: an event function") << "routine" << "InitializeWizard" << "Start" << QStringList{}
                                                    << "event function";
        QTest::newRow("refused: not defined") << "routine" << "Missing" << "Found" << QStringList{} << "not defined";
        // Local exists only inside InitializeWizard and is not indexed, so it reads as not
        // defined.
        QTest::newRow("refused: a local") << "variable" << "Local" << "Other" << QStringList{} << "not defined";
    }

    void rename()
    {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, lines);
        QFETCH(QString, refusal);
        // Listed in TNameKind order, so indexOf gives the kind's value.
        static const QStringList kinds{"component", "task", "type", "language", "message",
                                       "routine", "variable", "constant", "define", "include"};
        TIndexedDocument indexed;
        indexed.SetText(kScript);
        const QString before = indexed.document.Text();
        const QString problem = indexed.Rename(TNameKind(kinds.indexOf(kind)), from, to);
        // A refusal must give its reason and leave the text as it was loaded.
        if (!refusal.isEmpty()) {
            QVERIFY2(problem.contains(refusal), qPrintable(problem));
            QCOMPARE(indexed.document.Text(), before);
            return;
        }
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QStringList expected = TScriptLines::splitText(kScript);
        for (const QString& line : lines) {
            // "2:Name: core; Description: Main" gives 2, and the section from the first field to
            // the end gives the text with its own colons kept.
            const int number = line.section(QLatin1Char(':'), 0, 0).toInt();
            expected[number - 1] = line.section(QLatin1Char(':'), 1);
        }
        // Every line not listed must stay as it is in kScript.
        QCOMPARE(indexed.document.Script().toStringList(), expected);
    }

    // The rename is one step of the document: one batch, which an editor undoes at once.
    void renameIsOneEdit()
    {
        TIndexedDocument indexed;
        indexed.SetText(kScript);
        int batches = 0;
        // Counts the edit batches the document opens during the rename.
        connect(&indexed.document, &TInnoScript::OnEditBegin, this, [&batches] { ++batches; });
        QVERIFY(indexed.Rename(TNameKind::Variable, QStringLiteral("Counter"), QStringLiteral("Count")).isEmpty());
        QCOMPARE(batches, 1);
    }

    // An entry whose line changed reads its new text: the [Components] list shows the new name.
    void entriesReadTheirNewText()
    {
        TIndexedDocument indexed;
        indexed.SetText(kScript);
        // Refresh parses the entries before the rename: main and main\help give a count of 2.
        indexed.document.Components().Refresh();
        QCOMPARE(indexed.document.Components().Count(), 2);
        QVERIFY(indexed.Rename(TNameKind::Component, QStringLiteral("main"), QStringLiteral("core")).isEmpty());
        QVERIFY(indexed.document.Components().Items(0)->AsText().startsWith(QLatin1String("Name: core;")));
    }

    // Every name a corpus script defines, renamed and renamed back, leaves every byte of the file
    // as it was, when the script writes the name in one letter case (a rename writes one).
    void corpusRoundTrip()
    {
        const QDir dir(CorpusFolder());
        int renamed = 0;
        // Both .iss and .iss.in files are loaded.
        for (const QString& name : dir.entryList({"*.iss", "*.iss.in"}, QDir::Files, QDir::Name)) {
            TIndexedDocument indexed;
            indexed.document.LoadFromFile(dir.filePath(name));
            indexed.index.Reset(indexed.file, indexed.document.Script().count());
            indexed.Read();
            const QString original = indexed.document.Text();
            // The loop stops before Include, so includes are never renamed.
            for (int k = 0; k < int(TNameKind::Include); ++k) {
                const TNameKind kind = TNameKind(k);
                for (const QString& lower : indexed.index.Names(kind)) {
                    const QList<TReference> definitions = indexed.index.Definitions(kind, lower);
                    // Child components are skipped, since renaming their parent already renames
                    // them.
                    if (definitions.isEmpty() || lower.contains(QLatin1Char('\\')))
                        continue;
                    // The first definition's spelling is the one the rename back writes.
                    const QString from = definitions.first().name;
                    // A name the rules refuse (the compiler may still take it) cannot be written back.
                    if (!PlanRename(indexed.index, kind, from, from).problem.isEmpty())
                        continue;
                    QSet<QString> spellings;
                    for (const TReference& r : definitions + indexed.index.Uses(kind, lower))
                        spellings.insert(r.name.section(QLatin1Char('\\'), 0, 0));
                    const QString problem = indexed.Rename(kind, from, QStringLiteral("CorvaneRenamed"));
                    // A refusal to take the temporary name skips that name.
                    if (!problem.isEmpty())
                        continue;
                    QVERIFY2(indexed.document.Text() != original, qPrintable(name + QLatin1Char(' ') + from));
                    QVERIFY2(indexed.Rename(kind, QStringLiteral("CorvaneRenamed"), from).isEmpty(),
                             qPrintable(name + QLatin1Char(' ') + from));
                    // With more than one spelling the rename back writes only one, so SetText
                    // restores the original text and rebuilds the index.
                    if (spellings.size() == 1)
                        QVERIFY2(indexed.document.Text() == original, qPrintable(name + QLatin1Char(' ') + from));
                    else
                        indexed.SetText(original);
                    ++renamed;
                }
            }
            QTemporaryDir folder;
            // The saved file must equal the source file byte for byte, so loading, all the renames
            // and saving together change nothing.
            indexed.document.SaveToFile(folder.filePath(name));
            QFile saved(folder.filePath(name));
            QFile read(dir.filePath(name));
            QVERIFY(saved.open(QIODevice::ReadOnly) && read.open(QIODevice::ReadOnly));
            QVERIFY2(saved.readAll() == read.readAll(), qPrintable(name));
        }
        // Guards against a pass where hardly any names were renamed.
        QVERIFY2(renamed > 500, qPrintable(QString::number(renamed)));
    }
};

QTEST_GUILESS_MAIN(TestReferenceRename)
#include "test_reference_rename.moc"
