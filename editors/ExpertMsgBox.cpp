#include "editors/ExpertMsgBox.h"

#include "editors/MessageBoxes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The memo's lines as a line list holds them: a final line break starts no further line.
QStringList MemoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QGroupBox* Group(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    new QVBoxLayout(group);
    return group;
}

template <typename Button>
Button* AddTo(QGroupBox* group, const char* name, const QString& caption)
{
    auto* button = new Button(caption, group);
    button->setObjectName(QString::fromLatin1(name));
    group->layout()->addWidget(button);
    return button;
}

} // namespace

TfrmExpertMsgBox::TfrmExpertMsgBox(const TFormContext& context, QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
{
    setObjectName(QStringLiteral("frmExpertMsgBox"));
    setWindowTitle(QStringLiteral("Message Box"));
    auto* layout = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("Message Box Expert"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Specify message box details below..."), this));

    auto* body = new QGridLayout;
    layout->addLayout(body, 1);
    auto* messageLabel = new QLabel(QStringLiteral("Message:"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setMinimumHeight(80);
    messageLabel->setBuddy(Memo1);
    CheckBox1 = new QCheckBox(QStringLiteral("Quote Message Text"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    auto* embedLabel = new QLabel(QStringLiteral("Embed:"), this);
    lbEmbed = new QListWidget(this);
    lbEmbed->setObjectName(QStringLiteral("lbEmbed"));
    lbEmbed->addItems({QStringLiteral("Message Only"), QStringLiteral("If Statement"),
                       QStringLiteral("Negative If Statement"), QStringLiteral("Case Statement")});
    for (int i = 0; i < lbEmbed->count(); ++i)
        lbEmbed->item(i)->setSizeHint(QSize(0, 18));
    lbEmbed->setFixedHeight(4 * 18 + 2 * lbEmbed->frameWidth());
    lbEmbed->setCurrentRow(0);
    embedLabel->setBuddy(lbEmbed);
    auto* embedBox = new QVBoxLayout;
    embedBox->addWidget(embedLabel);
    embedBox->addWidget(lbEmbed);
    embedBox->addStretch(1);
    body->addWidget(messageLabel, 0, 0);
    body->addWidget(Memo1, 1, 0, 1, 3);
    body->addWidget(CheckBox1, 2, 0, 1, 3);
    body->addLayout(embedBox, 3, 0);

    QGroupBox* types = Group(QStringLiteral("MsgBox Type"), this);
    TypeButtons = {AddTo<QRadioButton>(types, "RadioButton3", QStringLiteral("Error")),
                   AddTo<QRadioButton>(types, "RadioButton4", QStringLiteral("Critical Error")),
                   AddTo<QRadioButton>(types, "RadioButton1", QStringLiteral("Information")),
                   AddTo<QRadioButton>(types, "RadioButton2", QStringLiteral("Confirmation"))};
    TypeButtons.first()->setChecked(true);
    QGroupBox* buttons = Group(QStringLiteral("Buttons"), this);
    ButtonSets = {AddTo<QRadioButton>(buttons, "rbOk", QStringLiteral("Ok")),
                  AddTo<QRadioButton>(buttons, "rbOkCancel", QStringLiteral("Ok && Cancel")),
                  AddTo<QRadioButton>(buttons, "rbAbortRetryIgnore", QStringLiteral("Abort, Retry && Ignore")),
                  AddTo<QRadioButton>(buttons, "rbYesNoCancel", QStringLiteral("Yes, No && Cancel")),
                  AddTo<QRadioButton>(buttons, "rbYesNo", QStringLiteral("Yes && No")),
                  AddTo<QRadioButton>(buttons, "rbRetryCancel", QStringLiteral("Retry && Cancel"))};
    ButtonSets.first()->setChecked(true);
    QGroupBox* results = Group(QStringLiteral("Function Result"), this);
    ResultBoxes = {AddTo<QCheckBox>(results, "cbResultOk", QStringLiteral("Ok")),
                   AddTo<QCheckBox>(results, "cbResultCancel", QStringLiteral("Cancel")),
                   AddTo<QCheckBox>(results, "cbResultAbort", QStringLiteral("Abort")),
                   AddTo<QCheckBox>(results, "cbResultIgnore", QStringLiteral("Ignore")),
                   AddTo<QCheckBox>(results, "cbResultRetry", QStringLiteral("Retry")),
                   AddTo<QCheckBox>(results, "cbResultYes", QStringLiteral("Yes")),
                   AddTo<QCheckBox>(results, "cbResultNo", QStringLiteral("No"))};
    for (QGroupBox* group : {types, buttons, results})
        static_cast<QVBoxLayout*>(group->layout())->addStretch(1);
    body->addWidget(types, 3, 1);
    body->addWidget(buttons, 3, 2);
    body->addWidget(results, 0, 3, 4, 1);
    body->setRowStretch(1, 1);

    auto* buttonRow = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Test"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("&Ok"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttonRow->addWidget(Button1);
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button3);
    buttonRow->addWidget(Button2);
    layout->addLayout(buttonRow);

    connect(Button1, &QPushButton::clicked, this, [this] { ShowTest(); });
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbEmbed, &QListWidget::currentRowChanged, this, [this] { UpdateResultBoxes(); });
    for (QRadioButton* button : std::as_const(ButtonSets))
        connect(button, &QRadioButton::toggled, this, [this] { UpdateResultBoxes(); });
    for (QCheckBox* box : std::as_const(ResultBoxes))
        connect(box, &QCheckBox::clicked, this, [this, box] { ResultClicked(box); });
    UpdateResultBoxes();
    Memo1->setFocus();
}

bool TfrmExpertMsgBox::ExecuteExpertMsgBox(const TFormContext& context, int caretColumn, TMsgBoxCode& code,
                                           QWidget* parent)
{
    TfrmExpertMsgBox dialog(context, parent);
    dialog.CursorPos = caretColumn;
    if (dialog.exec() != QDialog::Accepted) {
        code = {};
        return false;
    }
    code = dialog.GetCode();
    return true;
}

TMsgBoxEmbed TfrmExpertMsgBox::Embed() const
{
    return static_cast<TMsgBoxEmbed>(std::max(0, lbEmbed->currentRow()));
}

TMsgBoxButtons TfrmExpertMsgBox::Buttons() const
{
    for (int i = 0; i < ButtonSets.size(); ++i)
        if (ButtonSets[i]->isChecked())
            return static_cast<TMsgBoxButtons>(i);
    return TMsgBoxButtons::Ok;
}

TMsgBoxRequest TfrmExpertMsgBox::Request() const
{
    TMsgBoxRequest request;
    request.messageLines = MemoLines(Memo1->toPlainText());
    request.quoteMessage = CheckBox1->isChecked();
    request.embed = Embed();
    for (int i = 0; i < TypeButtons.size(); ++i)
        if (TypeButtons[i]->isChecked())
            request.type = static_cast<TMsgBoxType>(i);
    request.buttons = Buttons();
    for (int i = 0; i < ResultBoxes.size(); ++i)
        if (ResultBoxes[i]->isChecked())
            request.results.append(static_cast<TMsgBoxResult>(i));
    return request;
}

void TfrmExpertMsgBox::UpdateResultBoxes()
{
    if (FUpdating)
        return;
    FUpdating = true;
    const QList<TMsgBoxResult> enabled = EnabledMsgBoxResults(Buttons(), Embed());
    // A box that becomes disabled keeps its check mark; the code leaves it out.
    for (int i = 0; i < ResultBoxes.size(); ++i)
        ResultBoxes[i]->setEnabled(enabled.contains(static_cast<TMsgBoxResult>(i)));
    FUpdating = false;
}

void TfrmExpertMsgBox::ResultClicked(QCheckBox* clicked)
{
    if (FUpdating || Embed() == TMsgBoxEmbed::CaseStatement)
        return;
    // An if statement tests one result.
    FUpdating = true;
    for (QCheckBox* box : std::as_const(ResultBoxes))
        if (box != clicked)
            box->setChecked(false);
    FUpdating = false;
}

void TfrmExpertMsgBox::ShowTest()
{
    const TMsgBoxRequest request = Request();
    static const TMessageBoxes::Icon icons[] = {TMessageBoxes::Icon::Warning, TMessageBoxes::Icon::Critical,
                                                TMessageBoxes::Icon::Information, TMessageBoxes::Icon::Question};
    // Centred on the screen, as the setup program would show it.
    TMessageBoxes::Current().Sample(nullptr, Memo1->toPlainText(), icons[int(request.type)],
                                    static_cast<TMessageBoxes::ButtonSet>(int(request.buttons)));
}
