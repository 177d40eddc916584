#include "settings/DirectiveControls.h"

#include "editors/FileDialogs.h"
#include "editors/InnoBaseForm.h"
#include "model/InnoScript.h"
#include "model/ScriptPaths.h"
#include "model/ScriptText.h"
#include "platform/WindowsPaths.h"
#include "settings/ColourValues.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// Line edits hold values of any length (Qt's default stops at 32767 characters).
void AllowAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace

std::pair<QString, QString> SplitAtComma(const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {value, QString()};
    return {value.left(comma), value.mid(comma + 1)};
}

bool IsTrueValue(const QString& value)
{
    const QString v = TrimText(value).toLower();
    return v == QLatin1String("true") || v == QLatin1String("yes");
}

// ---------------------------------------------------------------------------------------------

TDirectiveControl::TDirectiveControl(const TSetupDirective& directive, QWidget* parent)
    : FDirective(directive)
    , FRow(new QWidget(parent))
    , FRowLayout(new QHBoxLayout(FRow))
{
    FRowLayout->setContentsMargins(0, 0, 0, 0);
}

TDirectiveControl::~TDirectiveControl() = default;

void TDirectiveControl::Read(const QString& value)
{
    FReading = true;
    DoRead(value);
    FReading = false;
}

void TDirectiveControl::AddRows(QFormLayout* form)
{
    FLabel = new QLabel(FDirective.label, FRow->parentWidget());
    if (!FWidgets.isEmpty())
        FLabel->setBuddy(FWidgets.first());
    form->addRow(FLabel, FRow);
}

void TDirectiveControl::Blank()
{
    FReading = true;
    Clear();
    FReading = false;
    FBlanked = true;
    SetEnabled(false);
}

void TDirectiveControl::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    for (QWidget* widget : FWidgets)
        widget->setEnabled(IsEnabled());
    if (FLabel)
        FLabel->setEnabled(IsEnabled());
}

void TDirectiveControl::AddToRow(QWidget* widget)
{
    FRowLayout->addWidget(widget);
}

void TDirectiveControl::Changed() const
{
    if (FOnChange && !FReading)
        FOnChange();
}

void TDirectiveControl::PaintBlanked(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    widget->setPalette(palette);
}

// ---------------------------------------------------------------------------------------------

TTextControl::TTextControl(const TSetupDirective& directive, TfrmInnoBase& form, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FForm(form)
    , FEdit(new QLineEdit(Row()))
{
    FEdit->setObjectName(directive.control);
    FEdit->setPlaceholderText(directive.hint);
    AllowAnyLength(FEdit);
    RowLayout()->addWidget(FEdit);
    Follow(FEdit);
    form.AttachEditMenu(FEdit);
    if (directive.kind == TDirectiveKind::File || directive.kind == TDirectiveKind::Folder) {
        auto* browse = new QToolButton(Row());
        browse->setObjectName(directive.control + QStringLiteral("Browse"));
        browse->setText(QStringLiteral("..."));
        RowLayout()->addWidget(browse);
        Follow(browse);
        QObject::connect(browse, &QToolButton::clicked, FEdit, [this, &form] { Browse(form); });
    }
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] { Changed(); });
}

QString TTextControl::Written() const
{
    return FEdit->text();
}

void TTextControl::DoRead(const QString& value)
{
    FEdit->setText(value);
}

QString TTextControl::Problem() const
{
    const QString value = TrimText(FEdit->text());
    // A preprocessor expression is the preprocessor's to read.
    if (Directive().name != QLatin1String("SetupIconFile") || value.isEmpty() || value.contains(QLatin1Char('{')))
        return {};
    const TInnoScript* script = FForm.Script();
    QString path = value;
    QString base = script ? script->ScriptFolder() : QString();
    if (path.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        path = path.mid(9);
        base = script ? script->InnoSetupDir() : QString();
    }
    const QString host = platform::HostPathFromWindows(path, base);
    QFile file(host);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The installation icon %1 cannot be read: the compiler needs the file.").arg(value);
    // An icon file starts with a reserved 0 and the resource type 1.
    if (file.read(4) != QByteArray("\0\0\1\0", 4))
        return QStringLiteral("The installation icon %1 is not an icon (.ico) file.").arg(value);
    return {};
}

void TTextControl::Clear()
{
    FEdit->clear();
    PaintBlanked(FEdit);
}

void TTextControl::Browse(TfrmInnoBase& form)
{
    const QString folder = form.Script() ? form.Script()->ScriptFolder() : QString();
    const QString all = QStringLiteral("All Files (*.*)");
    TFileDialogs& dialogs = TFileDialogs::Current();
    // The log file and the manifest are written, the others read.
    const bool written = Directive().name == QLatin1String("LogFile") || Directive().name == QLatin1String("OutputManifestFile");
    const QString chosen = Directive().kind == TDirectiveKind::Folder ? dialogs.ExistingDirectory(form.Form(), Directive().label, folder)
                           : written ? dialogs.SaveFileName(form.Form(), Directive().label, folder, all)
                                     : dialogs.OpenFileName(form.Form(), Directive().label, folder, all);
    if (chosen.isEmpty())
        return;
    // [Setup] paths are read by the compiler, which takes them from the script's folder or as
    // Windows paths; the log file is ours.
    const bool ours = Directive().group == TDirectiveGroup::CorvaneSettings;
    FEdit->setText(ours ? chosen : form.Script() ? PathForScript(*form.Script(), chosen) : platform::WindowsPathFromHost(chosen));
}

// ---------------------------------------------------------------------------------------------

TFlagControl::TFlagControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FBox(new QCheckBox(Row()))
{
    FBox->setObjectName(directive.control);
    RowLayout()->addWidget(FBox);
    Follow(FBox);
    QObject::connect(FBox, &QCheckBox::toggled, FBox, [this] { Changed(); });
}

void TFlagControl::AddRows(QFormLayout* form)
{
    // A caption with a colon stands beside the box; one without is the box's own text.
    if (Directive().label.endsWith(QLatin1Char(':'))) {
        TDirectiveControl::AddRows(form);
        return;
    }
    FBox->setText(Directive().label);
    RowLayout()->addStretch();
    form->addRow(Row());
}

QString TFlagControl::Written() const
{
    return FBox->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
}

bool TFlagControl::Checked() const
{
    return FBox->isChecked();
}

void TFlagControl::DoRead(const QString& value)
{
    FBox->setChecked(IsTrueValue(value));
}

void TFlagControl::Clear()
{
    FBox->setChecked(false);
}

// ---------------------------------------------------------------------------------------------

bool ChooseComboItem(QComboBox* combo, const QString& text, bool keepForeign)
{
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i, kComboForeignRole).toBool())
            combo->removeItem(i);
    const QString wanted = TrimText(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i, kComboValueRole).toString().compare(wanted, Qt::CaseInsensitive) == 0
            || combo->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    if (!keepForeign || text.isEmpty()) {
        combo->setCurrentIndex(-1);
        return false;
    }
    combo->addItem(text, text);
    combo->setItemData(combo->count() - 1, true, kComboForeignRole);
    combo->setCurrentIndex(combo->count() - 1);
    return false;
}

TChoiceControl::TChoiceControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FCombo(new QComboBox(Row()))
{
    FCombo->setObjectName(directive.control);
    if (directive.kind == TDirectiveKind::Direction) {
        FCombo->addItem(QStringLiteral("Top to bottom"), QStringLiteral("toptobottom"));
        FCombo->addItem(QStringLiteral("Left to right"), QStringLiteral("lefttoright"));
    } else {
        for (const QString& item : directive.choices)
            FCombo->addItem(item, item);
    }
    FCombo->setMinimumContentsLength(12);
    RowLayout()->addWidget(FCombo);
    RowLayout()->addStretch();
    Follow(FCombo);
    QObject::connect(FCombo, &QComboBox::currentIndexChanged, FCombo, [this] { Changed(); });
}

QString TChoiceControl::Written() const
{
    return FCombo->currentIndex() < 0 ? QString() : FCombo->currentData(kComboValueRole).toString();
}

void TChoiceControl::DoRead(const QString& value)
{
    // An empty direction leaves the choice as it was.
    if (Directive().kind == TDirectiveKind::Direction && TrimText(value).isEmpty())
        return;
    ChooseComboItem(FCombo, value);
}

void TChoiceControl::Clear()
{
    FCombo->setCurrentIndex(-1);
    PaintBlanked(FCombo);
}

// ---------------------------------------------------------------------------------------------

TNumberControl::TNumberControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FEdit(new QLineEdit(Row()))
{
    FEdit->setObjectName(directive.control);
    AllowAnyLength(FEdit);
    FEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*-?\\d*\\s*|\\{.*")), FEdit));
    FEdit->setMaximumWidth(160);
    RowLayout()->addWidget(FEdit);
    RowLayout()->addStretch();
    Follow(FEdit);
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this] { Changed(); });
}

QString TNumberControl::Written() const
{
    bool ok = false;
    const qint64 number = TrimText(FEdit->text()).toLongLong(&ok);
    return ok ? QString::number(number) : FEdit->text();
}

QString TNumberControl::Problem() const
{
    const QString text = TrimText(FEdit->text());
    if (text.isEmpty() || text.startsWith(QLatin1Char('{')))
        return {};
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    const TNumberLimits limits = NumberLimits(Directive().name);
    if (ok && number >= limits.min && number <= limits.max)
        return {};
    return QStringLiteral("%1 must be a whole number from %2 to %3.")
        .arg(Directive().name, QString::number(limits.min), QString::number(limits.max));
}

void TNumberControl::DoRead(const QString& value)
{
    FEdit->setText(value);
}

void TNumberControl::Clear()
{
    FEdit->clear();
    PaintBlanked(FEdit);
}

// ---------------------------------------------------------------------------------------------

TColourControl::TColourControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FCombo(new QComboBox(Row()))
    , FSwatch(new QLabel(Row()))
    , FPick(new QToolButton(Row()))
{
    FCombo->setObjectName(directive.control);
    FCombo->setEditable(true);
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    AllowAnyLength(FCombo->lineEdit());
    for (const TNamedColour& colour : NamedColours())
        FCombo->addItem(colour.name);
    FCombo->setMinimumContentsLength(16);
    FCombo->setMaxVisibleItems(16);
    FSwatch->setFixedSize(22, 16);
    FSwatch->setFrameShape(QFrame::Box);
    FSwatch->setAutoFillBackground(true);
    FPick->setObjectName(directive.control + QStringLiteral("Pick"));
    FPick->setText(QStringLiteral("..."));
    FPick->setToolTip(QStringLiteral("Choose a colour"));
    RowLayout()->addWidget(FSwatch);
    RowLayout()->addWidget(FCombo);
    RowLayout()->addWidget(FPick);
    RowLayout()->addStretch();
    Follow(FCombo);
    Follow(FPick);
    QObject::connect(FCombo, &QComboBox::editTextChanged, FCombo, [this] {
        ShowSwatch();
        Changed();
    });
    QObject::connect(FPick, &QToolButton::clicked, FCombo, [this] {
        const std::optional<quint32> code = ParseColourValue(FCombo->currentText());
        const QColor start = code ? ScreenColour(*code) : QColor(Qt::white);
        const QColor chosen = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), FCombo->window());
        if (chosen.isValid())
            FCombo->setEditText(ColourValueText(ColourCode(chosen)));
    });
    ShowSwatch();
}

QString TColourControl::Written() const
{
    const QString text = FCombo->currentText();
    const std::optional<quint32> code = ParseColourValue(text);
    return code ? ColourValueText(*code) : text;
}

void TColourControl::DoRead(const QString& value)
{
    // A colour shows in its written form; anything else as it stands.
    const std::optional<quint32> code = ParseColourValue(value);
    FCombo->setEditText(code ? ColourValueText(*code) : value);
}

void TColourControl::Clear()
{
    FCombo->setEditText(QString());
    PaintBlanked(FCombo);
}

void TColourControl::ShowSwatch()
{
    const std::optional<quint32> code = ParseColourValue(FCombo->currentText());
    const QColor colour = code ? ScreenColour(*code) : QColor();
    QPalette palette = FSwatch->palette();
    palette.setColor(QPalette::Window, colour.isValid() ? colour : palette.color(QPalette::Button));
    FSwatch->setPalette(palette);
}

// ---------------------------------------------------------------------------------------------

TLogMethodControl::TLogMethodControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FOverwrite(new QRadioButton(QStringLiteral("Overwrite"), Row()))
    , FAppend(new QRadioButton(QStringLiteral("Append"), Row()))
{
    FOverwrite->setObjectName(QStringLiteral("cbLogOverwrite"));
    FAppend->setObjectName(QStringLiteral("cbLogAppend"));
    RowLayout()->addWidget(FOverwrite);
    RowLayout()->addWidget(FAppend);
    RowLayout()->addStretch();
    Follow(FOverwrite);
    Follow(FAppend);
    QObject::connect(FOverwrite, &QRadioButton::toggled, FOverwrite, [this] { Changed(); });
}

QString TLogMethodControl::Written() const
{
    return FOverwrite->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
}

void TLogMethodControl::DoRead(const QString& value)
{
    if (IsTrueValue(value))
        FOverwrite->setChecked(true);
    else
        FAppend->setChecked(true);
}

void TLogMethodControl::Clear()
{
    FAppend->setChecked(true);
}
