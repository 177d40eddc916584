// The find and replace dialogs: their settings read back as written, and OK (never Cancel) puts
// the texts at the top of their histories.
#include "editors/TextReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Joins "text1" to "text<count>" with CRLF and no trailing break, the form the history getters
// return; Lines(0) gives an empty string.
QString Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("text%1").arg(i));
    return lines.join(QLatin1String("\r\n"));
}

} // namespace

class TestSearchDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsReadBack();
    void historyKeepsTenEntries_data();
    void historyKeepsTenEntries();
    void okMovesTheTextsToTheTop_data();
    void okMovesTheTextsToTheTop();
    void cancelKeepsTheHistories();
    void typingReplacesTheProposedText_data();
    void typingReplacesTheProposedText();
    void tabGoesFromSearchToReplacement();
};

void TestSearchDialogs::settingsReadBack()
{
    TTextSearchDialog dialog({});
    // Forward is the default, and SetSearchBackwards switches the two radio buttons both ways.
    QVERIFY(!dialog.SearchBackwards());
    QVERIFY(dialog.rbForward->isChecked());
    dialog.SetSearchBackwards(true);
    QVERIFY(dialog.rbBackward->isChecked());
    QCOMPARE(dialog.rbBackward->text(), QStringLiteral("&Backward"));
    QVERIFY(dialog.SearchBackwards());
    dialog.SetSearchBackwards(false);
    QVERIFY(dialog.rbForward->isChecked());

    // Each option is its own box.
    const QList<std::pair<void (TTextSearchDialog::*)(bool), QCheckBox*>> options = {
        {&TTextSearchDialog::SetSearchCaseSensitive, dialog.cbSearchCaseSensitive},
        {&TTextSearchDialog::SetSearchWholeWords, dialog.cbSearchWholeWords},
        {&TTextSearchDialog::SetSearchFromCursor, dialog.cbSearchFromCursor},
        {&TTextSearchDialog::SetSearchInSelectionOnly, dialog.cbSearchSelectedOnly},
        {&TTextSearchDialog::SetSearchRegularExpression, dialog.cbRegularExpression}};
    // Each setter is called through a member pointer; with one option on, every other box must be
    // off, which shows that no two setters share a box.
    for (const auto& [set, box] : options) {
        (dialog.*set)(true);
        for (const auto& [other, otherBox] : options)
            QCOMPARE(otherBox->isChecked(), otherBox == box);
        (dialog.*set)(false);
    }
    // Ticking the box directly is also read back by the getter.
    dialog.cbSearchWholeWords->setChecked(true);
    QVERIFY(dialog.SearchWholeWords());

    // Writing the history keeps the text being edited.
    dialog.SetSearchText(QStringLiteral("Check"));
    // Two lines with a trailing CRLF give two entries, so the empty text after the last break is
    // not added.
    dialog.SetSearchTextHistory(QStringLiteral("one\r\ntwo\r\n"));
    QCOMPARE(dialog.SearchText(), QStringLiteral("Check"));
    QCOMPARE(dialog.cbSearchText->count(), 2);
}

// A written history keeps its first ten lines, bare line feeds read back as CRLF with no trailing
// break, and an empty history reads back empty.
void TestSearchDialogs::historyKeepsTenEntries_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("twelve lines read as ten") << Lines(12) << Lines(10);
    QTest::newRow("three lines") << Lines(3) << Lines(3);
    QTest::newRow("line feeds only") << QStringLiteral("a\nb\n") << QStringLiteral("a\r\nb");
    QTest::newRow("empty") << QString() << QString();
}

void TestSearchDialogs::historyKeepsTenEntries()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    // The search and replace histories follow the same rule.
    TTextReplaceDialog dialog({});
    dialog.SetSearchTextHistory(written);
    dialog.SetReplaceTextHistory(written);
    QCOMPARE(dialog.SearchTextHistory(), read);
    QCOMPARE(dialog.ReplaceTextHistory(), read);
}

// history is what both histories read after OK with text in both boxes. A known entry moves to the
// front and appears once, an entry differing only in case gives way to the new spelling, and an
// empty text leaves the list as it was.
void TestSearchDialogs::okMovesTheTextsToTheTop_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("history");
    QTest::newRow("new text goes first") << "Check" << "Check\r\nalpha\r\nbeta\r\ngamma";
    QTest::newRow("known text moves up, once") << "beta" << "beta\r\nalpha\r\ngamma";
    QTest::newRow("letter case aside, the new spelling stays") << "GAMMA" << "GAMMA\r\nalpha\r\nbeta";
    QTest::newRow("empty text leaves the history") << "" << "alpha\r\nbeta\r\ngamma";
}

void TestSearchDialogs::okMovesTheTextsToTheTop()
{
    QFETCH(QString, text);
    QFETCH(QString, history);
    TTextReplaceDialog dialog({});
    dialog.SetSearchTextHistory(QStringLiteral("alpha\r\nbeta\r\ngamma"));
    dialog.SetReplaceTextHistory(QStringLiteral("alpha\r\nbeta\r\ngamma"));
    dialog.SetSearchText(text);
    dialog.SetReplaceText(text);
    dialog.show();
    // The histories change on the OK click, while the search box keeps the text as set.
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.SearchTextHistory(), history);
    QCOMPARE(dialog.ReplaceTextHistory(), history);
    QCOMPARE(dialog.SearchText(), text);
}

void TestSearchDialogs::cancelKeepsTheHistories()
{
    TTextReplaceDialog dialog({});
    dialog.SetSearchTextHistory(QStringLiteral("alpha"));
    dialog.SetSearchText(QStringLiteral("new"));
    dialog.SetReplaceText(QStringLiteral("other"));
    dialog.show();
    // Escape rejects the dialog and neither history takes the texts, so the replace history stays
    // empty.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.SearchTextHistory(), QStringLiteral("alpha"));
    QCOMPARE(dialog.ReplaceTextHistory(), QString());
}

void TestSearchDialogs::typingReplacesTheProposedText_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("find") << false;
    QTest::newRow("replace") << true;
}

// The dialog opens with the word at the caret proposed; what the user types takes its place.
void TestSearchDialogs::typingReplacesTheProposedText()
{
    QFETCH(bool, replace);
    // The find dialog is held through its base type, so both dialogs run the same steps.
    std::unique_ptr<TTextSearchDialog> dialog;
    if (replace)
        dialog = std::make_unique<TTextReplaceDialog>(TFormContext{});
    else
        dialog = std::make_unique<TTextSearchDialog>(TFormContext{});
    dialog->SetSearchText(QStringLiteral("Setup"));
    dialog->show();
    // Waits until the window is active, so keyboard focus exists before the keys are sent.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCOMPARE(QApplication::focusWidget(), dialog->cbSearchText);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Languages"));
    QCOMPARE(dialog->SearchText(), QStringLiteral("Languages"));
}

// Tab goes from the search text to the replacement text (a typed space must not tick an option
// and leave the replacement empty).
void TestSearchDialogs::tabGoesFromSearchToReplacement()
{
    TTextReplaceDialog dialog({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("old"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.cbReplaceText);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new text"));
    QCOMPARE(dialog.SearchText(), QStringLiteral("old"));
    QCOMPARE(dialog.ReplaceText(), QStringLiteral("new text"));
    // The space in "new text" goes into the replacement, so the case box stays unticked.
    QVERIFY(!dialog.SearchCaseSensitive());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The next Tab reaches the case box, so the tab order runs search, replacement, then options.
    QCOMPARE(QApplication::focusWidget(), dialog.cbSearchCaseSensitive);
}

// QTEST_MAIN builds the application and runs each private slot; the moc include compiles the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestSearchDialogs)
#include "test_search_dialogs.moc"
