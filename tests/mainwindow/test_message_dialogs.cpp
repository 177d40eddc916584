// The [Messages] and [CustomMessages] dialogs opened through the window's commands: the standard
// names and texts read from the compiler folder's "Default.isl", line breaks as "%n", the language
// prefix, edits that keep what the user did not change, and the input checks.
#include "EntryDialogFixture.h"
#include "ScriptedMessageBoxes.h"

#include "editors/MessageDetails.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTest>

namespace {

using fixture::DialogWindow;
using fixture::OnDialog;

const QByteArray kDefaultIsl = "[LangOptions]\r\nLanguageName=English\r\n\r\n"
                               "[Messages]\r\n"
                               "WelcomeLabel1=Welcome to the [name] Setup Wizard\r\n"
                               "ButtonNext=&Next >\r\n"
                               "WelcomeLabel2=This will install [name/ver].%n%nClose other programs.\r\n"
                               "buttonCancel=Cancel\r\n";

const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n"
                           "[Languages]\r\n"
                           "Name: en; MessagesFile: compiler:Default.isl\r\n"
                           "Name: de; MessagesFile: compiler:Languages\\German.isl\r\n\r\n"
                           "[Messages]\r\n"
                           "WelcomeLabel1=Hello%nthere\r\n"
                           "de.ButtonNext= Weiter\r\n"
                           "NewerMessage=kept\r\n"
                           "fr.ButtonNext=Suivant\r\n"
                           "welcomelabel2=Lower case\r\n\r\n"
                           "[CustomMessages]\r\n"
                           "en.Greeting=Hi\r\n";

enum { Welcome, NextDe, Newer, NextFr, LowerCase };

// A window whose compiler folder holds the sample "Default.isl".
struct Window : DialogWindow {
    explicit Window(TPageId page)
        : DialogWindow(kScript, page)
    {
    }
    static QTemporaryDir& Compiler()
    {
        static QTemporaryDir dir;
        return dir;
    }
    static void WriteCompiler()
    {
        fixture::WriteFile(Compiler().filePath(QStringLiteral("Default.isl")), kDefaultIsl);
        fixture::WriteSettings(QStringLiteral("compiler_dir=%1\r\n").arg(Compiler().path()));
    }
    QAction* Edit() const { return window->Actions()->actMessageEdit; }
};

template <typename Dialog>
bool Open(QAction* command, const std::function<void(Dialog&)>& act)
{
    return OnDialog<Dialog>([command] { command->trigger(); }, act);
}

QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class TestMessageDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        fixture::ClearDataFolder();
        Window::WriteCompiler();
    }

    void standardMessageShown();
    void untouchedKeepsBytes_data();
    void untouchedKeepsBytes();
    void standardMessageEdited();
    void newStandardMessage();
    void unknownNameIsRefused();
    void customMessages();
    void keyboard();
    void screenshots();
};

void TestMessageDialogs::standardMessageShown()
{
    Window w(TPageId::pageMessages);
    w.Select({Welcome});
    QVERIFY(Open<TfrmMessageDetails>(w.Edit(), [](TfrmMessageDetails& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Message"));
        QCOMPARE(d.lblMainTitle->text(), QStringLiteral("Inno Setup Message"));
        // The names sorted without regard to case; the standard text beside the message's own.
        QCOMPARE(ComboItems(d.cbMessageID),
                 (QStringList{"buttonCancel", "ButtonNext", "WelcomeLabel1", "WelcomeLabel2"}));
        QCOMPARE(d.cbMessageID->currentText(), QStringLiteral("WelcomeLabel1"));
        QCOMPARE(d.edtDefaultMessage->toPlainText(), QStringLiteral("Welcome to the [name] Setup Wizard"));
        QCOMPARE(d.edtCustomMessage->toPlainText(), QStringLiteral("Hello\nthere"));
        QCOMPARE(ComboItems(d.cbLanguages), (QStringList{"", "en", "de"}));
        QCOMPARE(d.cbLanguages->currentIndex(), 0);
        // Another name shows its standard text, line breaks and all.
        d.cbMessageID->setCurrentIndex(3);
        Q_EMIT d.cbMessageID->activated(3);
        QCOMPARE(d.edtDefaultMessage->toPlainText(), QStringLiteral("This will install [name/ver].\n\nClose other programs."));
    }));
}

// OK without a change leaves each line as it was: a leading space, a language the script does
// not list, a standard name written in another case.
void TestMessageDialogs::untouchedKeepsBytes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("text with a line break") << int(Welcome) << "" << "WelcomeLabel1";
    QTest::newRow("leading space") << int(NextDe) << "de" << "ButtonNext";
    QTest::newRow("unlisted language") << int(NextFr) << "fr" << "ButtonNext";
    QTest::newRow("name in another case") << int(LowerCase) << "" << "WelcomeLabel2";
}

void TestMessageDialogs::untouchedKeepsBytes()
{
    QFETCH(int, row);
    QFETCH(QString, language);
    QFETCH(QString, name);
    Window w(TPageId::pageMessages);
    const QString before = w.window->SelectedScript()->Text();
    const bool changed = w.window->SelectedScript()->Changed();
    w.Select({row});
    QVERIFY(Open<TfrmMessageDetails>(w.Edit(), [&](TfrmMessageDetails& d) {
        QCOMPARE(d.cbLanguages->currentText(), language);
        QCOMPARE(d.cbMessageID->currentText(), name);
        d.Button2->click();
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(w.window->SelectedScript()->Text(), before);
    QCOMPARE(w.window->SelectedScript()->Changed(), changed);
}

void TestMessageDialogs::standardMessageEdited()
{
    Window w(TPageId::pageMessages);
    w.Select({NextDe});
    QVERIFY(Open<TfrmMessageDetails>(w.Edit(), [](TfrmMessageDetails& d) {
        d.edtCustomMessage->setPlainText(QStringLiteral("\n\n  &Weiter\n>>\n\n"));
        d.cbLanguages->setCurrentIndex(0);
        d.Button2->click();
    }));
    // Trimmed, line breaks as %n, no language prefix; in the line's place.
    QCOMPARE(w.Lines().value(w.Lines().indexOf(QStringLiteral("[Messages]")) + 2), QStringLiteral("ButtonNext=&Weiter%n>>"));
}

void TestMessageDialogs::newStandardMessage()
{
    Window w(TPageId::pageMessages);
    QVERIFY(Open<TfrmMessageDetails>(w.window->Actions()->actMessageNew, [](TfrmMessageDetails& d) {
        QCOMPARE(d.cbMessageID->currentIndex(), -1);
        QCOMPARE(d.edtCustomMessage->toPlainText(), QString());
        d.cbMessageID->setCurrentIndex(0);
        d.edtCustomMessage->setPlainText(QStringLiteral("Abbrechen"));
        d.cbLanguages->setCurrentIndex(2);
        d.Button2->click();
    }));
    QCOMPARE(w.LineAfter(QStringLiteral("welcomelabel2=Lower case")), QStringLiteral("de.buttonCancel=Abbrechen"));
}

void TestMessageDialogs::unknownNameIsRefused()
{
    Window w(TPageId::pageMessages);
    TScriptedMessageBoxes boxes;
    const QString before = w.window->SelectedScript()->Text();
    w.Select({Newer});
    QVERIFY(Open<TfrmMessageDetails>(w.Edit(), [](TfrmMessageDetails& d) {
        QCOMPARE(d.cbMessageID->currentIndex(), -1);
        QCOMPARE(d.edtCustomMessage->toPlainText(), QStringLiteral("kept"));
        d.Button2->click();
        QVERIFY(d.isVisible());
    }));
    QCOMPARE(boxes.shown, QStringList{QStringLiteral("Please select a \"Message ID\"")});
    QCOMPARE(w.window->SelectedScript()->Text(), before);
}

void TestMessageDialogs::customMessages()
{
    Window w(TPageId::pageCustomMessages);
    TScriptedMessageBoxes boxes;
    QVERIFY(Open<TfrmCustomMessageDetails>(w.window->Actions()->actCustomMessageNew, [&](TfrmCustomMessageDetails& d) {
        d.Button2->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("Please enter a \"Message ID\"")});
        // A name the compiler refuses (a "." would read as a language prefix).
        d.edtMessageID->setText(QStringLiteral("Fare.well"));
        d.Button2->click();
        QVERIFY(d.isVisible());
        QVERIFY2(boxes.shown.last().contains(QStringLiteral("\"Fare.well\" cannot be used")), qPrintable(boxes.shown.last()));
        d.edtMessageID->setText(QStringLiteral("Farewell"));
        d.Button2->click();
        QCOMPARE(boxes.shown.last(), QStringLiteral("Please enter a \"Mesage\" value"));
        d.edtCustomMessage->setPlainText(QStringLiteral("Bye\nnow\n"));
        d.Button2->click();
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(w.Lines().value(w.Lines().indexOf(QStringLiteral("en.Greeting=Hi")) + 1), QStringLiteral("Farewell=Bye%nnow"));
    w.Select({0});
    QVERIFY(Open<TfrmCustomMessageDetails>(w.window->Actions()->actCustomMessageEdit, [](TfrmCustomMessageDetails& d) {
        QCOMPARE(d.edtMessageID->text(), QStringLiteral("Greeting"));
        QCOMPARE(d.cbLanguages->currentText(), QStringLiteral("en"));
        d.cbLanguages->setCurrentIndex(0);
        d.Button2->click();
    }));
    QCOMPARE(w.Lines().value(w.Lines().indexOf(QStringLiteral("[CustomMessages]")) + 1), QStringLiteral("Greeting=Hi"));
}

// Tab follows the rows; a name typed on the closed list is found letter by letter with the focus
// kept there; the open list shows 20 names at a time, and choosing one moves on to the text.
void TestMessageDialogs::keyboard()
{
    QByteArray isl = "[Messages]\r\n";
    for (int i = 0; i < 40; ++i)
        isl += QStringLiteral("Name%1=Text %1\r\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
    fixture::WriteFile(Window::Compiler().filePath(QStringLiteral("Default.isl")), isl);
    Window w(TPageId::pageMessages);
    QVERIFY(Open<TfrmMessageDetails>(w.window->Actions()->actMessageNew, [](TfrmMessageDetails& d) {
        QTRY_COMPARE(QApplication::focusWidget(), d.cbMessageID);
        QTest::keyClick(d.cbMessageID, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cbLanguages);
        QTest::keyClick(d.cbLanguages, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.edtCustomMessage);
        QTest::keyClick(d.edtCustomMessage, Qt::Key_Backtab);
        QTest::keyClick(d.cbLanguages, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), d.cbMessageID);

        QTest::keyClicks(d.cbMessageID, QStringLiteral("Name17"));
        QCOMPARE(d.cbMessageID->currentText(), QStringLiteral("Name17"));
        QCOMPARE(d.edtDefaultMessage->toPlainText(), QStringLiteral("Text 17"));
        QCOMPARE(QApplication::focusWidget(), d.cbMessageID);
        QCOMPARE(d.edtCustomMessage->toPlainText(), QString());

        d.cbMessageID->showPopup();
        QAbstractItemView* list = d.cbMessageID->view();
        QTRY_VERIFY(list->isVisible());
        const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
        QCOMPARE(rowHeight, 30);
        // At most 20 rows (fewer where the screen is too low for them), not the whole list.
        QVERIFY(list->viewport()->height() / rowHeight <= 20);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(d.cbMessageID->currentText(), QStringLiteral("Name18"));
        QCOMPARE(QApplication::focusWidget(), d.edtCustomMessage);
    }));
    w.ShowPage(TPageId::pageCustomMessages);
    QVERIFY(Open<TfrmCustomMessageDetails>(w.window->Actions()->actCustomMessageNew, [](TfrmCustomMessageDetails& d) {
        QTRY_COMPARE(QApplication::focusWidget(), d.edtMessageID);
        QTest::keyClick(d.edtMessageID, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cbLanguages);
        QTest::keyClick(d.cbLanguages, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.edtCustomMessage);
    }));
}

void TestMessageDialogs::screenshots()
{
    const QString folder = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("Set CORVANE_SCREENSHOTS to a folder to take screenshots");
    Window w(TPageId::pageMessages);
    w.Select({Welcome});
    QVERIFY(Open<TfrmMessageDetails>(w.Edit(), [&](TfrmMessageDetails& d) {
        QVERIFY(d.grab().save(folder + QStringLiteral("/frmMessageDetails.png")));
    }));
    w.ShowPage(TPageId::pageCustomMessages);
    w.Select({0});
    QVERIFY(Open<TfrmCustomMessageDetails>(w.window->Actions()->actCustomMessageEdit, [&](TfrmCustomMessageDetails& d) {
        QVERIFY(d.grab().save(folder + QStringLiteral("/frmCustomMessageDetails.png")));
    }));
}

QTEST_MAIN(TestMessageDialogs)
#include "test_message_dialogs.moc"
