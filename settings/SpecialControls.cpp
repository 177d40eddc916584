#include "settings/SpecialControls.h"

#include "mainwindow/FileIcons.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "settings/SettingsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

const QStringList kLevels{QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("Max"),
                          QStringLiteral("Ultra"), QStringLiteral("Ultra64")};

bool IsLzma(const QString& method)
{
    return method == QLatin1String("lzma") || method == QLatin1String("lzma2");
}

bool IsNumbered(const QString& method)
{
    return method == QLatin1String("zip") || method == QLatin1String("bzip");
}

// The text before the first "," (all of it when there is none) and the text after it.
std::pair<QString, QString> SplitAtComma(const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {value, QString()};
    return {value.left(comma), value.mid(comma + 1)};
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
    for (const QString& level : kLevels)
        FLevel->addItem(level, level);
    FNumber->setRange(1, 10);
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
    if (method == QLatin1String("zip"))
        FNumber->setValue(ok ? number : 7);
    else if (method == QLatin1String("bzip"))
        FNumber->setValue(ok ? number : 9);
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
    if (method == QLatin1String("zip"))
        FNumber->setValue(7);
    else if (method == QLatin1String("bzip"))
        FNumber->setValue(9);
    else if (IsLzma(method))
        ChooseComboItem(FLevel, QStringLiteral("Max"));
}

void TCompressionControl::ShowLevelControl()
{
    const QString method = Method();
    FLevelPlace->setCurrentIndex(IsLzma(method) ? 0 : IsNumbered(method) ? 1 : 2);
}

void TCompressionControl::SetLevelEnabled(bool enabled)
{
    for (QWidget* level : {static_cast<QWidget*>(FLevel), static_cast<QWidget*>(FNumber)})
        level->setEnabled(enabled && !Blanked());
    if (FLevelLabel)
        FLevelLabel->setEnabled(enabled && !Blanked());
}

// ---------------------------------------------------------------------------------------------

TVersionPairControl::TVersionPairControl(const TSetupDirective& directive, TfrmSettings& form, QWidget* parent)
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
        QObject::connect(button, &QToolButton::clicked, button, [&form, button, nt] { form.ShowVersionMenu(nt, button); });
    }
    for (QWidget* widget : {static_cast<QWidget*>(FWindows), static_cast<QWidget*>(FWindowsButton),
                            static_cast<QWidget*>(FNt), static_cast<QWidget*>(FNtButton)})
        Follow(widget);
    for (QLineEdit* edit : {FWindows, FNt})
        QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { Changed(); });
}

QString TVersionPairControl::Written() const
{
    return FWindows->text() + QLatin1Char(',') + FNt->text();
}

void TVersionPairControl::DoRead(const QString& value)
{
    const auto [windows, nt] = SplitAtComma(value);
    FWindows->setText(windows);
    FNt->setText(nt);
}

void TVersionPairControl::Clear()
{
    FWindows->clear();
    FNt->clear();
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

// ---------------------------------------------------------------------------------------------

namespace {

// A list that fills itself the first time the user reaches for it (opening it, giving it the
// focus, turning the wheel over it), so that a script with tens of thousands of files opens its
// dialog without making every item.
class TLazyComboBox final : public QComboBox {
public:
    TLazyComboBox(std::function<void()> fill, QWidget* parent)
        : QComboBox(parent)
        , FFill(std::move(fill))
    {
    }
    void showPopup() override
    {
        Fill();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Fill();
        QComboBox::focusInEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        Fill();
        QComboBox::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        Fill();
        QComboBox::keyPressEvent(event);
    }

private:
    void Fill()
    {
        if (FFill)
            std::exchange(FFill, {})();
    }
    std::function<void()> FFill;
};

// What the list shows for a [Files] entry: DestDir, "", and DestName or the name of Source.
QString DestinationOf(const QString& line)
{
    TInnoScriptFile entry;
    entry.SetAsText(line);
    const QString destName = entry.DestName();
    return entry.DestDir() + QLatin1Char('\\') + (destName.isEmpty() ? entry.FileName() : destName);
}

} // namespace

TUninstallIconControl::TUninstallIconControl(const TSetupDirective& directive, TInnoScript* script, QWidget* parent)
    : TDirectiveControl(directive, parent)
    , FScript(script)
    , FFile(new TLazyComboBox([this] { FillFiles(); }, Row()))
    , FIcon(new QComboBox(parent))
{
    FFile->setObjectName(QStringLiteral("edtUninsIcon"));
    FIcon->setObjectName(QStringLiteral("edtUninsIconIndex"));
    // Measuring tens of thousands of items would slow the list down.
    FFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FFile->setMinimumContentsLength(30);
    FIcon->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FIcon->setMinimumContentsLength(10);
    FIcon->setIconSize(QSize(32, 32));
    auto* view = new QListView(FFile);
    view->setUniformItemSizes(true);
    FFile->setView(view);
    // A scrolling list, not a menu-like popup, which would measure every item before opening.
    FFile->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    RowLayout()->addWidget(FFile);
    Follow(FFile);
    QObject::connect(FFile, &QComboBox::currentIndexChanged, FFile, [this] {
        if (!Reading())
            RebuildIcons();
        Changed();
    });
    QObject::connect(FIcon, &QComboBox::currentIndexChanged, FIcon, [this] { Changed(); });
}

void TUninstallIconControl::AddRows(QFormLayout* form)
{
    TDirectiveControl::AddRows(form);
    FIconLabel = new QLabel(QStringLiteral("Display icon index:"), Row()->parentWidget());
    auto* row = new QWidget(Row()->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FIcon);
    layout->addStretch();
    form->addRow(FIconLabel, row);
}

void TUninstallIconControl::LoadSection()
{
    FSectionLines.clear();
    if (FScript)
        FScript->SectionStrings(TInnoScriptFile::Header(), FSectionLines);
}

void TUninstallIconControl::FillFiles()
{
    // The file chosen so far stays chosen: the same entry line, or the same text of its own.
    const QString chosenLine = EntryLineOf(FFile->currentIndex());
    const QString chosenText = FFile->currentIndex() < 0 ? QString() : FFile->currentText();
    const bool chosen = FFile->currentIndex() >= 0;
    QStringList captions;
    FEntryLines.clear();
    for (const QString& line : FSectionLines) {
        if (!TInnoScriptFile::IsEntryLine(line))
            continue;
        captions.append(DestinationOf(line));
        FEntryLines.append(line);
    }
    int index = -1;
    for (int i = 0; i < FEntryLines.size() && chosen && index < 0; ++i)
        if (FEntryLines[i] == chosenLine && captions[i] == chosenText)
            index = i;
    if (chosen && index < 0) {
        captions.append(chosenText);
        index = int(captions.size()) - 1;
    }
    const QSignalBlocker blocker(FFile);
    FFile->clear();
    FFile->addItems(captions);
    FFile->setCurrentIndex(index);
    FFilled = true;
}

QString TUninstallIconControl::EntryLineOf(int item) const
{
    return item >= 0 && item < FEntryLines.size() ? FEntryLines[item] : QString();
}

bool TUninstallIconControl::FileChosen() const
{
    return FFile->currentIndex() >= 0;
}

QString TUninstallIconControl::Written() const
{
    if (FFile->currentIndex() < 0)
        return {};
    QString value = FFile->currentText();
    if (FIcon->currentIndex() >= 0) {
        const QString number = FIcon->currentData(kComboValueRole).toString();
        bool ok = false;
        const int index = number.toInt(&ok);
        if (!ok || index >= 1)
            value += QLatin1Char(',') + number;
    }
    return value;
}

void TUninstallIconControl::DoRead(const QString& value)
{
    const auto [file, icon] = SplitAtComma(value);
    // The first entry whose destination equals the file. Only lines that hold the file's name can.
    const QString wanted = TrimText(file);
    const QString name = wanted.mid(wanted.lastIndexOf(QLatin1Char('\\')) + 1);
    int found = -1;
    for (int i = 0; i < FSectionLines.size() && found < 0 && !wanted.isEmpty(); ++i) {
        const QString& line = FSectionLines[i];
        if (line.contains(name, Qt::CaseInsensitive) && TInnoScriptFile::IsEntryLine(line)
            && DestinationOf(line).compare(wanted, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // Until the list is filled it holds only the file read.
    if (!FFilled) {
        FFile->clear();
        FEntryLines.clear();
    }
    int index = -1;
    if (found >= 0) {
        index = int(FEntryLines.indexOf(FSectionLines[found]));
        if (index < 0 && !FFilled) {
            FFile->addItem(DestinationOf(FSectionLines[found]));
            FEntryLines.append(FSectionLines[found]);
            index = 0;
        }
    }
    if (index < 0 && !file.isEmpty()) {
        // A file the script does not install (or names through the preprocessor) is kept.
        FFile->addItem(file);
        index = FFile->count() - 1;
    }
    FFile->setCurrentIndex(index);
    RebuildIcons();
    bool ok = false;
    const int number = TrimText(icon).toInt(&ok);
    if (ok && number >= 0) {
        if (number >= FIcon->count()) {
            // The file's icons could not be read here; the number is kept.
            FIcon->addItem(QStringLiteral("Icon: %1").arg(number), QString::number(number));
            FIcon->setCurrentIndex(FIcon->count() - 1);
        } else {
            FIcon->setCurrentIndex(number);
        }
    } else if (!TrimText(icon).isEmpty()) {
        FIcon->addItem(QStringLiteral("Icon: %1").arg(icon), icon);
        FIcon->setCurrentIndex(FIcon->count() - 1);
    } else if (FIcon->count() > 0) {
        FIcon->setCurrentIndex(0);
    }
}

void TUninstallIconControl::RebuildIcons()
{
    const QSignalBlocker blocker(FIcon);
    FIcon->clear();
    const QString line = EntryLineOf(FFile->currentIndex());
    if (!line.isEmpty() && FScript) {
        TInnoScriptFile entry;
        entry.SetAsText(line);
        const QList<QImage> icons = LoadFileIcons(IconSourcePath(entry, *FScript));
        for (int i = 0; i < icons.size(); ++i)
            FIcon->addItem(QIcon(QPixmap::fromImage(icons[i])), QStringLiteral("Icon: %1").arg(i), QString::number(i));
    }
    if (FIcon->count() > 0)
        FIcon->setCurrentIndex(0);
}

void TUninstallIconControl::Clear()
{
    FFile->setCurrentIndex(-1);
    FIcon->clear();
    PaintBlanked(FFile);
    PaintBlanked(FIcon);
}

void TUninstallIconControl::SetEnabled(bool enabled)
{
    TDirectiveControl::SetEnabled(enabled);
    FIcon->setEnabled(IsEnabled() && FileChosen());
    if (FIconLabel)
        FIconLabel->setEnabled(FIcon->isEnabled());
}
