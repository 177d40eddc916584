// The file tab bar and the include files: one tab for the script, one per opened #include file,
// the includes menu and Open #Include File.
#include "mainwindow/MainWindow.h"

#include "editors/MessageBoxes.h"
#include "language/IncludePath.h"
#include "mainwindow/CommandKeys.h"
#include "mainwindow/EditorPreferences.h"
#include "mainwindow/IncludeFiles.h"
#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "model/ScriptText.h"
#include "platform/WindowsPaths.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

namespace {

bool IsIncludeLine(const QString& line)
{
    return TrimText(line).toLower().startsWith(QLatin1String("#include "));
}

// Passes a Ctrl+click on an #include line of an editor to the window.
class TIncludeClicks final : public QObject {
public:
    TIncludeClicks(QsciScintilla* editor, std::function<void(int line)> open)
        : QObject(editor)
        , FEditor(editor)
        , FOpen(std::move(open))
    {
        editor->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier) {
                const long position = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                             static_cast<unsigned long>(mouse->position().x()),
                                                             static_cast<long>(mouse->position().y()));
                const int line = position < 0 ? -1 : FEditor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position);
                if (line >= 0 && IsIncludeLine(FEditor->text(line))) {
                    // After the editor has finished with the click.
                    QMetaObject::invokeMethod(this, [this, line] { FOpen(line); }, Qt::QueuedConnection);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QsciScintilla* FEditor;
    std::function<void(int line)> FOpen;
};

} // namespace

void TfrmMain::ConnectScriptFileCommands()
{
    TMainActions& a = *FActions;
    a.Landed.insert(a.actOpenIncludeFile);
    connect(a.actOpenIncludeFile, &QAction::triggered, this, [this] { Guarded([this] { OpenIncludeAtCaret(); }); });

    FIncludeKeys = new TCommandKeys(this, a);
    FIncludes->SetOnCreate([this](TInnoIncludeFile* include) { PlaceIncludeEditor(include); });

    tabsMain->setTabsClosable(true);
    connect(tabsMain, &QTabBar::currentChanged, this, [this](int index) { Guarded([&] { FileTabSelected(index); }); });
    connect(tabsMain, &QTabBar::tabCloseRequested, this, [this](int index) { Guarded([&] { CloseFileTab(index); }); });

    if (auto* button = findChild<QToolButton*>(QStringLiteral("btnIncludes"))) {
        button->setEnabled(true);
        QMenu* menu = button->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { Guarded([&] { RebuildIncludesMenu(menu); }); });
    }

    // Over the script editor the context menu offers Open #Include File only on an #include line.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] {
        QsciScintilla* editor = ActiveSynEdit();
        if (FActivePage != TPageId::pageScript || !editor)
            return;
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        FActions->SetEnabled(FActions->actOpenIncludeFile, IsIncludeLine(editor->text(line)));
    });
    connect(popupGrid, &QMenu::aboutToHide, this, [this] { PostCommandStates(); });

    new TIncludeClicks(SynEditInno, [this](int line) { Guarded([&] { OpenIncludeOfLine(SynEditInno, line); }); });

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            QMetaObject::invokeMethod(this, [this] { Guarded([this] { CheckFilesChangedOnDisk(); }); },
                                      Qt::QueuedConnection);
    });
}

TInnoIncludeFile* TfrmMain::SelectedInclude() const
{
    const int index = tabsMain->currentIndex() - 1;
    return index >= 0 && index < FIncludes->Count() ? FIncludes->At(index) : nullptr;
}

void TfrmMain::RebuildFileTabs(int index)
{
    {
        // One selection at the end, not one per tab added.
        const QSignalBlocker blocker(tabsMain);
        while (tabsMain->count() > 0)
            tabsMain->removeTab(0);
        tabsMain->addTab(FileTabCaption(0));
        tabsMain->setTabToolTip(0, FScript->Filename());
        for (int i = 0; i < FIncludes->Count(); ++i)
            tabsMain->setTabToolTip(tabsMain->addTab(FileTabCaption(i + 1)), FIncludes->At(i)->Filename());
        tabsMain->setCurrentIndex(index >= 0 && index < FIncludes->Count() ? index + 1 : 0);
    }
    FileTabSelected(tabsMain->currentIndex());
    UpdateCaption();
}

QString TfrmMain::FileTabCaption(int index) const
{
    const TInnoIncludeFile* include = index > 0 ? FIncludes->At(index - 1) : nullptr;
    QString name;
    if (include)
        name = QFileInfo(include->Filename()).fileName();
    else
        name = FScript->Filename().isEmpty() ? QStringLiteral("untitled.iss") : QFileInfo(FScript->Filename()).fileName();
    if (!include && ScriptFileDeleted())
        name += QStringLiteral(" (deleted)");
    const bool modified = include ? include->Changed() : FScript->Changed();
    return modified ? name + QStringLiteral(" *") : name;
}

void TfrmMain::UpdateModifiedMarks()
{
    for (int i = 0; i < tabsMain->count() && i <= FIncludes->Count(); ++i) {
        const QString caption = FileTabCaption(i);
        if (tabsMain->tabText(i) != caption)
            tabsMain->setTabText(i, caption);
    }
    UpdateCaption();
}

void TfrmMain::FileTabSelected(int index)
{
    if (index < 0)
        return;
    TInnoIncludeFile* selected = SelectedInclude();
    SynEditInno->setVisible(!selected);
    // The include editors have the script editor's colours from the editor preferences, which
    // reach every editor of the window.
    for (int i = 0; i < FIncludes->Count(); ++i)
        FIncludes->At(i)->SynEdit()->setVisible(FIncludes->At(i) == selected);
    UpdateCommandStates();
    FRebuildFunctions = true;
    FRebuildSections = true;
    if (FActivePage == TPageId::pageScript)
        if (QsciScintilla* editor = ActiveSynEdit())
            editor->setFocus();
}

void TfrmMain::ShowDocumentTab()
{
    if (tabsMain->currentIndex() > 0)
        tabsMain->setCurrentIndex(0);
}

void TfrmMain::CloseFileTab(int index)
{
    if (index <= 0) {
        // The script's tab stays: closing it closes the script.
        ResetScript();
        return;
    }
    TInnoIncludeFile* include = FIncludes->At(index - 1);
    if (include->Changed()) {
        const auto answer = TMessageBoxes::Current().Question(
            this,
            QStringLiteral("You have made changes to the \"") + include->Filename()
                + QStringLiteral("\" file...\r\n\r\nWould you like to save these changes?"),
            TMessageBoxes::YesNoCancel);
        if (answer == TMessageBoxes::Cancel)
            return;
        if (answer == TMessageBoxes::Yes)
            include->Save();
    }
    const int selected = tabsMain->currentIndex();
    FIncludes->Delete(index - 1);
    // The neighbouring tab takes the selection when the closed one had it.
    int next = selected;
    if (selected == index)
        next = std::min(index, FIncludes->Count());
    else if (selected > index)
        next = selected - 1;
    RebuildFileTabs(next - 1);
}

void TfrmMain::CloseAllIncludes()
{
    FIncludes->Clear();
}

void TfrmMain::ApplyTabPosition()
{
    auto* layout = qobject_cast<QBoxLayout*>(tabsMain->parentWidget()->layout());
    const bool above = FPreferences->TabPosition().toLower() == QLatin1String("above script");
    layout->removeWidget(tabsMain);
    layout->insertWidget(above ? 0 : layout->count(), tabsMain);
    tabsMain->setShape(above ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void TfrmMain::PlaceIncludeEditor(TInnoIncludeFile* include)
{
    QsciScintilla* editor = include->SynEdit();
    editor->setObjectName(QStringLiteral("SynEditInclude"));
    include->Document().SetInnoSetupDir(FPreferences->CompilerDir());
    // It fills the script editor's place while its tab is selected.
    auto* layout = qobject_cast<QBoxLayout*>(SynEditInno->parentWidget()->layout());
    layout->insertWidget(layout->indexOf(SynEditInno) + 1, editor, 1);
    editor->hide();

    // The script editor's gutter, highlighter, look, key handling and context menu.
    editor->setMarginType(0, SynEditInno->marginType(0));
    ApplyEditorPreferences(editor, *FPreferences, TEditorKind::Script);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
        UpdateCommandStates();
        popupGrid->popup(editor->mapToGlobal(pos));
    });
    connect(editor, &QsciScintilla::selectionChanged, this, [this] { UpdateCommandStates(); });
    connect(editor, &QsciScintilla::cursorPositionChanged, this, [this] { UpdateStatusBar(); });
    FIncludeKeys->Watch(editor, TCommandContext::ScriptEditor);
    new TIncludeClicks(editor, [this, editor](int line) { Guarded([&] { OpenIncludeOfLine(editor, line); }); });
    // At once, as for the script editor: Save is enabled before the next key can ask for it.
    connect(include, &TInnoIncludeFile::EditorChanged, this, [this] {
        FRebuildSections = true;
        FRebuildFunctions = true;
        UpdateCommandStates();
    });
}

QString TfrmMain::ExpandIncludePath(const QString& path) const
{
    QString result = path;
    result.replace(QLatin1String("{#compilerpath}"), FPreferences->CompilerDir() + QLatin1Char('\\'), Qt::CaseInsensitive);
    const QString source = QFileInfo::exists(FScript->Filename()) ? FScript->FilePath() : QDir::currentPath() + QLatin1Char('/');
    result.replace(QLatin1String("{#sourcepath}"), source + QLatin1Char('\\'), Qt::CaseInsensitive);
    // Scripts write Windows paths; the existence check needs the host's.
    const QString host = platform::HostPathFromWindows(result, FScript->ScriptFolder());
    return host.isEmpty() ? result : host;
}

void TfrmMain::RebuildIncludesMenu(QMenu* menu)
{
    menu->clear();
    const QString name = FScript->Filename().isEmpty() ? QStringLiteral("untitled.iss")
                                                       : QFileInfo(FScript->Filename()).fileName();
    connect(menu->addAction(name), &QAction::triggered, this, [this] { ShowDocumentTab(); });
    menu->addSeparator();
    for (const TScriptInclude& include : FScript->GetIncludes()) {
        QString path = include.path;
        if (path.startsWith(QLatin1Char('"')))
            path.remove(0, 1);
        if (path.endsWith(QLatin1Char('"')))
            path.chop(1);
        QString caption = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        QAction* item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setToolTip(path);
        item->setEnabled(QFileInfo(ExpandIncludePath(path)).isFile());
        connect(item, &QAction::triggered, this, [this, path] {
            Guarded([&] { OpenIncludeFile(QLatin1Char('"') + path + QLatin1Char('"')); });
        });
    }
}

void TfrmMain::OpenIncludeFile(const QString& argument)
{
    OpenIncludeTab(ResolveIncludePath(argument, {FScript->Filename(), FPreferences->CompilerDir()}));
}

TInnoIncludeFile* TfrmMain::OpenIncludeTab(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        TMessageBoxes::Current().Information(this, QStringLiteral("Unable to open #includes file...\r\n\r\n") + path);
        return nullptr;
    }
    const QString file = QFileInfo(path).absoluteFilePath();
    const bool opened = FIncludes->IndexOfInclude(file) >= 0;
    // An include open already keeps its text and its changed flag.
    TInnoIncludeFile* include = FIncludes->AddInclude(file);
    RebuildFileTabs(FIncludes->IndexOfInclude(file));
    if (!opened && !include->LoadProblem().isEmpty())
        TMessageBoxes::Current().Information(this, include->LoadProblem());
    return include;
}

void TfrmMain::OpenIncludeAtCaret()
{
    QsciScintilla* editor = ActiveSynEdit();
    if (!editor)
        return;
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    OpenIncludeOfLine(editor, line);
}

void TfrmMain::OpenIncludeOfLine(QsciScintilla* editor, int line)
{
    QString argument;
    if (editor == SynEditPascal) {
        // The [Code] editor shows a part of the script: its line is found by its text.
        const QString text = TrimText(editor->text(line));
        for (const TScriptInclude& include : FScript->GetIncludes())
            if (TrimText(FScript->Script().at(include.lineIndex)) == text) {
                argument = include.path;
                break;
            }
    } else {
        // An include's own #include lines are read from that include.
        const TInnoScript* document = FScript.get();
        for (int i = 0; i < FIncludes->Count(); ++i)
            if (FIncludes->At(i)->SynEdit() == editor)
                document = &FIncludes->At(i)->Document();
        if (line < document->Script().count() && IsIncludeLine(document->Script().at(line)))
            argument = document->IncludesFileFromLine(line + 1);
    }
    OpenIncludeFile(argument);
}
