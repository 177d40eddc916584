#include "mainwindow/FileTabs.h"

#include "editors/InnoMainWindow.h"
#include "editors/MessageBoxes.h"
#include "language/IncludePath.h"
#include "mainwindow/CommandKeys.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/EditorAssist.h"
#include "mainwindow/EditorLines.h"
#include "mainwindow/EditorPreferences.h"
#include "mainwindow/GotoFilePopup.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/ScriptEditorLink.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "model/ScriptText.h"
#include "platform/TextFileCodec.h"
#include "platform/WindowsPaths.h"
#include "preferences/InnoPreferences.h"
#include "widgets/Scintilla.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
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

bool SameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath()
                               : canonical == QFileInfo(b).canonicalFilePath();
}

// Passes a Ctrl+click on an #include line of an editor on.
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
                    // After the editor has finished with the click, which added a caret there: the
                    // click opens the include and leaves one caret where it was made.
                    QMetaObject::invokeMethod(this, [this, line, position] {
                        FEditor->SendScintilla(QsciScintilla::SCI_SETSELECTION, static_cast<unsigned long>(position), position);
                        FOpen(line);
                    }, Qt::QueuedConnection);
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

TFileTabs::TFileTabs(ICommandWindow& window, QTabBar* tabs, QsciScintilla* scriptEditor, QsciScintilla* codeEditor,
                     QMenu* editorMenu, const TCatalogueHolder& catalogue)
    : QObject(window.Widget())
    , FWindow(window)
    , FTabs(tabs)
    , FScriptEditor(scriptEditor)
    , FCodeEditor(codeEditor)
    , FEditorMenu(editorMenu)
    , FCatalogue(catalogue)
    , FKeys(new TCommandKeys(window.Widget(), *window.Actions()))
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    a.Landed << a.actOpenIncludeFile << a.actGotoFile;
    a.actGotoFile->setEnabled(true);
    connect(a.actGotoFile, &QAction::triggered, this, [this, parent] { RunGuarded(parent, [this] { GotoFile(); }); });
    connect(a.actOpenIncludeFile, &QAction::triggered, this, [this, parent] { RunGuarded(parent, [this] { OpenIncludeAtCaret(); }); });

    TScriptSession& session = window.Session();
    connect(&session, &TScriptSession::IncludeOpened, this, &TFileTabs::PlaceEditor);
    connect(&session, &TScriptSession::IncludeClosing, this, &TFileTabs::RemoveEditor);

    FTabs->setTabsClosable(true);
    connect(FTabs, &QTabBar::currentChanged, this, [this, parent](int index) { RunGuarded(parent, [&] { TabSelected(index); }); });
    connect(FTabs, &QTabBar::tabCloseRequested, this, [this, parent](int index) { RunGuarded(parent, [&] { CloseTab(index); }); });

    if (auto* button = parent->findChild<QToolButton*>(QStringLiteral("btnIncludes"))) {
        button->setEnabled(true);
        QMenu* menu = button->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, parent, menu] { RunGuarded(parent, [&] { RebuildIncludesMenu(menu); }); });
    }

    // Over the script editor the context menu offers Open #Include File only on an #include line.
    connect(FEditorMenu, &QMenu::aboutToShow, this, [this] {
        QsciScintilla* editor = FWindow.ActiveSynEdit();
        if (FWindow.ActivePage() != TPageId::pageScript || !editor)
            return;
        int line = 0;
        int column = 0;
        editor->getCursorPosition(&line, &column);
        FWindow.Actions()->SetEnabled(FWindow.Actions()->actOpenIncludeFile, IsIncludeLine(editor->text(line)));
    });
    connect(FEditorMenu, &QMenu::aboutToHide, this, [this] { FWindow.Requests()->PostCommandStates(); });

    new TIncludeClicks(FScriptEditor, [this, parent](int line) { RunGuarded(parent, [&] { OpenIncludeOfLine(FScriptEditor, line); }); });
}

TFileTabs::~TFileTabs()
{
    // The editors may belong to the window by now; they go with their includes either way.
    for (const TIncludeEditor& shown : FEditors)
        delete shown.editor;
}

TIncludeDocument* TFileTabs::SelectedInclude() const
{
    const int index = FTabs->currentIndex() - 1;
    return index >= 0 && index < FEditors.size() ? FEditors.at(index).include : nullptr;
}

QsciScintilla* TFileTabs::EditorOf(const TIncludeDocument* include) const
{
    for (const TIncludeEditor& shown : FEditors)
        if (shown.include == include)
            return shown.editor;
    return nullptr;
}

QsciScintilla* TFileTabs::SelectedEditor() const
{
    TIncludeDocument* include = SelectedInclude();
    return include ? EditorOf(include) : FScriptEditor;
}

void TFileTabs::Rebuild(int index)
{
    {
        // One selection at the end, not one per tab added.
        const QSignalBlocker blocker(FTabs);
        while (FTabs->count() > 0)
            FTabs->removeTab(0);
        FTabs->addTab(Caption(0));
        FTabs->setTabToolTip(0, FWindow.Session().Document().Filename());
        for (int i = 0; i < FEditors.size(); ++i)
            FTabs->setTabToolTip(FTabs->addTab(Caption(i + 1)), FEditors.at(i).include->Filename());
        FTabs->setCurrentIndex(index >= 0 && index < FEditors.size() ? index + 1 : 0);
    }
    TabSelected(FTabs->currentIndex());
}

QString TFileTabs::Caption(int index) const
{
    const TScriptSession& session = FWindow.Session();
    const TIncludeDocument* include = index > 0 ? FEditors.at(index - 1).include : nullptr;
    QString name = include ? QFileInfo(include->Filename()).fileName() : session.DisplayName();
    if (!include && session.ScriptFileDeleted())
        name += QStringLiteral(" (deleted)");
    const bool modified = include ? include->Changed() : session.Document().Changed();
    return modified ? name + QStringLiteral(" *") : name;
}

void TFileTabs::UpdateMarks()
{
    for (int i = 0; i < FTabs->count() && i <= FEditors.size(); ++i) {
        const QString caption = Caption(i);
        if (FTabs->tabText(i) != caption)
            FTabs->setTabText(i, caption);
    }
}

void TFileTabs::TabSelected(int index)
{
    if (index < 0)
        return;
    TIncludeDocument* selected = SelectedInclude();
    FScriptEditor->setVisible(!selected);
    for (const TIncludeEditor& shown : FEditors)
        shown.editor->setVisible(shown.include == selected);
    FWindow.UpdateCommandStates();
    Q_EMIT IncludeEdited(); // the lists beside the editor show the selected file's
    if (FWindow.ActivePage() == TPageId::pageScript)
        if (QsciScintilla* editor = FWindow.ActiveSynEdit())
            editor->setFocus();
}

void TFileTabs::ShowDocumentTab()
{
    if (FTabs->currentIndex() > 0)
        FTabs->setCurrentIndex(0);
}

void TFileTabs::CloseTab(int index)
{
    if (index <= 0) {
        // The script's tab stays: closing it closes the script.
        FWindow.Actions()->actCloseCurrent->trigger();
        return;
    }
    const int selected = FTabs->currentIndex();
    if (!FWindow.Session().CloseInclude(index - 1))
        return;
    // The neighbouring tab takes the selection when the closed one had it.
    int next = selected;
    if (selected == index)
        next = std::min<int>(index, FEditors.size());
    else if (selected > index)
        next = selected - 1;
    Rebuild(next - 1);
}

void TFileTabs::ApplyTabPosition(const QString& position)
{
    auto* layout = qobject_cast<QBoxLayout*>(FTabs->parentWidget()->layout());
    const bool above = position.toLower() == QLatin1String("above script");
    layout->removeWidget(FTabs);
    layout->insertWidget(above ? 0 : layout->count(), FTabs);
    FTabs->setShape(above ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void TFileTabs::PlaceEditor(TIncludeDocument* include)
{
    TInnoPreferences& preferences = *FWindow.SelectedPreferences();
    auto* editor = new QsciScintilla;
    editor->setObjectName(QStringLiteral("SynEditInclude"));
    editor->setUtf8(true);
    include->Document().SetInnoSetupDir(preferences.CompilerDir());
    // It fills the script editor's place while its tab is selected.
    auto* layout = qobject_cast<QBoxLayout*>(FScriptEditor->parentWidget()->layout());
    layout->insertWidget(layout->indexOf(FScriptEditor) + 1, editor, 1);
    editor->hide();
    auto* link = new TScriptEditorLink(editor, editor);
    link->Attach(&include->Document());
    editor->setModified(false);
    FEditors.append({include, editor, link});

    // The script editor's gutter, highlighter, look, key handling and context menu.
    editor->setMarginType(0, FScriptEditor->marginType(0));
    ApplyEditorPreferences(editor, preferences, TEditorKind::Script);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this, [this, editor](const QPoint& pos) {
        FWindow.UpdateCommandStates();
        FEditorMenu->popup(editor->mapToGlobal(pos));
    });
    connect(editor, &QsciScintilla::selectionChanged, this, [this] { FWindow.UpdateCommandStates(); });
    connect(editor, &QsciScintilla::cursorPositionChanged, this, &TFileTabs::CaretMoved);
    FKeys->Watch(editor, TCommandContext::ScriptEditor);
    new TEditorAssist(editor, [include] { return AssistTextOf(include->Document().Script()); }, FCatalogue);
    QWidget* parent = FWindow.Widget();
    new TIncludeClicks(editor, [this, parent, editor](int line) { RunGuarded(parent, [&] { OpenIncludeOfLine(editor, line); }); });
    // At once, as for the script editor: Save is enabled before the next key can ask for it.
    connect(link, &TScriptEditorLink::Changed, this, &TFileTabs::IncludeEdited);
    // Every change of the document reaches the editor as an undo step: back at the save point,
    // the text is the file's again.
    connect(editor, &QsciScintilla::modificationChanged, this, [this, include](bool modified) {
        if (modified || !include->Changed())
            return;
        include->SetChanged(false);
        Q_EMIT IncludeEdited();
    });
}

void TFileTabs::RemoveEditor(TIncludeDocument* include)
{
    for (int i = 0; i < FEditors.size(); ++i) {
        if (FEditors.at(i).include == include) {
            delete FEditors.at(i).editor; // its link with it
            FEditors.removeAt(i);
            return;
        }
    }
}

QString TFileTabs::ExpandIncludePath(const QString& path) const
{
    const TInnoScript& script = FWindow.Session().Document();
    QString result = path;
    result.replace(QLatin1String("{#compilerpath}"), FWindow.SelectedPreferences()->CompilerDir() + QLatin1Char('\\'),
                   Qt::CaseInsensitive);
    const QString source = QFileInfo::exists(script.Filename()) ? script.FilePath() : QDir::currentPath() + QLatin1Char('/');
    result.replace(QLatin1String("{#sourcepath}"), source + QLatin1Char('\\'), Qt::CaseInsensitive);
    // Scripts write Windows paths; the existence check needs the host's.
    const QString host = platform::HostPathFromWindows(result, script.ScriptFolder());
    return host.isEmpty() ? result : host;
}

void TFileTabs::RebuildIncludesMenu(QMenu* menu)
{
    menu->clear();
    connect(menu->addAction(FWindow.Session().DisplayName()), &QAction::triggered, this, [this] { ShowDocumentTab(); });
    menu->addSeparator();
    QWidget* parent = FWindow.Widget();
    for (const TScriptInclude& include : FWindow.Session().Document().GetIncludes()) {
        QString path = include.path;
        if (path.startsWith(QLatin1Char('"')))
            path.remove(0, 1);
        if (path.endsWith(QLatin1Char('"')))
            path.chop(1);
        QString caption = QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        QAction* item = menu->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setToolTip(path);
        item->setEnabled(QFileInfo(ExpandIncludePath(path)).isFile());
        connect(item, &QAction::triggered, this, [this, parent, path] {
            RunGuarded(parent, [&] { OpenIncludeFile(QLatin1Char('"') + path + QLatin1Char('"')); });
        });
    }
}

void TFileTabs::OpenIncludeFile(const QString& argument)
{
    OpenIncludeTab(ResolveIncludePath(argument, {FWindow.Session().Document().Filename(),
                                                 FWindow.SelectedPreferences()->CompilerDir()}));
}

TIncludeDocument* TFileTabs::OpenIncludeTab(const QString& path)
{
    TScriptSession& session = FWindow.Session();
    const QString file = QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : path;
    TIncludeDocument* include = session.OpenInclude(file);
    if (include)
        Rebuild(session.IndexOfInclude(file));
    return include;
}

QStringList TFileTabs::KnownFiles() const
{
    const TScriptSession& session = FWindow.Session();
    QStringList files;
    const auto add = [&files](const QString& file) {
        if (file.isEmpty())
            return;
        for (const QString& known : files)
            if (SameFile(known, file))
                return;
        files.append(file);
    };
    add(session.Document().Filename());
    // The document resolves each #include line as the compiler would.
    for (const TScriptInclude& include : session.Document().GetIncludes()) {
        const QString file = include.path;
        add(QFileInfo(file).isFile() ? QFileInfo(file).absoluteFilePath() : file);
    }
    for (int i = 0; i < session.IncludeCount(); ++i)
        add(session.Include(i)->Filename());
    return files;
}

void TFileTabs::GotoFile()
{
    QList<TGotoFilePopup::TFile> choices;
    for (const QString& file : KnownFiles())
        choices.append({file, QFileInfo(file).isFile()});
    const QString picked = TGotoFilePopup::Pick(choices, FWindow.Widget());
    if (picked.isEmpty())
        return;
    FWindow.SelectPage(TPageId::pageScript);
    if (SameFile(picked, FWindow.Session().Document().Filename()))
        ShowDocumentTab();
    else
        OpenIncludeTab(picked);
    if (QsciScintilla* editor = SelectedEditor())
        editor->setFocus();
}

void TFileTabs::OpenIncludeAtCaret()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return;
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    OpenIncludeOfLine(editor, line);
}

void TFileTabs::OpenIncludeOfLine(QsciScintilla* editor, int line)
{
    const TInnoScript& script = FWindow.Session().Document();
    QString argument;
    if (editor == FCodeEditor) {
        // The [Code] editor shows a part of the script: its line is found by its text.
        const QString text = TrimText(editor->text(line));
        for (const TScriptInclude& include : script.GetIncludes())
            if (TrimText(script.Script().at(include.lineIndex)) == text) {
                argument = include.path;
                break;
            }
    } else {
        // An include's own #include lines are read from that include.
        const TInnoScript* document = &script;
        for (const TIncludeEditor& shown : FEditors)
            if (shown.editor == editor)
                document = &shown.include->Document();
        if (line < document->Script().count() && IsIncludeLine(document->Script().at(line)))
            argument = document->IncludesFileFromLine(line + 1);
    }
    OpenIncludeFile(argument);
}

QsciScintilla* TFileTabs::ShowFile(const QString& file)
{
    FWindow.SelectPage(TPageId::pageScript);
    if (file.isEmpty() || SameFile(file, FWindow.Session().Document().Filename())) {
        ShowDocumentTab();
        return FScriptEditor;
    }
    TIncludeDocument* include = OpenIncludeTab(file);
    return include ? EditorOf(include) : nullptr;
}

void TFileTabs::GotoPosition(const QString& file, int line, int column)
{
    QsciScintilla* editor = ShowFile(file);
    if (!editor)
        return;
    // A column past the end of the line stays on it.
    const int index = line - 1;
    QString text = editor->text(index);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    editor->setCursorPosition(index, std::clamp(column - 1, 0, int(text.size())));
    editor->setFirstVisibleLine(std::max(0, index - 5));
}

void TFileTabs::SelectText(const QString& file, int line, int column, int length)
{
    QsciScintilla* editor = ShowFile(file);
    if (!editor)
        return;
    line = std::clamp<int>(line, 0, std::max<long>(0, editorlines::TextLineCount(editor) - 1));
    TScriptLine text;
    editorlines::ReadLine(editor, line, text);
    // The editor holds UTF-8: the columns count the line's characters as the document does.
    column = std::clamp(column, 0, int(text.text.size()));
    length = std::clamp(length, 0, int(text.text.size()) - column);
    const long start = editorlines::LineStart(editor, line) + platform::EncodeEditorUtf8(QStringView(text.text).left(column)).size();
    const long end = start + platform::EncodeEditorUtf8(QStringView(text.text).mid(column, length)).size();
    editorlines::Send(editor, QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    editor->setFirstVisibleLine(std::max(0, line - 5));
    // From the line's start: the selection scrolls the view sideways only as far as it must.
    editorlines::Send(editor, QsciScintillaBase::SCI_SETXOFFSET, 0UL);
    editorlines::Send(editor, QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
    editor->setFocus();
}
