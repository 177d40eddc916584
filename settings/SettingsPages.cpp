// The window of TfrmSettings: title, navigation list, one page per caption, link and buttons.
#include "settings/SettingsForm.h"

#include "editors/MessageBoxes.h"
#include "settings/DirectiveControls.h"
#include "settings/OtherDirectivesPage.h"
#include "catalogue/SetupDirectives.h"
#include "settings/CompoundControls.h"
#include "settings/UninstallIconControl.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives each navigation row a standard style icon; the modulo reuses the 14 pictures, so page
// index 14 gets the same icon as page 0.
QStyle::StandardPixmap PagePicture(int page)
{
    static const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_DesktopIcon,          QStyle::SP_FileDialogInfoView, QStyle::SP_DirIcon,
        QStyle::SP_ComputerIcon,         QStyle::SP_DriveHDIcon,        QStyle::SP_DriveCDIcon,
        QStyle::SP_FileDialogListView,   QStyle::SP_FileDialogDetailedView, QStyle::SP_DirHomeIcon,
        QStyle::SP_MessageBoxInformation, QStyle::SP_TrashIcon,         QStyle::SP_DirLinkIcon,
        QStyle::SP_FileIcon,             QStyle::SP_FileDialogContentsView};
    return pictures[page % int(std::size(pictures))];
}

QWidget* TitlePanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("pnlTitle"));
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    // The panel's window colour is taken from the palette's Base colour, so the title strip shares
    // the background of edit fields instead of the dialog's.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    panel->setPalette(palette);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(QStringLiteral("Installation Setup Options"), panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = new QLabel(QStringLiteral("Specify the project setup options"), panel);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    return panel;
}

QLabel* PageHeading(const QString& caption, QWidget* page)
{
    auto* heading = new QLabel(caption, page);
    QFont font = heading->font();
    font.setBold(true);
    // The heading is 1.2 times the page's font size, e.g. 9 points becomes 10.8.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return heading;
}

// The control for a directive of the table.
std::unique_ptr<TDirectiveControl> makeDirectiveControl(const TSetupDirective& directive, TfrmInnoBase& form,
                                                        QWidget* parent)
{
    // Text, File and Folder share the text control, and Choice and Direction share the choice
    // control; only the text and version pair controls get the form, and the uninstall icon
    // control gets its script.
    switch (directive.kind) {
    case TDirectiveKind::Text:
    case TDirectiveKind::File:
    case TDirectiveKind::Folder:
        return std::make_unique<TTextControl>(directive, form, parent);
    case TDirectiveKind::Flag:
        return std::make_unique<TFlagControl>(directive, parent);
    case TDirectiveKind::Choice:
    case TDirectiveKind::Direction:
        return std::make_unique<TChoiceControl>(directive, parent);
    case TDirectiveKind::Number:
        return std::make_unique<TNumberControl>(directive, parent);
    case TDirectiveKind::Colour:
        return std::make_unique<TColourControl>(directive, parent);
    case TDirectiveKind::Compression:
        return std::make_unique<TCompressionControl>(directive, parent);
    case TDirectiveKind::VersionPair:
        return std::make_unique<TVersionPairControl>(directive, form, parent);
    case TDirectiveKind::UninstallIcon:
        return std::make_unique<TUninstallIconControl>(directive, form.Script(), parent);
    case TDirectiveKind::LogMethod:
        return std::make_unique<TLogMethodControl>(directive, parent);
    }
    // Reached only for a kind value that none of the cases names.
    return nullptr;
}

} // namespace

// Builds the navigation list and one scrolling page per caption, then every directive control,
// then the page layouts, the extra buttons, the Other Directives page and the bottom row. The
// controls must exist before BuildPage, AddPresetsButton and AddGenerateButton, which look them up
// by name.
void TfrmSettings::BuildWindow()
{
    JvImageListBox1 = new QListWidget(this);
    JvImageListBox1->setObjectName(QStringLiteral("JvImageListBox1"));
    JvImageListBox1->setIconSize(QSize(16, 16));
    JvImageListBox1->setSpacing(2);
    JvImageListBox1->setUniformItemSizes(true);
    JvImageListBox1->setFixedWidth(190);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Pages first, so that each control is made on its page, in the table's order.
    const QStringList& captions = SettingsPageCaptions();
    QHash<QString, QWidget*> pages;
    for (int i = 0; i < captions.size(); ++i) {
        // List rows and stacked pages are added in the same caption order, so a list row number is
        // also the stack index that SelectPage and BuildPage rely on.
        JvImageListBox1->addItem(new QListWidgetItem(style()->standardIcon(PagePicture(i)), captions[i]));
        auto* scroll = new QScrollArea(PageControl1);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(scroll);
        // The object name is "page" plus the caption without spaces, e.g. "System Requirements"
        // gives "pageSystemRequirements".
        page->setObjectName(QStringLiteral("page") + QString(captions[i]).remove(QLatin1Char(' ')));
        scroll->setWidget(page);
        PageControl1->addWidget(scroll);
        pages.insert(captions[i], page);
    }
    for (const TSetupDirective& directive : SetupDirectives()) {
        // pages.value yields a null parent for a directive whose page matches no caption.
        FControls.push_back(makeDirectiveControl(directive, *this, pages.value(directive.page)));
        // Keys are lower case; a later directive with the same name in another case replaces the
        // earlier entry here, while both stay in FControls.
        FByName.insert(directive.name.toLower(), FControls.back().get());
    }
    for (const QString& caption : captions)
        if (caption != OtherDirectivesPage())
            BuildPage(caption);
    // These add buttons into the rows of the DiskSpanning and AppID controls, so they follow the
    // page building.
    AddPresetsButton();
    AddGenerateButton();
    QWidget* otherPage = pages.value(OtherDirectivesPage());
    OtherDirectives = new TOtherDirectivesPage(otherPage);
    auto* otherLayout = new QVBoxLayout(otherPage);
    otherLayout->addWidget(PageHeading(OtherDirectivesPage(), otherPage));
    otherLayout->addWidget(OtherDirectives, 1);

    lblDisabledSettings = new QLabel(
        QStringLiteral("<a href=\"why\">[Click here to find out why some of the settings are disabled]</a>"), this);
    lblDisabledSettings->setObjectName(QStringLiteral("lblDisabledSettings"));
    // The link starts hidden; its href is ignored, since any activation opens the same
    // explanation.
    lblDisabledSettings->hide();
    connect(lblDisabledSettings, &QLabel::linkActivated, this, [this] { ShowDisabledExplanation(); });
    Button3 = new QPushButton(QStringLiteral("&Ok"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button3, &QPushButton::clicked, this, [this] {
        // A false result leaves the dialog open with the user's edits in the controls.
        if (WriteSettings())
            accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    connect(JvImageListBox1, &QListWidget::currentRowChanged, this, [this](int row) { SelectPage(row); });

    auto* body = new QHBoxLayout;
    body->addWidget(JvImageListBox1);
    body->addWidget(PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblDisabledSettings);
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    // Top to bottom: title strip, then list and pages side by side with the pages taking the spare
    // width, then the link and buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel(this));
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(820, 640);
}

// Finds the scroll area at the caption's position and lays out its heading, the version grid for
// System Requirements, a form of the page's controls and a closing stretch.
QWidget* TfrmSettings::BuildPage(const QString& caption)
{
    const int index = int(SettingsPageCaptions().indexOf(caption));
    // The stack holds scroll areas, so the page itself is the scroll area's inner widget.
    auto* page = static_cast<QScrollArea*>(PageControl1->widget(index))->widget();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(PageHeading(caption, page));
    if (caption == QLatin1String("System Requirements"))
        layout->addWidget(BuildSystemRequirements(page));
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);
    layout->addStretch();
    for (const auto& control : FControls)
        if (control->Directive().page == caption && control->Directive().kind != TDirectiveKind::VersionPair)
            control->AddRows(form);
    return page;
}

// Row 0 holds the two headings, each spanning an edit column and its button column; column 0 holds
// the row labels; columns 1 and 3 hold the edits and take the extra width.
QWidget* TfrmSettings::BuildSystemRequirements(QWidget* page)
{
    // Columns: the minimum version and the first version the setup does not run on; rows:
    // Windows and Windows NT.
    auto* box = new QWidget(page);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 8);
    // The static casts rely on MinVersion and OnlyBelowVersion being VersionPair directives in the
    // table.
    auto* min = static_cast<TVersionPairControl*>(Control(QStringLiteral("MinVersion")));
    auto* below = static_cast<TVersionPairControl*>(Control(QStringLiteral("OnlyBelowVersion")));
    grid->addWidget(new QLabel(QStringLiteral("Minimum Windows version"), box), 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Only below version"), box), 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Windows:"), box), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Windows NT:"), box), 2, 0);
    grid->addWidget(min->WindowsEdit(), 1, 1);
    grid->addWidget(min->WindowsButton(), 1, 2);
    grid->addWidget(min->NtEdit(), 2, 1);
    grid->addWidget(min->NtButton(), 2, 2);
    grid->addWidget(below->WindowsEdit(), 1, 3);
    grid->addWidget(below->WindowsButton(), 1, 4);
    grid->addWidget(below->NtEdit(), 2, 3);
    grid->addWidget(below->NtButton(), 2, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

// Adds a drop-down of four disk presets to the DiskSpanning row.
void TfrmSettings::AddPresetsButton()
{
    JvSpeedButton1 = new QToolButton(this);
    JvSpeedButton1->setObjectName(QStringLiteral("JvSpeedButton1"));
    JvSpeedButton1->setText(QStringLiteral("Presets..."));
    JvSpeedButton1->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(JvSpeedButton1);
    menu->setObjectName(QStringLiteral("popupPresets"));
    const struct {
        const char* caption;
        const char* sliceSize;
        const char* slices;
    } presets[] = {
        {"DVD - 4.7 GB", "1566000000", "3"},
        {"DVD - 8.5 GB (dual-layer)", "1708200000", "5"},
        {"CD - 700 MB (80-minute)", "736000000", "1"},
        {"Floppy Disk - 1.44 MB", "1457664", "1"},
    };
    // Choosing "DVD - 4.7 GB", for instance, writes 1566000000 into the DiskSliceSize edit and 3
    // into SlicesPerDisk; the DiskSpanning control itself is left as it is.
    auto* sliceSize = static_cast<TNumberControl*>(Control(QStringLiteral("DiskSliceSize")));
    auto* slices = static_cast<TNumberControl*>(Control(QStringLiteral("SlicesPerDisk")));
    for (const auto& preset : presets) {
        QAction* item = menu->addAction(QString::fromLatin1(preset.caption));
        const QString size = QString::fromLatin1(preset.sliceSize);
        const QString count = QString::fromLatin1(preset.slices);
        // The lambda copies the two control pointers and both strings, so the presets array need
        // not outlive this method.
        connect(item, &QAction::triggered, this, [sliceSize, slices, size, count] {
            sliceSize->Edit()->setText(size);
            slices->Edit()->setText(count);
        });
    }
    JvSpeedButton1->setMenu(menu);
    TDirectiveControl* spanning = Control(QStringLiteral("DiskSpanning"));
    // Reparented into the DiskSpanning row so that it shows beside that control, not on the dialog
    // itself.
    JvSpeedButton1->setParent(spanning->Row());
    spanning->AddToRow(JvSpeedButton1);
}

void TfrmSettings::AddGenerateButton()
{
    TDirectiveControl* appId = Control(QStringLiteral("AppID"));
    // The Generate button is made directly in the AppID control's row and added there.
    Button1 = new QPushButton(QStringLiteral("Generate"), appId->Row());
    Button1->setObjectName(QStringLiteral("Button1"));
    appId->AddToRow(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { GenerateAppId(); }); });
}
