#include "editors/MessageDetails.h"

#include "model/CompilerRules.h"

#include "editors/CompilerFiles.h"
#include "editors/MessageBoxes.h"
#include "editors/OkCancelRow.h"
#include "editors/SectionNames.h"
#include "editors/TitlePanel.h"
#include "model/MessageEntries.h"
#include "model/SetupEntries.h"
#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// A message text keeps its line breaks as "%n".
QString shownText(const QString& stored)
{
    return QString(stored).replace(QLatin1String("%n"), QLatin1String("\n"));
}

QString storedText(const QString& shown)
{
    QString text = shown.trimmed();
    text.replace(QLatin1String("\r\n"), QLatin1String("%n"));
    text.replace(QLatin1Char('\n'), QLatin1String("%n"));
    text.replace(QLatin1Char('\r'), QLatin1String("%n"));
    return text;
}

// The [Messages] section of a language file: each name with its text; empty when the file is
// missing or unreadable.
QList<TIniDocument::Entry> standardMessages(const QString& file)
{
    try {
        const TIniDocument ini = TIniDocument::FromFileIfExists(file);
        for (const TIniDocument::Section& section : ini.Sections())
            if (section.name.compare(QLatin1String("Messages"), Qt::CaseInsensitive) == 0)
                return section.entries;
    } catch (const ECorvaneError&) {
    }
    return {};
}

// A drop-down list that tells a name picked by typing or scrolling on the closed list, where the
// user is still looking, from one chosen in the open list.
class TNameList final : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool Browsing() const { return FBrowsing; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QScopedValueRollback browsing(FBrowsing, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback browsing(FBrowsing, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool FBrowsing = false;
};

template <typename Dialog, typename Message>
bool executeMessage(const TFormContext& context, const TEntryList& entries,
                    std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    std::unique_ptr<Message> fresh;
    TInnoScriptMessage* message = nullptr;
    if (entries.isEmpty()) {
        fresh = std::make_unique<Message>();
        message = fresh.get();
    } else {
        message = dynamic_cast<TInnoScriptMessage*>(entries.first());
    }
    if (!message)
        return false;
    const QString before = message->AsText();
    Dialog dialog(context, message, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (fresh)
        created = std::move(fresh);
    else if (context.script && message->AsText() != before)
        context.script->UpdateItem(message);
    return true;
}

} // namespace

TfrmBaseMessageDetails::TfrmBaseMessageDetails(const TFormContext& context, TInnoScriptMessage* message,
                                               QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
    , FMessage(message)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Message"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    pnlTitle = NewTitlePanel(this, lblMainTitle, lblSubTitle);
    lblMainTitle->setText(QStringLiteral("Inno Setup Message"));
    lblSubTitle->setText(QStringLiteral("Set message details..."));
    layout->addWidget(pnlTitle);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    tabFlags = new QWidget(PageControl2);
    tabFlags->setObjectName(QStringLiteral("tabFlags"));
    PageControl2->addTab(tabFlags, QStringLiteral("Details"));
    FFields = new QGridLayout(tabFlags);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PageControl2);
    layout->addLayout(body, 1);

    cbLanguages = new QComboBox(tabFlags);
    cbLanguages->setObjectName(QStringLiteral("cbLanguages"));
    edtCustomMessage = new QPlainTextEdit(tabFlags);
    edtCustomMessage->setObjectName(QStringLiteral("edtCustomMessage"));
    edtCustomMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtCustomMessage->setTabChangesFocus(true);

    layout->addLayout(NewOkCancelRow(this, Button2, Button1, 8));
    connect(Button2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { Button2Click(); }); });
    resize(520, 400);
}

void TfrmBaseMessageDetails::AddRow(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, tabFlags);
    label->setBuddy(field);
    const int row = FFields->count() == 0 ? 0 : FFields->rowCount();
    const bool tall = qobject_cast<QPlainTextEdit*>(field) != nullptr;
    FFields->addWidget(label, row, 0, tall ? Qt::AlignTop : Qt::Alignment());
    FFields->addWidget(field, row, 1);
    if (tall)
        FFields->setRowStretch(row, 1);
    // Tab follows the rows, whichever dialog layer made the field.
    if (field->focusPolicy() & Qt::TabFocus) {
        if (FLastField)
            setTabOrder(FLastField, field);
        FLastField = field;
    }
}

void TfrmBaseMessageDetails::AddLanguageRow()
{
    AddRow(QStringLiteral("Language Override:"), cbLanguages);
}

void TfrmBaseMessageDetails::AddCustomMessageRow()
{
    AddRow(QStringLiteral("Custom Message:"), edtCustomMessage);
}

void TfrmBaseMessageDetails::showEvent(QShowEvent* event)
{
    if (!FLoaded) {
        FLoaded = true;
        // The ID field holds a value of any length (Qt's line edits cut at 32767 characters).
        for (QLineEdit* field : findChildren<QLineEdit*>())
            field->setMaxLength(std::numeric_limits<int>::max());
        Load();
        // The texts scroll: the dialog keeps the size it was given.
        setFixedSize(size().expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(event);
}

void TfrmBaseMessageDetails::Load()
{
    // Reading the script's languages never makes it count as modified.
    cbLanguages->clear();
    cbLanguages->addItem(QString());
    cbLanguages->addItems(SectionNames<TInnoScriptLanguage>(Script()));
    SelectComboItem(cbLanguages, FMessage->Language());
    if (cbLanguages->currentIndex() < 0) {
        // A language the script does not list (or an expression) is shown as written.
        cbLanguages->addItem(FMessage->Language());
        cbLanguages->setCurrentIndex(cbLanguages->count() - 1);
    }
    FShownLanguage = cbLanguages->currentIndex();
    LoadMessageID();
    edtCustomMessage->setPlainText(shownText(FMessage->MessageText()));
    FShownText = edtCustomMessage->toPlainText();
}

void TfrmBaseMessageDetails::Button2Click()
{
    // The message's text keeps its line breaks as %n; the ID and the language are one line.
    const std::pair<QString, QString> oneLine[] = {{QStringLiteral("The message ID"), MessageIDText()},
                                                   {QStringLiteral("The language"), cbLanguages->currentText()}};
    for (const auto& [what, value] : oneLine) {
        if (HoldsLineBreak(value)) {
            TMessageBoxes::Current().Information(this, LineBreakRefusal(what));
            return;
        }
    }
    const QStringList problems = Problems();
    if (!problems.isEmpty()) {
        TMessageBoxes::Current().Information(this, problems.first());
        return;
    }
    Store();
    accept();
}

void TfrmBaseMessageDetails::Store()
{
    FMessage->SetMessageID(MessageIDText());
    if (edtCustomMessage->toPlainText() != FShownText)
        FMessage->SetMessageText(storedText(edtCustomMessage->toPlainText()));
    if (cbLanguages->currentIndex() != FShownLanguage)
        FMessage->SetLanguage(cbLanguages->currentIndex() <= 0 ? QString() : cbLanguages->currentText());
}

// ---------------------------------------------------------------------------------------------

TfrmMessageDetails::TfrmMessageDetails(const TFormContext& context, TInnoScriptMessage* message, QWidget* parent)
    : TfrmBaseMessageDetails(context, message, parent)
{
    setObjectName(QStringLiteral("frmMessageDetails"));
    auto* names = new TNameList(tabFlags);
    cbMessageID = names;
    cbMessageID->setObjectName(QStringLiteral("cbMessageID"));
    cbMessageID->setMaxVisibleItems(20);
    // A scrolling list of 20 names, not a menu-like popup as tall as the screen.
    cbMessageID->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    edtDefaultMessage = new QPlainTextEdit(tabFlags);
    edtDefaultMessage->setObjectName(QStringLiteral("edtDefaultMessage"));
    edtDefaultMessage->setReadOnly(true);
    edtDefaultMessage->setFocusPolicy(Qt::NoFocus);
    QPalette grey = edtDefaultMessage->palette();
    grey.setColor(QPalette::Base, QColor(0xf0, 0xf0, 0xf0));
    edtDefaultMessage->setPalette(grey);
    edtDefaultMessage->setMaximumHeight(110);
    AddRow(QStringLiteral("Message ID:"), cbMessageID);
    AddLanguageRow();
    AddRow(QStringLiteral("Default Message:"), edtDefaultMessage);
    AddCustomMessageRow();
    connect(cbMessageID, &QComboBox::activated, this, [this, names] {
        ShowDefaultMessage();
        // Typing a name letter by letter keeps the focus on the list until it is found.
        if (!names->Browsing())
            edtCustomMessage->setFocus();
    });
    cbMessageID->setFocus();
}

QString TfrmMessageDetails::MessagesFile() const
{
    return compilerfiles::Folder(Preferences()) + QStringLiteral("Default.isl");
}

void TfrmMessageDetails::LoadMessageID()
{
    QList<TIniDocument::Entry> messages = standardMessages(MessagesFile());
    std::sort(messages.begin(), messages.end(), [](const TIniDocument::Entry& a, const TIniDocument::Entry& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    cbMessageID->clear();
    FDefaults.clear();
    for (const TIniDocument::Entry& entry : std::as_const(messages)) {
        if (FDefaults.contains(entry.key))
            continue;
        FDefaults.insert(entry.key, shownText(entry.value));
        cbMessageID->addItem(icon, entry.key);
        cbMessageID->setItemData(cbMessageID->count() - 1, QSize(0, 30), Qt::SizeHintRole);
    }
    // The compiler takes message names in any case; the name is shown in the list's spelling and
    // kept in the script's until another one is chosen.
    int index = cbMessageID->findText(MessageObj()->MessageID(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = cbMessageID->findText(MessageObj()->MessageID(), Qt::MatchFixedString);
    cbMessageID->setCurrentIndex(index);
    FShownID = index;
    ShowDefaultMessage();
}

void TfrmMessageDetails::ShowDefaultMessage()
{
    edtDefaultMessage->setPlainText(FDefaults.value(cbMessageID->currentText()));
}

QStringList TfrmMessageDetails::Problems() const
{
    if (MessageIDText().trimmed().isEmpty())
        return {QStringLiteral("Please select a \"Message ID\"")};
    return {};
}

QString TfrmMessageDetails::MessageIDText() const
{
    if (cbMessageID->currentIndex() >= 0 && cbMessageID->currentIndex() == FShownID)
        return MessageObj()->MessageID();
    return cbMessageID->currentText();
}

// ---------------------------------------------------------------------------------------------

TfrmCustomMessageDetails::TfrmCustomMessageDetails(const TFormContext& context, TInnoScriptMessage* message,
                                                   QWidget* parent)
    : TfrmBaseMessageDetails(context, message, parent)
{
    setObjectName(QStringLiteral("frmCustomMessageDetails"));
    edtMessageID = new QLineEdit(tabFlags);
    edtMessageID->setObjectName(QStringLiteral("edtMessageID"));
    AttachEditMenu(edtMessageID);
    AddRow(QStringLiteral("Message ID:"), edtMessageID);
    AddLanguageRow();
    AddCustomMessageRow();
    edtMessageID->setFocus();
    resize(520, 320);
}

void TfrmCustomMessageDetails::LoadMessageID()
{
    edtMessageID->setText(MessageObj()->MessageID());
}

QStringList TfrmCustomMessageDetails::Problems() const
{
    QStringList problems;
    if (edtMessageID->text().trimmed().isEmpty())
        problems.append(QStringLiteral("Please enter a \"Message ID\""));
    else if (const QString problem = compiler_rules::NameProblem(compiler_rules::TNameKind::CustomMessage, edtMessageID->text());
             !problem.isEmpty())
        problems.append(problem);
    if (edtCustomMessage->toPlainText().trimmed().isEmpty())
        problems.append(QStringLiteral("Please enter a \"Mesage\" value"));
    return problems;
}

QString TfrmCustomMessageDetails::MessageIDText() const
{
    return edtMessageID->text();
}

// ---------------------------------------------------------------------------------------------

bool ExecuteMessageDetails(const TFormContext& context, const TEntryList& entries,
                           std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return executeMessage<TfrmMessageDetails, TInnoScriptStandardMessage>(context, entries, created, parent);
}

bool ExecuteCustomMessageDetails(const TFormContext& context, const TEntryList& entries,
                                 std::unique_ptr<TInnoSectionListItem>& created, QWidget* parent)
{
    return executeMessage<TfrmCustomMessageDetails, TInnoScriptCustomMessage>(context, entries, created, parent);
}
