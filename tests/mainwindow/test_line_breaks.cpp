// What the dialogs and drops write is the value whole and on one line: a dialog refuses a value
// holding a line break and stays open, a message's text keeps its line breaks as %n, a dropped
// file whose name holds one is left out with a word that names it, and a long value is not cut.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(TPageId)

namespace {

const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n"
                           "[Files]\r\nSource: a.txt; DestDir: {app}\r\n\r\n"
                           "[Registry]\r\nRoot: HKCU; Subkey: \"A\"; ValueType: string; ValueData: old\r\n\r\n"
                           "[CustomMessages]\r\nhello=Hi\r\n";

// Opens the dialog that trigger opens, puts text into the named field and presses OK; returns
// whether the dialog was still open afterwards.
bool OkWith(const std::function<void()>& trigger, const QString& field, const QString& text)
{
    bool stayedOpen = false;
    const bool seen = fixture::OnDialog<QDialog>(trigger, [&](QDialog& dialog) {
        if (auto* edit = dialog.findChild<QLineEdit*>(field))
            edit->setText(text);
        else if (auto* plain = dialog.findChild<QPlainTextEdit*>(field))
            plain->setPlainText(text);
        else
            QFAIL(qPrintable(QStringLiteral("no field %1").arg(field)));
        dialog.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        stayedOpen = dialog.isVisible();
    });
    return seen && stayedOpen;
}

// The page's Edit command, with the first row selected.
QAction* EditFirstRow(fixture::DialogWindow& w, TPageId page)
{
    w.Select({0});
    return page == TPageId::pageFiles      ? w.Actions().actEditFiles
        : page == TPageId::pageRegistry    ? w.Actions().actEditRegistryEntry
                                           : w.Actions().actCustomMessageEdit;
}

} // namespace

class TestLineBreaks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void dialogsRefuseLineBreaks_data();
    void dialogsRefuseLineBreaks();
    void messageTextKeepsItsLineBreaksAsPercentN();
    void droppedFileWithLineBreakIsLeftOut();
    void longValuesAreNotCut_data();
    void longValuesAreNotCut();
};

void TestLineBreaks::dialogsRefuseLineBreaks_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("file destination, LF") << TPageId::pageFiles << "edtDestDir" << "{app}\nsub";
    QTest::newRow("registry data, CR LF and a section header")
        << TPageId::pageRegistry << "edtValueData" << "one\r\n[Code]\r\nprocedure X;";
    QTest::newRow("custom message ID, lone CR") << TPageId::pageCustomMessages << "edtMessageID" << "hel\rlo";
}

void TestLineBreaks::dialogsRefuseLineBreaks()
{
    QFETCH(TPageId, page);
    QFETCH(QString, field);
    QFETCH(QString, value);
    fixture::DialogWindow w(kScript, page);
    TScriptedMessageBoxes boxes;
    const QString before = w.window->SelectedScript()->Text();
    QAction* edit = EditFirstRow(w, page);
    QVERIFY(OkWith([&] { edit->trigger(); }, field, value));
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.first().contains(QLatin1String("line break")), qPrintable(boxes.shown.first()));
    QCOMPARE(w.window->SelectedScript()->Text(), before);
}

void TestLineBreaks::messageTextKeepsItsLineBreaksAsPercentN()
{
    fixture::DialogWindow w(kScript, TPageId::pageCustomMessages);
    TScriptedMessageBoxes boxes;
    w.Select({0});
    QVERIFY(!OkWith([&] { w.Actions().actCustomMessageEdit->trigger(); }, QStringLiteral("edtCustomMessage"),
                    QStringLiteral("Hi\r\nthere\nyou")));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(w.LineOf(QStringLiteral("hello=")), QStringLiteral("hello=Hi%nthere%nyou"));
}

void TestLineBreaks::droppedFileWithLineBreakIsLeftOut()
{
    fixture::DialogWindow w(kScript, TPageId::pageFiles);
    TScriptedMessageBoxes boxes;
    const QString good = w.dir.filePath(QStringLiteral("good.txt"));
    const QString bad = w.dir.filePath(QStringLiteral("two\nlines.txt"));
    for (const QString& path : {good, bad}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(bad), QUrl::fromLocalFile(good)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &drop);
    QCoreApplication::processEvents();

    QStringList files;
    w.window->SelectedScript()->SectionStrings(QStringLiteral("[Files]"), files);
    files.removeAll(QString());
    // A file beside the script is written relative to it.
    QCOMPARE(files, (QStringList{"Source: a.txt; DestDir: {app}", "Source: good.txt; DestDir: {app}; "}));
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.first().contains(QStringLiteral("two\u21B5lines.txt")), qPrintable(boxes.shown.first()));
}

void TestLineBreaks::longValuesAreNotCut_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("prefix"); // of the line that holds the value
    QTest::newRow("registry data") << TPageId::pageRegistry << "edtValueData" << "Root: HKCU";
    QTest::newRow("custom message ID") << TPageId::pageCustomMessages << "edtMessageID" << "";
}

// Qt's line edits stop at 32767 characters; a longer value pasted into a field is written whole.
void TestLineBreaks::longValuesAreNotCut()
{
    QFETCH(TPageId, page);
    QFETCH(QString, field);
    QFETCH(QString, prefix);
    fixture::DialogWindow w(kScript, page);
    TScriptedMessageBoxes boxes;
    const QString value(40000, QLatin1Char('v'));
    QAction* edit = EditFirstRow(w, page);
    QVERIFY(!OkWith([&] { edit->trigger(); }, field, value));
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('\n'))));
    const QString line = prefix.isEmpty() ? w.LineOf(value) : w.LineOf(prefix);
    QVERIFY(line.contains(value));
    QVERIFY(!line.contains(value + QLatin1Char('v')));
}

QTEST_MAIN(TestLineBreaks)
#include "test_line_breaks.moc"
