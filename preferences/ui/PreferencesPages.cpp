// The controls of the preferences window, page by page.
#include "preferences/ui/PreferencesForm.h"

#include "editors/FileDialogs.h"
#include "language/HighlightSchemes.h"
#include "preferences/ui/ColorCodeButton.h"
#include "widgets/Scintilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

const char* const kNavigation[] = {"General Settings", "Editor Options", "Inno Setup Highlighting",
                                    "Pascal Highlighting", "Internet Updates", "Code Signing"};

template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Number boxes have no limits of their own.
QSpinBox* numberBox(const char* name)
{
    auto* box = named(new QSpinBox, name);
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return box;
}

QLabel* defaultLink(const char* name)
{
    auto* label = named(new QLabel(QStringLiteral("<a href=\"default\">[Set to default]</a>")), name);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

QsciScintilla* sampleEditor(const char* name)
{
    auto* editor = named(new QsciScintilla, name);
    editor->setReadOnly(true);
    editor->setCaretLineVisible(true);
    editor->setMarginWidth(0, 0);
    editor->setMarginWidth(1, 0);
    editor->setMinimumHeight(180);
    return editor;
}

QWidget* page(QLayout* layout)
{
    auto* w = new QWidget;
    w->setLayout(layout);
    return w;
}

} // namespace

QStringList StartupSectionCaptions()
{
    return {QStringLiteral("Inno Script"),      QStringLiteral("Files & Dirs"),         QStringLiteral("Icons"),
            QStringLiteral("Ini Files"),        QStringLiteral("Registry"),             QStringLiteral("Messages"),
            QStringLiteral("Custom Messages"),  QStringLiteral("Types"),                QStringLiteral("Components"),
            QStringLiteral("Tasks"),            QStringLiteral("Languages"),            QStringLiteral("Install Actions"),
            QStringLiteral("Uninstall Actions"), QStringLiteral("Pascal Scripting"),    QStringLiteral("Pre-Compile Actions"),
            QStringLiteral("Post-Compile Actions"), QString()};
}

void TfrmPreferences::BuildWindow()
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    JvImageListBox1 = named(new QListWidget, "JvImageListBox1");
    for (const char* entry : kNavigation)
        JvImageListBox1->addItem(QString::fromLatin1(entry));
    JvImageListBox1->setFixedWidth(180);
    PageControl1 = named(new QStackedWidget, "PageControl1");
    PageControl1->addWidget(BuildGeneralPage());
    PageControl1->addWidget(BuildEditorPage());
    PageControl1->addWidget(BuildHighlightPage(true));
    PageControl1->addWidget(BuildHighlightPage(false));
    PageControl1->addWidget(BuildProxyPage());
    PageControl1->addWidget(BuildSigningPage());

    btnImportExport = named(new QPushButton(QStringLiteral("Import/Export")), "btnImportExport");
    menuImportExport = named(new QMenu(this), "menuImportExport");
    actImport = menuImportExport->addAction(QStringLiteral("Import Preferences"));
    actImport->setObjectName(QStringLiteral("actImport"));
    actExport = menuImportExport->addAction(QStringLiteral("Export Preferences"));
    actExport->setObjectName(QStringLiteral("actExport"));
    btnImportExport->setMenu(menuImportExport);
    Button3 = named(new QPushButton(QStringLiteral("&Ok")), "Button3");
    Button3->setDefault(true);
    Button2 = named(new QPushButton(QStringLiteral("&Cancel")), "Button2");

    auto* top = new QHBoxLayout;
    top->addWidget(JvImageListBox1);
    top->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnImportExport);
    bottom->addStretch(1);
    bottom->addWidget(Button3);
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(760, 520);
}

QWidget* TfrmPreferences::BuildGeneralPage()
{
    edtCompilerDir = named(new QLineEdit, "edtCompilerDir");
    auto* browse = named(new QToolButton, "btnCompilerDir");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        QString folder = TFileDialogs::Current().ExistingDirectory(this, QStringLiteral("Compiler directory"), edtCompilerDir->text());
        if (folder.isEmpty())
            return;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/'); // file names are appended to it directly
        edtCompilerDir->setText(folder);
    });
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(edtCompilerDir, 1);
    dirRow->addWidget(browse);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Open last project on startup")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Start a blank project on startup")), "RadioButton2");
    edtScriptSection = named(new QComboBox, "edtScriptSection");
    edtScriptSection->addItems(StartupSectionCaptions());
    edtListViewFontSize = numberBox("edtListViewFontSize");
    cbCompilerCheck = named(new QCheckBox(QStringLiteral("Check with the compiler while typing")), "cbCompilerCheck");
    cbCompilerCheck->setToolTip(QStringLiteral("After a pause in typing and on save, the compiler checks the script "
                                               "in the background (writing nothing); its errors and warnings join the "
                                               "Problems pane"));
    cbUnusedNameHints = named(new QCheckBox(QStringLiteral("Hint at names defined but never used")), "cbUnusedNameHints");
    cbUnusedNameHints->setToolTip(QStringLiteral("The Problems pane lists the tasks, components, custom messages, "
                                                 "[Code] routines, variables and constants and #defines that nothing "
                                                 "in the script or its include files uses"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Compiler directory:"), dirRow);
    form->addRow(RadioButton1);
    form->addRow(RadioButton2);
    form->addRow(QStringLiteral("Startup section:"), edtScriptSection);
    form->addRow(QStringLiteral("List view font size:"), edtListViewFontSize);
    form->addRow(cbCompilerCheck);
    form->addRow(cbUnusedNameHints);
    auto* group = new QGroupBox(QStringLiteral("General"));
    group->setLayout(form);
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    layout->addStretch(1);
    return page(layout);
}

QWidget* TfrmPreferences::BuildEditorPage()
{
    edtInnoActive = named(new TColorCodeButton, "edtInnoActive");
    edtInnoBackground = named(new TColorCodeButton, "edtInnoBackground");
    Label23 = defaultLink("Label23");
    cbTabPosition = named(new QComboBox, "cbTabPosition");
    cbTabPosition->addItems({QStringLiteral("Below Script"), QStringLiteral("Above Script")});
    auto* inno = new QFormLayout;
    inno->addRow(QStringLiteral("Active line:"), edtInnoActive);
    inno->addRow(QStringLiteral("Background:"), edtInnoBackground);
    inno->addRow(QString(), Label23);
    inno->addRow(QStringLiteral("Tabs Position:"), cbTabPosition);
    auto* innoGroup = new QGroupBox(QStringLiteral("Inno Script Editor"));
    innoGroup->setLayout(inno);

    edtPascalBackground = named(new TColorCodeButton, "edtPascalBackground");
    edtPascalActive = named(new TColorCodeButton, "edtPascalActive");
    Label24 = defaultLink("Label24");
    auto* pascal = new QFormLayout;
    pascal->addRow(QStringLiteral("Background:"), edtPascalBackground);
    pascal->addRow(QStringLiteral("Active line:"), edtPascalActive);
    pascal->addRow(QString(), Label24);
    auto* pascalGroup = new QGroupBox(QStringLiteral("Pascal Script Editor"));
    pascalGroup->setLayout(pascal);

    // Fixed-pitch fonts that write the Western alphabet, each shown in its own face.
    edtFontName = named(new QFontComboBox, "edtFontName");
    edtFontName->setWritingSystem(QFontDatabase::Latin);
    edtFontName->setFontFilters(QFontComboBox::MonospacedFonts);
    edtFontSize = numberBox("edtFontSize");
    edtTab = numberBox("edtTab");
    cbTabsToSpaces = named(new QCheckBox(QStringLiteral("Convert tabs to spaces")), "cbTabsToSpaces");
    auto* font = new QFormLayout;
    font->addRow(QStringLiteral("Editor font:"), edtFontName);
    font->addRow(QStringLiteral("Font size:"), edtFontSize);
    font->addRow(QStringLiteral("Tab Indent:"), edtTab);
    font->addRow(cbTabsToSpaces);
    auto* fontGroup = new QGroupBox(QStringLiteral("Font && Tabs"));
    fontGroup->setLayout(font);

    auto* colours = new QHBoxLayout;
    colours->addWidget(innoGroup);
    colours->addWidget(pascalGroup);

    cbTheme = named(new QComboBox, "cbTheme");
    cbTheme->addItem(QStringLiteral("Follow the desktop"), QStringLiteral("System"));
    cbTheme->addItem(QStringLiteral("Light"), QStringLiteral("Light"));
    cbTheme->addItem(QStringLiteral("Dark"), QStringLiteral("Dark"));
    cbFolding = named(new QCheckBox(QStringLiteral("Folding margin")), "cbFolding");
    cbWordWrap = named(new QCheckBox(QStringLiteral("Word wrap")), "cbWordWrap");
    cbShowWhitespace = named(new QCheckBox(QStringLiteral("Show spaces and tabs")), "cbShowWhitespace");
    cbShowLineEnds = named(new QCheckBox(QStringLiteral("Show line ends")), "cbShowLineEnds");
    cbIndentationGuides = named(new QCheckBox(QStringLiteral("Indentation guides")), "cbIndentationGuides");
    cbHighlightOccurrences = named(new QCheckBox(QStringLiteral("Mark occurrences of the selected word")),
                                   "cbHighlightOccurrences");
    cbBraceMatching = named(new QCheckBox(QStringLiteral("Match braces")), "cbBraceMatching");
    cbChangeHistory = named(new QCheckBox(QStringLiteral("Mark changed lines in the margin")), "cbChangeHistory");
    auto* view = new QGridLayout;
    auto* themeRow = new QHBoxLayout;
    themeRow->addWidget(new QLabel(QStringLiteral("Theme:")));
    themeRow->addWidget(cbTheme, 1);
    view->addLayout(themeRow, 0, 0, 1, 2);
    const QList<QCheckBox*> boxes{cbFolding, cbWordWrap, cbShowWhitespace, cbShowLineEnds, cbIndentationGuides,
                                  cbHighlightOccurrences, cbBraceMatching, cbChangeHistory};
    for (int i = 0; i < boxes.size(); ++i)
        view->addWidget(boxes[i], 1 + i / 2, i % 2);
    auto* viewGroup = new QGroupBox(QStringLiteral("View"));
    viewGroup->setLayout(view);

    auto* layout = new QVBoxLayout;
    layout->addLayout(colours);
    layout->addWidget(fontGroup);
    layout->addWidget(viewGroup);
    layout->addStretch(1);
    return page(layout);
}

QWidget* TfrmPreferences::BuildHighlightPage(bool inno)
{
    auto* list = named(new QListWidget, inno ? "lbInnoElements" : "lbPascalElements");
    auto* color = named(new TColorCodeButton, inno ? "JvColorComboBox1" : "JvColorComboBox2");
    auto* bold = named(new QCheckBox(QStringLiteral("Bold")), inno ? "cbBold" : "CheckBox1");
    auto* italic = named(new QCheckBox(QStringLiteral("Italic")), inno ? "cbItalic" : "CheckBox2");
    auto* underline = named(new QCheckBox(QStringLiteral("Underline")), inno ? "cbUnderline" : "CheckBox3");
    auto* sample = sampleEditor(inno ? "synEditInno" : "synEditPascal");
    if (inno) {
        lbInnoElements = list, JvColorComboBox1 = color, cbBold = bold, cbItalic = italic, cbUnderline = underline;
        synEditInno = sample;
    } else {
        lbPascalElements = list, JvColorComboBox2 = color, CheckBox1 = bold, CheckBox2 = italic, CheckBox3 = underline;
        synEditPascal = sample;
    }
    list->setFixedWidth(190);
    auto* look = new QFormLayout;
    look->addRow(QStringLiteral("Font Color:"), color);
    look->addRow(bold);
    look->addRow(italic);
    look->addRow(underline);
    auto* top = new QHBoxLayout;
    top->addWidget(list);
    top->addLayout(look, 1);
    auto* layout = new QVBoxLayout;
    auto* group = new QGroupBox(inno ? QStringLiteral("Inno Setup Highlighting") : QStringLiteral("Pascal Highlighting"));
    group->setLayout(top);
    layout->addWidget(group);
    layout->addWidget(sample, 1);
    return page(layout);
}

QWidget* TfrmPreferences::BuildProxyPage()
{
    cbBasicAuth = named(new QCheckBox, "cbBasicAuth");
    edtProxyServer = named(new QLineEdit, "edtProxyServer");
    edtProxyPort = numberBox("edtProxyPort");
    edtUsername = named(new QLineEdit, "edtUsername");
    edtPassword = named(new QLineEdit, "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basic Authentication:"), cbBasicAuth);
    form->addRow(QStringLiteral("Server:"), edtProxyServer);
    form->addRow(QStringLiteral("Port:"), edtProxyPort);
    form->addRow(QStringLiteral("Username:"), edtUsername);
    form->addRow(QStringLiteral("Password:"), edtPassword);
    auto* group = new QGroupBox(QStringLiteral("Proxy Server Details"));
    group->setLayout(form);
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    layout->addStretch(1);
    return page(layout);
}

QWidget* TfrmPreferences::BuildSigningPage()
{
    ListView1 = named(new QTreeWidget, "ListView1");
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Command")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->resizeSection(0, 28);
    ListView1->header()->resizeSection(1, 140);
    btnAddSignTool = named(new QPushButton(QStringLiteral("Add")), "btnAddSignTool");
    btnEditSignTool = named(new QPushButton(QStringLiteral("Edit")), "btnEditSignTool");
    btnDeleteSignTool = named(new QPushButton(QStringLiteral("Delete")), "btnDeleteSignTool");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAddSignTool);
    buttons->addWidget(btnEditSignTool);
    buttons->addWidget(btnDeleteSignTool);
    auto* inner = new QVBoxLayout;
    inner->addWidget(ListView1, 1);
    inner->addLayout(buttons);
    auto* group = new QGroupBox(QStringLiteral("Code Signing Command Configuration"));
    group->setLayout(inner);
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    return page(layout);
}
