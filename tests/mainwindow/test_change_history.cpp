// The change margin: lines changed since the file was opened are marked, unsaved ones apart from
// saved ones; a save turns the one into the other, an undo back to the save point takes the
// unsaved ones away; the [Code] editor shows the script's marks on its lines; the preference
// turns it off.
#include "WindowFixture.h"

#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "widgets/ChangeHistory.h"
#include "widgets/EditorBookmarks.h"
#include "widgets/Scintilla.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Sci = QsciScintillaBase;

const QByteArray kScript = "[Setup]\r\n"        // 0
                           "AppName=Demo\r\n"   // 1
                           "AppVersion=1\r\n"   // 2
                           "\r\n"               // 3
                           "[Code]\r\n"         // 4
                           "procedure A;\r\n"   // 5
                           "begin\r\n"          // 6
                           "end;\r\n";          // 7

// The lines marked unsaved, and those marked saved, as "u:1,2 s:3".
QString Marks(QsciScintilla* editor)
{
    TChangeHistory* history = TChangeHistory::Of(editor);
    QStringList unsaved;
    QStringList saved;
    for (int line = 0; line < editor->lines(); ++line) {
        if (history->IsUnsaved(line))
            unsaved.append(QString::number(line));
        if (history->IsSaved(line))
            saved.append(QString::number(line));
    }
    return QStringLiteral("u:%1 s:%2").arg(unsaved.join(QLatin1Char(',')), saved.join(QLatin1Char(',')));
}

void Press(QsciScintilla* editor, int line, int column, const QList<int>& keys)
{
    editor->setFocus();
    editor->setCursorPosition(line, column);
    for (int key : keys) {
        if (key < 0x100)
            QTest::keyClicks(editor, QString(QChar(key)));
        else
            QTest::keyClick(editor, Qt::Key(key));
    }
    QCoreApplication::processEvents();
}

} // namespace

class TestChangeHistory : public QObject {
    Q_OBJECT
private:
    QTemporaryDir FDir;

    std::unique_ptr<TfrmMain> open()
    {
        const QString path = FDir.filePath(QStringLiteral("script.iss"));
        if (!fixture::WriteFile(path, kScript))
            return nullptr;
        return fixture::StartWindow({path});
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    // Which lines an edit marks: only those whose text it changed.
    void editsMarkTheirLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("marks");
        QTest::newRow("a character") << 1 << 3 << QList<int>{'x'} << "u:1 s:";
        QTest::newRow("Enter at a line's end: the new line") << 1 << 12 << QList<int>{Qt::Key_Return} << "u:2 s:";
        QTest::newRow("Enter at a line's start: the new line") << 2 << 0 << QList<int>{Qt::Key_Return} << "u:2 s:";
        QTest::newRow("a line split in two") << 1 << 3 << QList<int>{Qt::Key_Return} << "u:1,2 s:";
        QTest::newRow("two lines joined") << 1 << 12 << QList<int>{Qt::Key_Delete} << "u:1 s:";
        QTest::newRow("typed, then Enter, then typed") << 2 << 12 << QList<int>{'2', Qt::Key_Return, 'y'} << "u:2,3 s:";
    }
    void editsMarkTheirLines()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QList<int>, keys);
        QFETCH(QString, marks);
        auto window = open();
        QCOMPARE(Marks(window->SynEditInno), QStringLiteral("u: s:")); // a loaded text is unchanged
        Press(window->SynEditInno, line, column, keys);
        QCOMPARE(Marks(window->SynEditInno), marks);
    }

    // Saved, unsaved, and back to the save point.
    void saveAndUndo()
    {
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        Press(editor, 1, 3, {'x'});
        window->Actions()->actSave->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(Marks(editor), QStringLiteral("u: s:1"));
        Press(editor, 2, 3, {'y'});
        Press(editor, 1, 3, {'z'});
        qWarning() << "DBG again" << Marks(editor) << editor->SendScintilla(Sci::SCI_MARKERGET, 1UL) << editor->SendScintilla(Sci::SCI_MARKERGET, 2UL);
        QCOMPARE(Marks(editor), QStringLiteral("u:1,2 s:1"));
        editor->undo(); // typing is one step per line here
        editor->undo();
        QTest::qWait(10);
        QVERIFY(!editor->isModified());
        QCOMPARE(Marks(editor), QStringLiteral("u: s:1"));
        // Never saved: an undo back to the loaded text leaves nothing marked.
        auto fresh = open();
        Press(fresh->SynEditInno, 2, 3, {'y'});
        fresh->SynEditInno->undo();
        QTest::qWait(10);
        QCOMPARE(Marks(fresh->SynEditInno), QStringLiteral("u: s:"));
    }

    // An edit that writes several lines anew, as an entry dialog over many entries does, made
    // again and again with saves between: each line keeps one mark of each kind, not one more
    // with every edit (so that removing a mark once removes it, and a line's marks cost the same
    // to read after thousands of such edits).
    void rewrittenLinesKeepOneMarkEach_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("bookmark"); // on a rewritten line: it stays on the lines
        QTest::newRow("once") << 1 << false;
        QTest::newRow("twice") << 2 << false;
        QTest::newRow("five times") << 5 << false;
        QTest::newRow("five times, a bookmark among the lines") << 5 << true;
    }
    void rewrittenLinesKeepOneMarkEach()
    {
        QFETCH(int, times);
        QFETCH(bool, bookmark);
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        if (bookmark)
            editorbookmarks::Toggle(editor, 2);
        const auto rewrite = [editor](const QByteArray& lines) {
            editor->SendScintilla(Sci::SCI_SETTARGETSTART, editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, 1UL));
            editor->SendScintilla(Sci::SCI_SETTARGETEND, editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, 2UL));
            editor->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(lines.size()), lines.constData());
        };
        const auto save = [&window] {
            window->Actions()->actSave->trigger();
            QCoreApplication::processEvents();
        };
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < times; ++i)
                rewrite("AppName=Demo" + QByteArray::number(round * 10 + i) + "\r\nAppVersion=" + QByteArray::number(i));
            QCOMPARE(Marks(editor).left(6), QStringLiteral("u:1,2 "));
            save();
            QCOMPARE(Marks(editor), QStringLiteral("u: s:1,2"));
        }
        for (int line = 0; line < editor->lines(); ++line)
            editor->SendScintilla(Sci::SCI_MARKERDELETE, static_cast<unsigned long>(line), long(TChangeHistory::kSavedMarker));
        QCOMPARE(Marks(editor), QStringLiteral("u: s:"));
        QCOMPARE(editorbookmarks::Lines(editor), bookmark ? QList<int>{2} : QList<int>{});
    }

    // The [Code] editor shows the script editor's marks on its own lines, and marks its own edits.
    void codeEditorShowsTheScriptLines()
    {
        auto window = open();
        Press(window->SynEditInno, 6, 0, {'x'}); // "begin", [Code] line 1
        window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageCode));
        QCoreApplication::processEvents();
        QCOMPARE(Marks(window->SynEditPascal), QStringLiteral("u:1 s:"));
        Press(window->SynEditPascal, 2, 0, {'y'});
        QCOMPARE(Marks(window->SynEditPascal), QStringLiteral("u:1,2 s:"));
        QCOMPARE(Marks(window->SynEditInno), QStringLiteral("u:6,7 s:"));
    }

    // Turned off in the preferences: no marks and no margin.
    void preferenceTurnsItOff()
    {
        QVERIFY(fixture::WriteFile(fixture::DataFolder() + QStringLiteral("settings.ini"), "[view]\r\nchange_history=0\r\n"));
        auto window = open();
        QsciScintilla* editor = window->SynEditInno;
        Press(editor, 1, 3, {'x'});
        QCOMPARE(Marks(editor), QStringLiteral("u: s:"));
        QCOMPARE(editor->marginWidth(TChangeHistory::kMargin), 0);
    }
};

QTEST_MAIN(TestChangeHistory)
#include "test_change_history.moc"
