#include "editors/InnoBaseForm.h"

#include "platform/AppVersion.h"

#include "editors/CompilerFiles.h"
#include "editors/ConstantMenus.h"
#include "editors/MenuTarget.h"
#include "editors/MessageBoxes.h"
#include "editors/VersionMenus.h"
#include "model/InnoScript.h"
#include "platform/DataFolder.h"
#include "platform/InnoSetupLocations.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

// The line edit that holds a field's text: the field itself, a combo box's editor, or the
// editor inside a lookup combo.
QLineEdit* editOf(QWidget* field)
{
    if (!field)
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return field->findChild<QLineEdit*>();
}

} // namespace

TfrmInnoBase::TfrmInnoBase(QWidget* form, const TFormContext& context)
    : FForm(form)
    , FContext(context)
{
    auto addEditAction = [form](const QString& caption, QKeySequence key) {
        auto* action = new QAction(caption, form);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut); // the fields' own keys apply
        return action;
    };
    EditUndo1 = addEditAction(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditCut1 = addEditAction(QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = addEditAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = addEditAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    EditDelete1 = addEditAction(QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    SelectAll1 = addEditAction(QStringLiteral("Select &All"), QKeySequence(Qt::CTRL | Qt::Key_A));

    QObject::connect(EditUndo1, &QAction::triggered, form, [this] {
        if (QLineEdit* edit = editOf(EditTarget()))
            edit->undo();
    });
    QObject::connect(EditCopy1, &QAction::triggered, form, [this] {
        if (QLineEdit* edit = editOf(EditTarget()); edit && edit->hasSelectedText())
            QApplication::clipboard()->setText(edit->selectedText());
    });
    QObject::connect(EditDelete1, &QAction::triggered, form, [this] {
        if (QLineEdit* edit = editOf(EditTarget()))
            edit->del();
    });
    QObject::connect(EditCut1, &QAction::triggered, form, [this] {
        EditCopy1->trigger();
        EditDelete1->trigger();
    });
    QObject::connect(EditPaste1, &QAction::triggered, form, [this] {
        if (QLineEdit* edit = editOf(EditTarget()))
            edit->insert(QApplication::clipboard()->text());
    });
    QObject::connect(SelectAll1, &QAction::triggered, form, [this] {
        if (QLineEdit* edit = editOf(EditTarget()))
            edit->selectAll();
    });

    popupEditWithDirs = new QMenu(form);
    popupEditWithDirs->setObjectName(QStringLiteral("popupEditWithDirs"));
    popupEditWithDirs->addAction(EditUndo1);
    popupEditWithDirs->addSeparator();
    popupEditWithDirs->addAction(EditCut1);
    popupEditWithDirs->addAction(EditCopy1);
    popupEditWithDirs->addAction(EditPaste1);
    popupEditWithDirs->addSeparator();
    popupEditWithDirs->addAction(EditDelete1);
    popupEditWithDirs->addSeparator();
    popupEditWithDirs->addAction(SelectAll1);
    popupEditWithDirs->addSeparator();
    AddConstantMenus(popupEditWithDirs, [this] { return compilerfiles::Folder(Preferences()); },
                     [this](const QString& constant) { InsertIntoField(EditTarget(), constant); });
    Setupdirectories = popupEditWithDirs->addMenu(QStringLiteral("Setup directories"));
    Setupdirectories->setObjectName(QStringLiteral("Setupdirectories"));
    QObject::connect(Setupdirectories, &QMenu::triggered, form, [this](QAction* item) {
        InsertIntoField(EditTarget(), item->data().toString());
    });
    QObject::connect(popupEditWithDirs, &QMenu::aboutToShow, form, [this, form] { RunGuarded(form, [this] { EnableEditItems(); }); });

    popupWindows = new QMenu(form);
    popupWindows->setObjectName(QStringLiteral("popupWindows"));
    BuildVersionMenu(popupWindows, WindowsVersionsText());
    popupWindowsNT = new QMenu(form);
    popupWindowsNT->setObjectName(QStringLiteral("popupWindowsNT"));
    BuildVersionMenu(popupWindowsNT, WindowsNTVersionsText());
}

TfrmInnoBase::~TfrmInnoBase() = default;

QString TfrmInnoBase::CommonAppData()
{
    return platform::CommonAppData();
}

QString TfrmInnoBase::TempDir()
{
    return platform::TempDir();
}

QString TfrmInnoBase::HighlightInnoFile()
{
    return platform::HighlightInnoFile();
}

QString TfrmInnoBase::HighlightPasFile()
{
    return platform::HighlightPasFile();
}

int TfrmInnoBase::AppBuild()
{
    return platform::AppBuild();
}

QString TfrmInnoBase::InnoSetupDirFromRegistry()
{
    return platform::InnoSetupDirFromRegistry();
}

QStringList TfrmInnoBase::GetSignTools()
{
    return platform::GetSignTools();
}

void TfrmInnoBase::SetSignTools(const QStringList& tools, platform::TRegistryWriteDone done)
{
    platform::SetSignTools(tools, std::move(done));
}

void TfrmInnoBase::PopulateSetupDirs(QMenu* menu)
{
    menu->clear();
    TInnoScript* script = Script();
    if (!script)
        return;
    // Read from the text without touching the document's lists, whose entries pages refer to.
    TCollectedLines lines;
    script->SectionStrings(TInnoScriptDir::Header(), lines);
    for (const TCollectedLine& line : lines) {
        if (!TInnoScriptDir::IsEntryLine(line.text))
            continue;
        TInnoScriptDir dir;
        dir.SetAsText(line.text);
        const QString name = UnquoteValue(dir.Name());
        QString caption = name;
        QAction* item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(name);
        item->setToolTip(name);
    }
}

void TfrmInnoBase::SelectComboItem(QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

void TfrmInnoBase::AttachEditMenu(QWidget* field)
{
    QWidget* target = editOf(field) ? editOf(field) : field;
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, FForm, [this, field, target](const QPoint& pos) {
        PopupEditMenuFor(field, target->mapToGlobal(pos));
    });
}

void TfrmInnoBase::PopupEditMenuFor(QWidget* field, const QPoint& globalPos)
{
    SetMenuTarget(popupEditWithDirs, field);
    popupEditWithDirs->popup(globalPos);
}

void TfrmInnoBase::InsertIntoField(QWidget* target, const QString& value)
{
    if (QLineEdit* edit = editOf(target)) {
        edit->setText(value);
        edit->selectAll();
    }
}

void TfrmInnoBase::FormShow()
{
    PopulateSetupDirs(Setupdirectories);
}

void TfrmInnoBase::WindowsVersionSelected(QAction*, QWidget*) {}

void TfrmInnoBase::WindowsNTVersionSelected(QAction*, QWidget*) {}

void TfrmInnoBase::PopupVersionMenu(bool nt, QWidget* button)
{
    QMenu* menu = nt ? popupWindowsNT : popupWindows;
    QAction* chosen = menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    if (!chosen)
        return;
    if (nt)
        WindowsNTVersionSelected(chosen, button);
    else
        WindowsVersionSelected(chosen, button);
}

void TfrmInnoBase::EnableEditItems()
{
    QLineEdit* edit = editOf(EditTarget());
    const bool selected = edit && edit->hasSelectedText();
    EditCut1->setEnabled(selected);
    EditCopy1->setEnabled(selected);
    EditDelete1->setEnabled(selected);
    EditPaste1->setEnabled(edit && !QApplication::clipboard()->text().isEmpty());
    PopulateSetupDirs(Setupdirectories);
}

QWidget* TfrmInnoBase::EditTarget() const
{
    QWidget* target = MenuTarget(popupEditWithDirs);
    return target ? target : QApplication::focusWidget();
}
