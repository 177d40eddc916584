#include "settings/CompoundControls.h"

#include "editors/InnoBaseForm.h"
#include "model/CompilerRules.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "platform/InnoSetupLocations.h"
#include "catalogue/SetupDirectives.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <limits>

namespace {

bool IsLzma(const QString& method)
{
    return method == QLatin1String("lzma") || method == QLatin1String("lzma2");
}

bool IsNumbered(const QString& method)
{
    return method == QLatin1String("zip") || method == QLatin1String("bzip");
}

} // namespace

// ---------------------------------------------------------------------------------------------

TCompressionControl::TCompressionControl(const TSetupDirective& directive, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FMethod(new QComboBox(Row()))
    , FLevel(new QComboBox(parent))
    , FNumber(new QSpinBox(parent))
    , FLevelPlace(new QStackedWidget(parent))
{
    FMethod->setObjectName(QStringLiteral("edtCompressionMethod"));
    FLevel->setObjectName(QStringLiteral("edtCompressionLevelStr"));
    FNumber->setObjectName(QStringLiteral("edtCompressionLevelInt"));
    for (const QString& method : directive.choices)
        FMethod->addItem(method, method);
    for (const QString& level : CompressionLevels())
        FLevel->addItem(level, level);
    FNumber->setRange(1, 9);
    FMethod->setMinimumContentsLength(12);
    FLevel->setMinimumContentsLength(12);
    RowLayout()->addWidget(FMethod);
    RowLayout()->addStretch();
    // The named level, the number, or nothing (method "none"), at the same place.
    FLevelPlace->addWidget(FLevel);
    FLevelPlace->addWidget(FNumber);
    FLevelPlace->addWidget(new QWidget(FLevelPlace));
    FLevelPlace->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Follow(FMethod);
    QObject::connect(FMethod, &QComboBox::currentIndexChanged, FMethod, [this] {
        if (!Reading())
            MethodChosen();
        ShowLevelControl();
        Changed();
    });
    QObject::connect(FLevel, &QComboBox::currentIndexChanged, FLevel, [this] { Changed(); });
    QObject::connect(FNumber, &QSpinBox::valueChanged, FNumber, [this] { Changed(); });
    ShowLevelControl();
}

void TCompressionControl::AddRows(QFormLayout* form)
{
    TDirectiveControl::AddRows(form);
    FLevelLabel = new QLabel(QStringLiteral("Compression level:"), Row()->parentWidget());
    form->addRow(FLevelLabel, FLevelPlace);
}

QString TCompressionControl::Method() const
{
    return FMethod->currentIndex() < 0 ? QString() : FMethod->currentData(kComboValueRole).toString();
}

QString TCompressionControl::Written() const
{
    const QString method = Method();
    if (IsLzma(method) && FLevel->currentIndex() >= 0)
        return method + QLatin1Char('/') + FLevel->currentData(kComboValueRole).toString();
    if (IsNumbered(method))
        return method + QLatin1Char('/') + QString::number(FNumber->value());
    return method;
}

void TCompressionControl::DoRead(const QString& value)
{
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    const QString methodText = slash < 0 ? value : value.left(slash);
    const QString level = slash < 0 ? QString() : value.mid(slash + 1);
    if (!ChooseComboItem(FMethod, methodText, false) && !TrimText(value).isEmpty()) {
        // A method the list does not offer keeps the whole value.
        FMethod->addItem(value, value);
        FMethod->setItemData(FMethod->count() - 1, true, kComboForeignRole);
        FMethod->setCurrentIndex(FMethod->count() - 1);
    }
    const QString method = Method();
    bool ok = false;
    const int number = TrimText(level).toInt(&ok);
    if (IsNumbered(method)) {
        const int value = ok ? number : DefaultNumber(method);
        // A number the script holds outside the compiler's range is shown as it is.
        const auto [lowest, highest] = NumberRange(method);
        FNumber->setRange(std::min(lowest, value), std::max(highest, value));
        FNumber->setValue(value);
    }
    else if (IsLzma(method))
        ChooseComboItem(FLevel, level, !TrimText(level).isEmpty());
    if (FLevel->currentIndex() < 0)
        ChooseComboItem(FLevel, QStringLiteral("Max"));
    ShowLevelControl();
}

void TCompressionControl::Clear()
{
    FMethod->setCurrentIndex(-1);
    PaintBlanked(FMethod);
    FNumber->clear();
    PaintBlanked(FNumber);
}

void TCompressionControl::MethodChosen()
{
    const QString method = Method();
    if (IsNumbered(method)) {
        const auto [lowest, highest] = NumberRange(method);
        FNumber->setRange(lowest, highest);
        FNumber->setValue(std::clamp(DefaultNumber(method), lowest, highest));
    } else if (IsLzma(method)) {
        // Max, or the first level the method takes when it does not take Max.
        const QStringList levels = LevelsOf(method);
        if (levels.isEmpty() || levels.contains(QStringLiteral("Max"), Qt::CaseInsensitive))
            ChooseComboItem(FLevel, QStringLiteral("Max"));
        else
            FLevel->setCurrentIndex(FLevel->findData(levels.first(), kComboValueRole, Qt::MatchFixedString));
    }
}

int TCompressionControl::DefaultNumber(const QString& method)
{
    return method == QLatin1String("zip") ? 7 : 9;
}

std::pair<int, int> TCompressionControl::NumberRange(const QString& method) const
{
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (const QString& level : LevelsOf(method)) {
        bool ok = false;
        const int number = level.toInt(&ok);
        if (ok) {
            lowest = std::min(lowest, number);
            highest = std::max(highest, number);
        }
    }
    if (lowest > highest)
        return {1, 9}; // the levels zip and bzip take
    return {lowest, highest};
}

void TCompressionControl::OfferValues(const QStringList& values)
{
    FValues = values;
    // A named level the compiler adds gets an item of its own.
    for (const QString& method : {QStringLiteral("lzma"), QStringLiteral("lzma2")})
        for (const QString& level : LevelsOf(method))
            if (FLevel->findData(level, kComboValueRole, Qt::MatchFixedString) < 0)
                FLevel->addItem(level, level);
    if (IsNumbered(Method())) {
        const auto [lowest, highest] = NumberRange(Method());
        FNumber->setRange(std::min(lowest, FNumber->value()), std::max(highest, FNumber->value()));
    }
    ShowLevelControl();
}

QStringList TCompressionControl::LevelsOf(const QString& method) const
{
    QStringList levels;
    const QString prefix = method + QLatin1Char('/');
    for (const QString& value : FValues)
        if (value.startsWith(prefix, Qt::CaseInsensitive))
            levels.append(value.mid(prefix.size()));
    return levels;
}

bool TCompressionControl::OffersLevel(const QString& level) const
{
    const int index = FLevel->findData(level, kComboValueRole, Qt::MatchFixedString);
    const auto* view = qobject_cast<const QListView*>(FLevel->view());
    return index >= 0 && !(view && view->isRowHidden(index));
}

void TCompressionControl::ShowLevelControl()
{
    const QString method = Method();
    FLevelPlace->setCurrentIndex(IsLzma(method) ? 0 : IsNumbered(method) ? 1 : 2);
    const QStringList levels = LevelsOf(method);
    auto* view = qobject_cast<QListView*>(FLevel->view());
    if (levels.isEmpty() || !IsLzma(method) || !view)
        return;
    // A level the script holds stays offered, whatever the method takes.
    for (int i = 0; i < FLevel->count(); ++i) {
        const bool foreign = FLevel->itemData(i, kComboForeignRole).toBool();
        const bool taken = levels.contains(FLevel->itemData(i, kComboValueRole).toString(), Qt::CaseInsensitive);
        view->setRowHidden(i, !foreign && !taken);
    }
}

void TCompressionControl::SetLevelEnabled(bool enabled)
{
    for (QWidget* level : {static_cast<QWidget*>(FLevel), static_cast<QWidget*>(FNumber)})
        level->setEnabled(enabled && !Blanked());
    if (FLevelLabel)
        FLevelLabel->setEnabled(enabled && !Blanked());
}

// ---------------------------------------------------------------------------------------------

TVersionPairControl::TVersionPairControl(const TSetupDirective& directive, TfrmInnoBase& form, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FWindows(new QLineEdit(parent))
    , FNt(new QLineEdit(parent))
    , FWindowsButton(new QToolButton(parent))
    , FNtButton(new QToolButton(parent))
{
    const bool min = directive.name == QLatin1String("MinVersion");
    FWindows->setObjectName(min ? QStringLiteral("cbMinWindows") : QStringLiteral("cbOnlyBelowWindows"));
    FNt->setObjectName(min ? QStringLiteral("cbMinWindowsNT") : QStringLiteral("cbOnlyBelowWindowsNT"));
    FWindowsButton->setObjectName(min ? QStringLiteral("JvSpeedButton2") : QStringLiteral("JvSpeedButton3"));
    FNtButton->setObjectName(min ? QStringLiteral("JvSpeedButton5") : QStringLiteral("JvSpeedButton4"));
    for (QToolButton* button : {FWindowsButton, FNtButton}) {
        button->setArrowType(Qt::DownArrow);
        button->setToolTip(QStringLiteral("Choose a version"));
        const bool nt = button == FNtButton;
        QObject::connect(button, &QToolButton::clicked, button, [&form, button, nt] { form.PopupVersionMenu(nt, button); });
    }
    // Inno Setup 6 takes no Windows 9x version: its box is offered only to empty a value the
    // script holds.
    FModern = platform::IsModernCompiler(form.Script() ? form.Script()->InnoSetupDir() : QString());
    FWindowsButton->setVisible(!FModern);
    for (QWidget* widget : {static_cast<QWidget*>(FWindows), static_cast<QWidget*>(FWindowsButton),
                            static_cast<QWidget*>(FNt), static_cast<QWidget*>(FNtButton)})
        if (!FModern || (widget != FWindows && widget != FWindowsButton))
            Follow(widget);
    for (QLineEdit* edit : {FWindows, FNt})
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Changed(); });
}

namespace {

// A version box's text, with 0 (no limit) written as nothing.
QString versionIn(const QLineEdit* edit)
{
    const QString text = TrimText(edit->text());
    return text == QLatin1String("0") ? QString() : text;
}

// A Windows version as major, minor, build, service pack.
std::array<int, 4> versionParts(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?(?:sp(\\d+))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
}

} // namespace

QString TVersionPairControl::Written() const
{
    // An empty box stands for 0; a limit for Windows NT alone is written in the one-part form
    // Inno Setup 6 documents, and no limit at all removes the line.
    const QString windows = versionIn(FWindows);
    const QString nt = versionIn(FNt);
    if (windows.isEmpty())
        return nt;
    return windows + QLatin1Char(',') + (nt.isEmpty() ? QStringLiteral("0") : nt);
}

QString TVersionPairControl::Problem() const
{
    const bool min = Directive().name == QLatin1String("MinVersion");
    const QString windows = versionIn(FWindows);
    const QString nt = versionIn(FNt);
    if (!windows.isEmpty()) {
        if (FModern)
            return QStringLiteral("%1: Inno Setup 6 supports no Windows 9x version; empty the Windows box.")
                .arg(Directive().name);
        if (QString problem = compiler_rules::VersionNumberProblem(windows, Directive().name); !problem.isEmpty())
            return problem;
    }
    if (nt.isEmpty())
        return {};
    if (QString problem = compiler_rules::VersionNumberProblem(nt, Directive().name); !problem.isEmpty())
        return problem;
    if (!FModern)
        return {};
    // Setup itself runs on Windows 7 (6.1) and newer.
    const std::array<int, 4> parts = versionParts(nt);
    const std::array<int, 4> windows7{6, 1, 0, 0};
    if (min && parts < windows7)
        return QStringLiteral("MinVersion must be at least 6.1 (Windows 7): Inno Setup 6 makes no setup that runs on older "
                              "Windows.");
    if (!min && parts <= windows7)
        return QStringLiteral("OnlyBelowVersion must be higher than 6.1 (Windows 7), or empty for no upper limit.");
    return {};
}

void TVersionPairControl::DoRead(const QString& value)
{
    // A value without a comma is the Windows NT version, as Inno Setup 6 reads it.
    const auto [windows, nt] = value.contains(QLatin1Char(',')) ? SplitAtComma(value)
                                                                 : std::pair<QString, QString>{QString(), value};
    FWindows->setText(windows);
    FNt->setText(nt);
    if (FModern)
        FWindows->setEnabled(!versionIn(FWindows).isEmpty());
}

void TVersionPairControl::Clear()
{
    FWindows->clear();
    FNt->clear();
    if (FModern)
        FWindows->setEnabled(false);
    PaintBlanked(FWindows);
    PaintBlanked(FNt);
}

bool TVersionPairControl::VersionChosen(QWidget* button, const QString& version)
{
    if (button == FWindowsButton)
        FWindows->setText(version);
    else if (button == FNtButton)
        FNt->setText(version);
    else
        return false;
    return true;
}
