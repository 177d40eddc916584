#include "editors/TextSearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kHistoryShown = 10;

QLabel* headerLabel(const QString& text, QWidget* parent, bool bold)
{
    auto* label = new QLabel(text, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

TTextSearchDialog::TTextSearchDialog(const TFormContext& context, QWidget* parent)
    : TTextSearchDialog(context, parent, QStringLiteral("Search Text"), QStringLiteral("Find Text"),
                        QStringLiteral("Enter the search details below..."))
{
}

TTextSearchDialog::TTextSearchDialog(const TFormContext& context, QWidget* parent, const QString& caption,
                                     const QString& title, const QString& subtitle)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a dialog border: no resizing
    layout->addWidget(headerLabel(title, this, true));
    layout->addWidget(headerLabel(subtitle, this, false));

    FFields = new QFormLayout;
    cbSearchText = NewHistoryCombo(this, QStringLiteral("cbSearchText"));
    FFields->addRow(QStringLiteral("&Search for:"), cbSearchText);
    layout->addLayout(FFields);

    auto* groups = new QHBoxLayout;
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    auto addOption = [options, optionsLayout](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, options);
        box->setObjectName(QString::fromLatin1(name));
        optionsLayout->addWidget(box);
        return box;
    };
    cbSearchCaseSensitive = addOption("cbSearchCaseSensitive", QStringLiteral("C&ase sensitivity"));
    cbSearchWholeWords = addOption("cbSearchWholeWords", QStringLiteral("&Whole words only"));
    cbSearchFromCursor = addOption("cbSearchFromCursor", QStringLiteral("Search from &caret"));
    cbSearchSelectedOnly = addOption("cbSearchSelectedOnly", QStringLiteral("&Selected text only"));
    cbRegularExpression = addOption("cbRegularExpression", QStringLiteral("&Regular expression"));
    groups->addWidget(options);

    rgSearchDirection = new QGroupBox(QStringLiteral("Direction"), this);
    rgSearchDirection->setObjectName(QStringLiteral("rgSearchDirection"));
    auto* directionLayout = new QVBoxLayout(rgSearchDirection);
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbForward->setChecked(true);
    directionLayout->addWidget(rbForward);
    directionLayout->addWidget(rbBackward);
    directionLayout->addStretch(1);
    groups->addWidget(rgSearchDirection, 0, Qt::AlignTop);
    layout->addLayout(groups);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TTextSearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not over the window.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The proposed text starts selected, so that typing a new one replaces it.
    cbSearchText->setFocus();
    cbSearchText->lineEdit()->selectAll();
}

QComboBox* TTextSearchDialog::NewHistoryCombo(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // the history changes only on OK
    combo->setMinimumContentsLength(30);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

QString TTextSearchDialog::HistoryOf(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < std::min(combo->count(), kHistoryShown); ++i)
        entries.append(combo->itemText(i));
    return entries.join(QLatin1String("\r\n"));
}

void TTextSearchDialog::SetHistory(QComboBox* combo, const QString& history)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList entries = history.split(lineBreak);
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast(); // a final line break ends the last line, it starts none
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(entries);
    combo->setEditText(text);
}

void TTextSearchDialog::MoveToTop(QComboBox* combo, const QString& text)
{
    if (text.isEmpty())
        return;
    const int existing = combo->findText(text, Qt::MatchFixedString); // letter case aside
    if (existing >= 0)
        combo->removeItem(existing);
    combo->insertItem(0, text);
    combo->setEditText(text);
}

void TTextSearchDialog::done(int result)
{
    if (result == QDialog::Accepted)
        FormCloseQuery();
    QDialog::done(result);
}

void TTextSearchDialog::FormCloseQuery()
{
    MoveToTop(cbSearchText, cbSearchText->currentText());
}

QString TTextSearchDialog::SearchText() const
{
    return cbSearchText->currentText();
}

void TTextSearchDialog::SetSearchText(const QString& text)
{
    cbSearchText->setEditText(text);
}

QString TTextSearchDialog::SearchTextHistory() const
{
    return HistoryOf(cbSearchText);
}

void TTextSearchDialog::SetSearchTextHistory(const QString& history)
{
    SetHistory(cbSearchText, history);
}

bool TTextSearchDialog::SearchCaseSensitive() const
{
    return cbSearchCaseSensitive->isChecked();
}

void TTextSearchDialog::SetSearchCaseSensitive(bool on)
{
    cbSearchCaseSensitive->setChecked(on);
}

bool TTextSearchDialog::SearchWholeWords() const
{
    return cbSearchWholeWords->isChecked();
}

void TTextSearchDialog::SetSearchWholeWords(bool on)
{
    cbSearchWholeWords->setChecked(on);
}

bool TTextSearchDialog::SearchFromCursor() const
{
    return cbSearchFromCursor->isChecked();
}

void TTextSearchDialog::SetSearchFromCursor(bool on)
{
    cbSearchFromCursor->setChecked(on);
}

bool TTextSearchDialog::SearchInSelectionOnly() const
{
    return cbSearchSelectedOnly->isChecked();
}

void TTextSearchDialog::SetSearchInSelectionOnly(bool on)
{
    cbSearchSelectedOnly->setChecked(on);
}

bool TTextSearchDialog::SearchRegularExpression() const
{
    return cbRegularExpression->isChecked();
}

void TTextSearchDialog::SetSearchRegularExpression(bool on)
{
    cbRegularExpression->setChecked(on);
}

bool TTextSearchDialog::SearchBackwards() const
{
    return rbBackward->isChecked();
}

void TTextSearchDialog::SetSearchBackwards(bool on)
{
    (on ? rbBackward : rbForward)->setChecked(true);
}
