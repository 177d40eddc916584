#include "preferences/ui/PreferencesForm.h"

#include "editors/FileDialogs.h"
#include "editors/MessageBoxes.h"
#include "language/HighlightSchemes.h"
#include "language/ui/ColorCodes.h"
#include "language/ui/EditorHighlighting.h"
#include "language/ui/PascalLexer.h"
#include "language/ui/ScriptLexer.h"
#include "platform/CommaText.h"
#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"
#include "preferences/InnoPreferences.h"
#include "preferences/ui/ColorCodeButton.h"
#include "preferences/ui/SignToolDetails.h"
#include "widgets/Scintilla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

namespace {

const QString kExportFilter = QStringLiteral("Corvane Settings (*.ini);;All Files (*)");
const QString kSignToolSection = QStringLiteral("SignTool");
const QString kSignToolKey = QStringLiteral("settings");
// The [Code] highlighter's sections in an exported file: its storage names are partly the script
// highlighter's too.
const QString kCodeSectionPrefix = QStringLiteral("Code.");

// The attributes each element list shows, in order.
const QList<int> kInnoElements{InnoAttr::Directive, InnoAttr::Identifier, InnoAttr::Section, InnoAttr::String,
                               InnoAttr::Comment,   InnoAttr::ReservedWord, InnoAttr::ISPP,  InnoAttr::CompilerDirective,
                               InnoAttr::Parameter, InnoAttr::Number};
const QList<int> kCodeElements{PascalAttr::Comment, PascalAttr::Constant, PascalAttr::Directive, PascalAttr::ReservedWord,
                               PascalAttr::Number,  PascalAttr::String,   PascalAttr::Symbol,    PascalAttr::Identifier};

QString toolName(const QString& line)
{
    return line.section(QLatin1Char('='), 0, 0);
}

QString toolCommand(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

void fillElements(QListWidget* list, const THighlightAttributes& attributes, const QList<int>& order)
{
    list->clear();
    for (int index : order) {
        auto* item = new QListWidgetItem(attributes[index].FriendlyName, list);
        item->setData(Qt::UserRole, index);
    }
    list->setCurrentRow(0);
}

int selectedIndex(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

} // namespace

TfrmPreferences::TfrmPreferences(const TFormContext& context, QWidget* parent)
    : QDialog(parent)
    , TfrmInnoBase(this, context)
    , FInno(InnoHighlightAttributes(TAttributeDefaults::MainWindow))
    , FCode(CodeHighlightAttributes(TAttributeDefaults::MainWindow))
{
    BuildWindow();
    FInnoLexer = new TScriptLexer(synEditInno);
    synEditInno->setLexer(FInnoLexer);
    FPascalLexer = new TPascalLexer(synEditPascal, true);
    synEditPascal->setLexer(FPascalLexer);
    // Files that cannot be read leave the highlighter as it is; the main window reports them.
    try {
        LoadHighlightAttributes(FInno, HighlightInnoFile());
    } catch (const ECorvaneError&) {
    }
    try {
        LoadHighlightAttributes(FCode, HighlightPasFile());
    } catch (const ECorvaneError&) {
    }
    // The window shows what the editors show, so that OK without a change changes nothing.
    FInnoOpened = FInno;
    FCodeOpened = FCode;
    FSignTools = GetSignTools();
    ConnectControls();
    SelectTab(QString());
}

TfrmPreferences::~TfrmPreferences() = default;

void TfrmPreferences::ConnectControls()
{
    connect(JvImageListBox1, &QListWidget::currentRowChanged, PageControl1, &QStackedWidget::setCurrentIndex);
    qApp->installEventFilter(this);

    // The start-up choice reaches the preferences at once, even when the window is cancelled.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (!FShowing && on && Preferences())
            Preferences()->SetOpenLastProject(true);
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (!FShowing && on && Preferences())
            Preferences()->SetOpenLastProject(false);
    });

    for (TColorCodeButton* color : {edtInnoActive, edtInnoBackground, edtPascalBackground, edtPascalActive})
        connect(color, &TColorCodeButton::Changed, this, [this] { ApplySampleLooks(); });
    connect(edtFontName, &QFontComboBox::currentFontChanged, this, [this] { ApplySampleLooks(); });
    connect(edtFontSize, &QSpinBox::valueChanged, this, [this] { ApplySampleLooks(); });
    connect(Label23, &QLabel::linkActivated, this, [this] { SetInnoDefaults(); });
    connect(Label24, &QLabel::linkActivated, this, [this] { SetPascalDefaults(); });

    connect(lbInnoElements, &QListWidget::currentRowChanged, this, [this] { ShowElement(true); });
    connect(lbPascalElements, &QListWidget::currentRowChanged, this, [this] { ShowElement(false); });
    connect(JvColorComboBox1, &TColorCodeButton::Changed, this, [this] { ElementEdited(true); });
    connect(JvColorComboBox2, &TColorCodeButton::Changed, this, [this] { ElementEdited(false); });
    for (QCheckBox* box : {cbBold, cbItalic, cbUnderline})
        connect(box, &QCheckBox::toggled, this, [this] { ElementEdited(true); });
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3})
        connect(box, &QCheckBox::toggled, this, [this] { ElementEdited(false); });

    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateSignToolButtons(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { EditSignTool(); });
    connect(btnAddSignTool, &QPushButton::clicked, this, [this] { AddSignTool(); });
    connect(btnEditSignTool, &QPushButton::clicked, this, [this] { EditSignTool(); });
    connect(btnDeleteSignTool, &QPushButton::clicked, this, [this] { DeleteSignTool(); });

    connect(actImport, &QAction::triggered, this, [this] { ImportPreferences(); });
    connect(actExport, &QAction::triggered, this, [this] { ExportPreferences(); });
    connect(Button3, &QPushButton::clicked, this, &TfrmPreferences::accept);
    connect(Button2, &QPushButton::clicked, this, &TfrmPreferences::reject);
}

bool TfrmPreferences::eventFilter(QObject* watched, QEvent* event)
{
    // Page Up and Page Down turn to the previous and next page wherever the focus is in the window.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
            const int step = key->key() == Qt::Key_PageUp ? -1 : 1;
            JvImageListBox1->setCurrentRow(std::clamp(JvImageListBox1->currentRow() + step, 0, JvImageListBox1->count() - 1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPreferences::SelectTab(const QString& tab)
{
    int row = 0;
    for (int i = 0; i < JvImageListBox1->count(); ++i) {
        if (JvImageListBox1->item(i)->text() == tab) {
            row = i;
            break;
        }
    }
    JvImageListBox1->setCurrentRow(row);
    PageControl1->setCurrentIndex(row);
}

int TfrmPreferences::CurrentPage() const
{
    return PageControl1->currentIndex();
}

const THighlightAttribute* TfrmPreferences::SelectedInnoElement() const
{
    const int index = selectedIndex(lbInnoElements);
    return index < 0 ? nullptr : &FInno[index];
}

const THighlightAttribute* TfrmPreferences::SelectedPascalElement() const
{
    const int index = selectedIndex(lbPascalElements);
    return index < 0 ? nullptr : &FCode[index];
}

void TfrmPreferences::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        ShowValues();
    QDialog::showEvent(event);
}

void TfrmPreferences::ShowValues()
{
    FShowing = true;
    PageControl1->setCurrentIndex(JvImageListBox1->currentRow());
    if (const TInnoPreferences* p = ShownPreferences()) {
        edtCompilerDir->setText(p->CompilerDir());
        RadioButton1->setChecked(p->OpenLastProject());
        RadioButton2->setChecked(!p->OpenLastProject());
        SelectComboItem(edtScriptSection, p->StartupSection());
        edtListViewFontSize->setValue(p->ListViewFontSize());
        cbCompilerCheck->setChecked(p->CompilerCheck());
        cbUnusedNameHints->setChecked(p->UnusedNameHints());
        edtInnoActive->SetCode(p->InnoColorActive());
        edtInnoBackground->SetCode(p->InnoColorBackground());
        SelectComboItem(cbTabPosition, p->TabPosition());
        edtPascalBackground->SetCode(p->PascalColorBackground());
        edtPascalActive->SetCode(p->PascalColorActive());
        edtFontName->setCurrentFont(QFont(p->FontName()));
        FShownFontFamily = edtFontName->currentFont().family();
        edtFontSize->setValue(p->FontSize());
        edtTab->setValue(p->TabIndent());
        cbTabsToSpaces->setChecked(p->TabsToSpaces());
        cbTheme->setCurrentIndex(std::max(0, cbTheme->findData(p->Theme(), Qt::UserRole, Qt::MatchFixedString)));
        cbFolding->setChecked(p->Folding());
        cbWordWrap->setChecked(p->WordWrap());
        cbShowWhitespace->setChecked(p->ShowWhitespace());
        cbShowLineEnds->setChecked(p->ShowLineEnds());
        cbIndentationGuides->setChecked(p->IndentationGuides());
        cbHighlightOccurrences->setChecked(p->HighlightOccurrences());
        cbBraceMatching->setChecked(p->BraceMatching());
        cbChangeHistory->setChecked(p->ChangeHistory());
        cbBasicAuth->setChecked(p->ProxyBasicAuth());
        edtProxyServer->setText(p->ProxyServer());
        edtProxyPort->setValue(p->ProxyPort());
        edtUsername->setText(p->ProxyUsername());
        edtPassword->setText(p->ProxyPassword());
    }
    synEditInno->setText(InnoSampleSource());
    synEditPascal->setText(CodeSampleSource());
    fillElements(lbInnoElements, FInno, kInnoElements);
    fillElements(lbPascalElements, FCode, kCodeElements);
    ShowElement(true);
    ShowElement(false);
    ShowSignTools();
    FShowing = false;
    ApplyHighlighting();
    ApplySampleLooks();
}

const TInnoPreferences* TfrmPreferences::ShownPreferences() const
{
    return FImported ? FImported.get() : Preferences();
}

void TfrmPreferences::ApplySampleLooks()
{
    QFont font = edtFontName->currentFont();
    font.setPointSize(std::max(1, edtFontSize->value()));
    font.setStyleHint(QFont::Monospace);
    const auto look = [&font](QsciScintilla* editor, TLineStateLexer* lexer, int backgroundCode, int activeCode) {
        const QColor background = ColorFromCode(backgroundCode);
        const QColor active = ColorFromCode(activeCode);
        lexer->SetBaseLook(font, lexer->defaultColor(), background.isValid() ? background : lexer->defaultPaper());
        if (active.isValid())
            editor->setCaretLineBackgroundColor(active);
    };
    look(synEditInno, FInnoLexer, edtInnoBackground->Code(), edtInnoActive->Code());
    look(synEditPascal, FPascalLexer, edtPascalBackground->Code(), edtPascalActive->Code());
}

void TfrmPreferences::ApplyHighlighting()
{
    FInnoLexer->SetAttributes(FInno, FCode);
    FPascalLexer->SetAttributes(FCode);
}

void TfrmPreferences::SetInnoDefaults()
{
    if (TMessageBoxes::Current().Question(this, QStringLiteral("Reset to original colour values?"), TMessageBoxes::YesNo)
        != TMessageBoxes::Yes)
        return;
    edtInnoBackground->SetCode(kSystemWindowColor);
    edtInnoActive->SetCode(kDefaultActiveLineColor);
    ApplySampleLooks();
}

void TfrmPreferences::SetPascalDefaults()
{
    if (TMessageBoxes::Current().Question(this, QStringLiteral("Reset to original colour values?"), TMessageBoxes::YesNo)
        != TMessageBoxes::Yes)
        return;
    edtPascalBackground->SetCode(kSystemWindowColor);
    edtPascalActive->SetCode(kDefaultActiveLineColor);
    ApplySampleLooks();
}

void TfrmPreferences::ShowElement(bool inno)
{
    const THighlightAttribute* element = inno ? SelectedInnoElement() : SelectedPascalElement();
    TColorCodeButton* color = inno ? JvColorComboBox1 : JvColorComboBox2;
    const QList<QCheckBox*> boxes = inno ? QList<QCheckBox*>{cbBold, cbItalic, cbUnderline}
                                         : QList<QCheckBox*>{CheckBox1, CheckBox2, CheckBox3};
    const bool showing = FShowing;
    FShowing = true;
    color->SetCode(element ? element->Foreground : kColorNone);
    const int flags[] = {fsBold, fsItalic, fsUnderline};
    for (int i = 0; i < 3; ++i)
        boxes[i]->setChecked(element && (element->Style & flags[i]));
    FShowing = showing;
}

void TfrmPreferences::ElementEdited(bool inno)
{
    if (FShowing)
        return;
    const int index = selectedIndex(inno ? lbInnoElements : lbPascalElements);
    if (index < 0)
        return;
    THighlightAttribute& element = inno ? FInno[index] : FCode[index];
    element.Foreground = (inno ? JvColorComboBox1 : JvColorComboBox2)->Code();
    const QList<QCheckBox*> boxes = inno ? QList<QCheckBox*>{cbBold, cbItalic, cbUnderline}
                                         : QList<QCheckBox*>{CheckBox1, CheckBox2, CheckBox3};
    const int flags[] = {fsBold, fsItalic, fsUnderline};
    for (int i = 0; i < 3; ++i)
        element.Style = boxes[i]->isChecked() ? (element.Style | flags[i]) : (element.Style & ~flags[i]);
    ApplyHighlighting();
}

void TfrmPreferences::ShowSignTools()
{
    ListView1->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& line : std::as_const(FSignTools)) {
        auto* item = new QTreeWidgetItem(ListView1, {QString(), toolName(line), toolCommand(line)});
        item->setIcon(0, icon);
    }
    UpdateSignToolButtons();
}

void TfrmPreferences::UpdateSignToolButtons()
{
    const bool selected = !ListView1->selectedItems().isEmpty();
    btnEditSignTool->setEnabled(selected);
    btnDeleteSignTool->setEnabled(selected);
}

void TfrmPreferences::WriteSignTools()
{
    // Wine writes the list in the background while it reads back at once. A failure is told
    // over this window, or over its parent once it is closed, and the list then shows again what
    // the registry holds.
    const QPointer<TfrmPreferences> window(this);
    const QPointer<QWidget> owner(parentWidget());
    SetSignTools(FSignTools, [window, owner](const QString& error) {
        if (error.isEmpty())
            return;
        TMessageBoxes::Current().Error(window ? window.data() : owner.data(),
                                       QStringLiteral("The code-signing tools were not saved. %1").arg(error));
        if (window) {
            window->FSignTools = GetSignTools();
            window->ShowSignTools();
        }
    });
    FSignTools = GetSignTools();
    ShowSignTools();
}

void TfrmPreferences::AddSignTool()
{
    QString name;
    QString command;
    if (ExecuteSignToolDetails(name, command, this) != QDialog::Accepted)
        return;
    for (const QString& line : std::as_const(FSignTools)) {
        if (toolName(line).compare(name, Qt::CaseInsensitive) == 0) {
            TMessageBoxes::Current().Information(this, QStringLiteral("A Sign Tool with that name already exists."));
            return;
        }
    }
    // A tool needs a name and a command; a line without either would mean nothing to Inno Setup.
    if (name.isEmpty() || command.isEmpty())
        return;
    FSignTools.append(name + QLatin1Char('=') + command);
    std::sort(FSignTools.begin(), FSignTools.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    WriteSignTools();
}

void TfrmPreferences::EditSignTool()
{
    const int row = ListView1->currentItem() && ListView1->currentItem()->isSelected()
                        ? ListView1->indexOfTopLevelItem(ListView1->currentItem())
                        : -1;
    if (row < 0 || row >= FSignTools.size())
        return;
    QString name = toolName(FSignTools[row]);
    QString command = toolCommand(FSignTools[row]);
    if (ExecuteSignToolDetails(name, command, this) != QDialog::Accepted)
        return;
    FSignTools[row] = name + QLatin1Char('=') + command;
    WriteSignTools();
    if (row < ListView1->topLevelItemCount())
        ListView1->setCurrentItem(ListView1->topLevelItem(row));
}

void TfrmPreferences::DeleteSignTool()
{
    const int row = ListView1->currentItem() && ListView1->currentItem()->isSelected()
                        ? ListView1->indexOfTopLevelItem(ListView1->currentItem())
                        : -1;
    if (row < 0 || row >= FSignTools.size())
        return;
    FSignTools.removeAt(row);
    WriteSignTools();
}

void TfrmPreferences::ExportPreferences()
{
    const QString file = TFileDialogs::Current().SaveFileName(this, QStringLiteral("Export Preferences"), QString(), kExportFilter);
    if (file.isEmpty() || !Preferences())
        return;
    RunGuarded(this, [&] {
        TIniDocument ini = TIniDocument::FromFileIfExists(file);
        // What the window shows, changed or not yet taken over.
        TInnoPreferences shown = *ShownPreferences();
        ApplyControls(shown);
        shown.SaveToIni(ini); // writes no password: it stays in the secret store
        ini.SetValue(kSignToolSection, kSignToolKey, platform::ToCommaText(FSignTools));
        SaveHighlightAttributes(FInno, ini);
        SaveHighlightAttributes(FCode, ini, kCodeSectionPrefix);
        ini.SaveToFile(file);
    });
}

void TfrmPreferences::ImportPreferences()
{
    const QString file = TFileDialogs::Current().OpenFileName(this, QStringLiteral("Import Preferences"), QString(), kExportFilter);
    if (file.isEmpty() || !Preferences())
        return;
    RunGuarded(this, [&] {
        const TIniDocument ini = TIniDocument::FromFile(file);
        // Into a copy: the program's preferences change with OK only.
        auto imported = std::make_unique<TInnoPreferences>(*ShownPreferences());
        const QString compilerDir = imported->CompilerDir();
        imported->LoadFromIni(ini);
        // An exported folder is empty when it was found rather than chosen: the one in use stays.
        if (imported->CompilerDir().isEmpty())
            imported->SetCompilerDir(compilerDir);
        FImported = std::move(imported);
        FSignTools = platform::FromCommaText(ini.Value(kSignToolSection, kSignToolKey));
        FSignToolsImported = true;
        LoadHighlightAttributes(FInno, ini);
        // Files exported before the [Code] sections had their own names hold them unprefixed.
        LoadHighlightAttributes(FCode, ini);
        LoadHighlightAttributes(FCode, ini, kCodeSectionPrefix);
        ShowValues();
    });
}

void TfrmPreferences::ApplyControls(TInnoPreferences& p) const
{
    p.SetCompilerDir(edtCompilerDir->text());
    // A font that is not installed shows as its substitute; the name stays unless the user
    // chose another font.
    if (edtFontName->currentFont().family() != FShownFontFamily)
        p.SetFontName(edtFontName->currentFont().family());
    p.SetFontSize(edtFontSize->value());
    p.SetListViewFontSize(edtListViewFontSize->value());
    p.SetCompilerCheck(cbCompilerCheck->isChecked());
    p.SetUnusedNameHints(cbUnusedNameHints->isChecked());
    p.SetOpenLastProject(RadioButton1->isChecked());
    p.SetStartupSection(edtScriptSection->currentText());
    p.SetTabIndent(edtTab->value());
    p.SetTabsToSpaces(cbTabsToSpaces->isChecked());
    p.SetTheme(cbTheme->currentData().toString());
    p.SetFolding(cbFolding->isChecked());
    p.SetWordWrap(cbWordWrap->isChecked());
    p.SetShowWhitespace(cbShowWhitespace->isChecked());
    p.SetShowLineEnds(cbShowLineEnds->isChecked());
    p.SetIndentationGuides(cbIndentationGuides->isChecked());
    p.SetHighlightOccurrences(cbHighlightOccurrences->isChecked());
    p.SetBraceMatching(cbBraceMatching->isChecked());
    p.SetChangeHistory(cbChangeHistory->isChecked());
    p.SetTabPosition(cbTabPosition->currentText());
    p.SetProxyBasicAuth(cbBasicAuth->isChecked());
    p.SetProxyServer(edtProxyServer->text());
    p.SetProxyPort(edtProxyPort->value());
    p.SetProxyUsername(edtUsername->text());
    p.SetProxyPassword(edtPassword->text());
    p.SetInnoColorActive(edtInnoActive->Code());
    p.SetInnoColorBackground(edtInnoBackground->Code());
    p.SetPascalColorBackground(edtPascalBackground->Code());
    p.SetPascalColorActive(edtPascalActive->Code());
}

void TfrmPreferences::SaveChangedAttributes()
{
    // Attributes the user left alone stay out of the files, so each editor keeps its own look
    // for them.
    const auto changed = [](const THighlightAttributes& now, const THighlightAttributes& opened) {
        THighlightAttributes result;
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i] != opened.value(i))
                result.append(now[i]);
        return result;
    };
    const THighlightAttributes inno = changed(FInno, FInnoOpened);
    const THighlightAttributes code = changed(FCode, FCodeOpened);
    if (!inno.isEmpty())
        SaveHighlightAttributes(inno, HighlightInnoFile());
    if (!code.isEmpty())
        SaveHighlightAttributes(code, HighlightPasFile());
    FHighlightingWritten = !inno.isEmpty() || !code.isEmpty();
}

void TfrmPreferences::accept()
{
    // A highlighter file that cannot be written keeps the window open with the message.
    try {
        SaveChangedAttributes();
    } catch (const ECorvaneError& e) {
        TMessageBoxes::Current().Error(this, e.message());
        return;
    }
    if (TInnoPreferences* p = Preferences()) {
        // An import brings the values that have no control too (the recent files).
        if (FImported)
            *p = *FImported;
        ApplyControls(*p);
    }
    // Imported tools reach Inno Setup with OK, as an Add would.
    if (FSignToolsImported && FSignTools != GetSignTools())
        WriteSignTools();
    QDialog::accept();
}

int ExecutePreferences(const TFormContext& context, const QString& tab, QWidget* parent, bool* highlightingWritten)
{
    TfrmPreferences dialog(context, parent);
    dialog.SelectTab(tab);
    const int result = dialog.exec();
    if (highlightingWritten)
        *highlightingWritten = dialog.HighlightingWritten();
    return result;
}
