#include "settings/UninstallIconControl.h"

#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "widgets/FileIcons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPixmap>

#include <functional>
#include <utility>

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
    return entry.Destination();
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
