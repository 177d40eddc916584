// The message box generator: the code for each embedding, and the dialog's result boxes.
#include "editors/ExpertMsgBox.h"
#include "editors/MessageBoxes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Registers the request type so it can be a QTest data column.
Q_DECLARE_METATYPE(TMsgBoxRequest)

namespace {

using E = TMsgBoxEmbed;
using B = TMsgBoxButtons;
using R = TMsgBoxResult;

// Builds the request in member order: message lines, quoting, embedding, icon type, buttons and
// results. By default the type is Error and each line is quoted.
TMsgBoxRequest Request(QStringList lines, E embed, B buttons, QList<R> results, TMsgBoxType type = TMsgBoxType::Error,
                 bool quote = true)
{
    return {std::move(lines), quote, embed, type, buttons, std::move(results)};
}

// Records the sample boxes the Test button shows.
class TSampleBoxes final : public TMessageBoxes {
public:
    // The recorder installs itself on construction and removes itself on destruction, so it
    // catches the sample boxes only while it is alive. Question always answers Cancel.
    TSampleBoxes() { Install(this); }
    ~TSampleBoxes() override { Install(nullptr); }
    Answer Question(QWidget*, const QString&, Buttons) override { return Cancel; }
    void Information(QWidget*, const QString&) override {}
    void Error(QWidget*, const QString&) override {}
    void Sample(QWidget*, const QString& text, Icon icon, ButtonSet buttons) override
    {
        shown.append(text);
        icons.append(icon);
        sets.append(buttons);
    }
    // Parallel lists that gain one entry for each sample box shown: its text, its icon and its
    // buttons.
    QStringList shown;
    QList<Icon> icons;
    QList<ButtonSet> sets;
};

// The enabled state of each result box in ResultBoxes order: Ok, Cancel, Abort, Ignore, Retry,
// Yes, No.
QList<bool> EnabledBoxes(const TfrmExpertMsgBox& dialog)
{
    QList<bool> enabled;
    for (QCheckBox* box : dialog.ResultBoxes)
        enabled.append(box->isEnabled());
    return enabled;
}

} // namespace

class TestExpertMsgBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatedCode_data();
    void generatedCode();
    void resultBoxesFollowButtonsAndEmbedding_data();
    void resultBoxesFollowButtonsAndEmbedding();
    void ifStatementTestsOneResult();
    void dialogGivesTheCodeOfItsChoices();
    void testButtonShowsTheMessage();
};

// Each row gives a request, the expected code with \r line ends and the expected caret offset.
// Quoted lines have their quotes doubled and are joined with +#13#10; unquoted lines go in as
// written; with no lines the call begins with "MsgBox(, ". Results come out in Yes-before-No order
// whatever order they were given in. A result the buttons cannot give is dropped, and two results
// give a single "in [...]" test line with no begin block.
void TestExpertMsgBox::generatedCode_data()
{
    QTest::addColumn<TMsgBoxRequest>("request");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QPoint>("offset");
    // The Yes/No call that the rows with an embedding share.
    const QString hi = QStringLiteral("MsgBox('Hi'+#13#10, mbError, MB_YESNO)");
    QTest::newRow("defaults") << Request({"Hi"}, E::MessageOnly, B::Ok, {})
                              << QStringLiteral("MsgBox('Hi'+#13#10, mbError, MB_OK);\r") << QPoint(0, 0);
    QTest::newRow("quotes doubled, lines joined") << Request({"Hello", "it's"}, E::MessageOnly, B::OkCancel, {}, TMsgBoxType::Information)
        << QStringLiteral("MsgBox('Hello'+#13#10+'it''s'+#13#10, mbInformation, MB_OKCANCEL);\r") << QPoint(0, 0);
    QTest::newRow("unquoted: an expression") << Request({"SetupMessage(msgSetupAppTitle)"}, E::MessageOnly, B::Ok, {},
                                                     TMsgBoxType::CriticalError, false)
        << QStringLiteral("MsgBox(SetupMessage(msgSetupAppTitle)+#13#10, mbCriticalError, MB_OK);\r") << QPoint(0, 0);
    QTest::newRow("empty message") << Request({}, E::MessageOnly, B::Ok, {})
                                   << QStringLiteral("MsgBox(, mbError, MB_OK);\r") << QPoint(0, 0);
    QTest::newRow("if statement") << Request({"Hi"}, E::IfStatement, B::YesNo, {R::Yes})
                                  << "if " + hi + " = IDYES then \rbegin\r  \rend; \r" << QPoint(2, 2);
    QTest::newRow("negative if statement") << Request({"Hi"}, E::NegativeIfStatement, B::YesNo, {R::No})
                                           << "if not (" + hi + " = IDNO) then \rbegin\r  \rend; \r" << QPoint(2, 2);
    QTest::newRow("negative if statement over two results")
        << Request({"Hi"}, E::NegativeIfStatement, B::YesNo, {R::No, R::Yes}) << "if not (" + hi + " in [IDYES, IDNO]) then\r"
        << QPoint(2, 2);
    QTest::newRow("if statement without a result") << Request({"Hi"}, E::IfStatement, B::YesNo, {})
                                                   << "if " + hi + " =  then \rbegin\r  \rend; \r" << QPoint(2, 2);
    QTest::newRow("if statement over two results") << Request({"Hi"}, E::IfStatement, B::YesNo, {R::No, R::Yes})
                                                   << "if " + hi + " in [IDYES, IDNO] then\r" << QPoint(2, 2);
    QTest::newRow("a result the buttons cannot give does not count")
        << Request({"Hi"}, E::IfStatement, B::YesNo, {R::Ok, R::Yes}) << "if " + hi + " = IDYES then \rbegin\r  \rend; \r"
        << QPoint(2, 2);
    QTest::newRow("case statement")
        << Request({"Save changes?"}, E::CaseStatement, B::YesNoCancel, {R::No, R::Yes}, TMsgBoxType::Confirmation)
        << QStringLiteral("case MsgBox('Save changes?'+#13#10, mbConfirmation, MB_YESNOCANCEL) of \r  IDYES: ;\r  IDNO: ;\rend;\r")
        << QPoint(9, 1);
    QTest::newRow("case statement without a result") << Request({"Hi"}, E::CaseStatement, B::YesNo, {})
                                                     << "case " + hi + " of \rend;\r" << QPoint(0, 1);
    QTest::newRow("message only tests no result") << Request({"Hi"}, E::MessageOnly, B::YesNo, {R::Yes})
                                                  << hi + ";\r" << QPoint(0, 0);
}

void TestExpertMsgBox::generatedCode()
{
    QFETCH(TMsgBoxRequest, request);
    QFETCH(QString, code);
    QFETCH(QPoint, offset);
    const TMsgBoxCode generated = GenerateMsgBoxCode(request);
    QCOMPARE(generated.text, code);
    QCOMPARE(generated.caretOffset, offset);
}

// Buttons is the index into ButtonSets and embed the row in lbEmbed. Under Message Only (row 0) no
// result box is enabled; otherwise exactly the boxes for the chosen set's buttons are.
void TestExpertMsgBox::resultBoxesFollowButtonsAndEmbedding_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("embed");
    QTest::addColumn<QList<bool>>("enabled"); // Ok, Cancel, Abort, Ignore, Retry, Yes, No
    const bool X = true, _ = false;
    QTest::newRow("message only: none") << 3 << 0 << QList<bool>{_, _, _, _, _, _, _};
    QTest::newRow("Ok") << 0 << 1 << QList<bool>{X, _, _, _, _, _, _};
    QTest::newRow("Ok && Cancel") << 1 << 2 << QList<bool>{X, X, _, _, _, _, _};
    QTest::newRow("Abort, Retry && Ignore") << 2 << 3 << QList<bool>{_, _, X, X, X, _, _};
    QTest::newRow("Yes, No && Cancel") << 3 << 1 << QList<bool>{_, X, _, _, _, X, X};
    QTest::newRow("Yes && No") << 4 << 3 << QList<bool>{_, _, _, _, _, X, X};
    QTest::newRow("Retry && Cancel") << 5 << 1 << QList<bool>{_, X, _, _, X, _, _};
}

void TestExpertMsgBox::resultBoxesFollowButtonsAndEmbedding()
{
    QFETCH(int, buttons);
    QFETCH(int, embed);
    QFETCH(QList<bool>, enabled);
    TfrmExpertMsgBox dialog({});
    // A new dialog starts with Message Only, so all seven boxes start disabled.
    QCOMPARE(EnabledBoxes(dialog), (QList<bool>(7, false)));
    dialog.ButtonSets[buttons]->click();
    dialog.lbEmbed->setCurrentRow(embed);
    QCOMPARE(EnabledBoxes(dialog), enabled);
}

// Under an if statement a click leaves only the clicked box checked; under a case statement any
// number stay checked, and they stay when the embedding becomes an if statement again.
void TestExpertMsgBox::ifStatementTestsOneResult()
{
    // Uses Yes, No and Cancel with the if statement (row 1), where clicking Yes and then No leaves
    // only No checked. Under the case statement (row 3) Yes and Cancel join No. Row 2 then tests
    // all three in one "not (... in [...])", listed as Cancel, Yes, No.
    TfrmExpertMsgBox dialog({});
    dialog.ButtonSets[3]->click();
    dialog.lbEmbed->setCurrentRow(1);
    QCheckBox* cancel = dialog.ResultBoxes[1];
    QCheckBox* yes = dialog.ResultBoxes[5];
    QCheckBox* no = dialog.ResultBoxes[6];
    yes->click();
    no->click();
    QVERIFY(!yes->isChecked());
    QVERIFY(no->isChecked());
    dialog.lbEmbed->setCurrentRow(3);
    yes->click();
    cancel->click();
    QVERIFY(yes->isChecked() && no->isChecked() && cancel->isChecked());
    dialog.lbEmbed->setCurrentRow(2);
    QVERIFY(dialog.GetCode().text.contains(QLatin1String(" in [IDCANCEL, IDYES, IDNO])")));
}

void TestExpertMsgBox::dialogGivesTheCodeOfItsChoices()
{
    // Checks the defaults first: Message Only with the first type and the first button set, and
    // "&&" displayed as one ampersand. Then it builds the case-statement request that
    // generatedCode also checks.
    TfrmExpertMsgBox dialog({});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Box"));
    QVERIFY(dialog.CheckBox1->isChecked());
    QCOMPARE(dialog.lbEmbed->currentItem()->text(), QStringLiteral("Message Only"));
    QVERIFY(dialog.TypeButtons[0]->isChecked() && dialog.ButtonSets[0]->isChecked());
    QCOMPARE(dialog.ButtonSets[2]->text(), QStringLiteral("Abort, Retry && Ignore")); // shown with one "&"
    QTest::keyClicks(dialog.Memo1, QStringLiteral("Save changes?"));
    dialog.TypeButtons[3]->click();
    dialog.ButtonSets[3]->click();
    dialog.lbEmbed->setCurrentRow(3);
    dialog.ResultBoxes[5]->click();
    dialog.ResultBoxes[6]->click();
    const TMsgBoxCode code = dialog.GetCode();
    QCOMPARE(code.text, QStringLiteral("case MsgBox('Save changes?'+#13#10, mbConfirmation, MB_YESNOCANCEL) of \r"
                                       "  IDYES: ;\r  IDNO: ;\rend;\r"));
    QCOMPARE(code.caretOffset, QPoint(9, 1));
    // A line break typed at the end starts no further message line.
    QTest::keyClick(dialog.Memo1, Qt::Key_Return);
    QCOMPARE(dialog.Request().messageLines, QStringList{QStringLiteral("Save changes?")});
}

// Two clicks on the Test button: type 0 with Abort, Retry and Ignore shows a warning, then type 3
// with Retry and Cancel shows a question. Both show the text as typed, with its line break and its
// apostrophe not doubled.
void TestExpertMsgBox::testButtonShowsTheMessage()
{
    TSampleBoxes boxes;
    TfrmExpertMsgBox dialog({});
    dialog.Memo1->setPlainText(QStringLiteral("it's\nhere"));
    dialog.TypeButtons[0]->click();
    dialog.ButtonSets[2]->click();
    dialog.Button1->click();
    dialog.TypeButtons[3]->click();
    dialog.ButtonSets[5]->click();
    dialog.Button1->click();
    QCOMPARE(boxes.shown, (QStringList{QStringLiteral("it's\nhere"), QStringLiteral("it's\nhere")}));
    QCOMPARE(boxes.icons, (QList<TMessageBoxes::Icon>{TMessageBoxes::Icon::Warning, TMessageBoxes::Icon::Question}));
    QCOMPARE(boxes.sets, (QList<TMessageBoxes::ButtonSet>{TMessageBoxes::ButtonSet::AbortRetryIgnore,
                                                          TMessageBoxes::ButtonSet::RetryCancel}));
}

QTEST_MAIN(TestExpertMsgBox)
#include "test_expert_msg_box.moc"
