#include "mainwindow/ReferenceCommands.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/CommandWindow.h"
#include "mainwindow/EditorCommands.h"
#include "mainwindow/FileTabs.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/NameLink.h"
#include "mainwindow/SearchResultsPane.h"
#include "model/IncludeDocument.h"
#include "model/InnoScript.h"
#include "model/ScriptSession.h"
#include "platform/CorvaneError.h"
#include "preferences/InnoPreferences.h"
#include "references/ReferenceRename.h"
#include "references/SessionReferences.h"
#include "references/UnusedNames.h"
#include "widgets/Scintilla.h"

#include <QDockWidget>
#include <QInputDialog>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace {

const QString kNoName = QStringLiteral("No name of the script at the caret.");

} // namespace


TReferenceCommands::TReferenceCommands(ICommandWindow& window, TFileTabs& tabs, QsciScintilla* scriptEditor,
                                       QsciScintilla* codeEditor, TSearchResultsPane& results, QDockWidget& resultsDock)
    : QObject(window.Widget())
    , FWindow(window)
    , FTabs(tabs)
    , FScriptEditor(scriptEditor)
    , FCodeEditor(codeEditor)
    , FResults(results)
    , FResultsDock(resultsDock)
    , FReferences(new TSessionReferences(window.Session(), [&window] { return window.SelectedPreferences()->CompilerDir(); },
                                         this))
{
    TMainActions& a = *window.Actions();
    QWidget* parent = window.Widget();
    a.Landed << a.actGotoDefinition << a.actFindUsages << a.actRenameName;
    OnCommand(a.actGotoDefinition, this, parent, [this] { GotoDefinition(); });
    OnCommand(a.actFindUsages, this, parent, [this] { FindUsages(); });
    OnCommand(a.actRenameName, this, parent, [this] { AskAndRename(); });
    connect(FReferences, &TSessionReferences::ReadAhead, this, &TReferenceCommands::NamesRead);
    Watch(scriptEditor);
    Watch(codeEditor);
    // The include's editor is there once the tabs have taken the include.
    connect(&window.Session(), &TScriptSession::IncludeOpened, this, [this](TIncludeDocument* include) {
        if (QsciScintilla* editor = FTabs.EditorOf(include))
            Watch(editor);
    });
}

TReferenceCommands::~TReferenceCommands() = default;

TReferenceCommands::TIndexPlace TReferenceCommands::PlaceOf(QsciScintilla* editor, long position) const
{
    const TEditorPlace place = EditorCommands::PlaceOf(editor, position);
    TIndexPlace found;
    found.column = place.column;
    if (editor == FScriptEditor) {
        found.line = place.line;
    } else if (editor == FCodeEditor) {
        const TCodeSectionView& code = FWindow.Session().CodeView();
        if (place.line < code.Count())
            found.line = code.DocumentLine(place.line);
    } else {
        const TScriptSession& session = FWindow.Session();
        for (int i = 0; i < session.IncludeCount(); ++i) {
            if (FTabs.EditorOf(session.Include(i)) == editor) {
                found.file = TSessionReferences::FileKey(session.Include(i)->Filename());
                found.line = place.line;
            }
        }
    }
    return found;
}

void TReferenceCommands::Watch(QsciScintilla* editor)
{
    new TNameLink(editor, [this, editor](long position) {
        TLinkTarget target;
        const TIndexPlace place = PlaceOf(editor, position);
        if (place.line < 0)
            return target;
        const TReferenceIndex& index = FReferences->Index();
        const std::optional<TReference> name = index.NameAt(place.file, place.line, place.column);
        if (!name || !index.Definition(name->kind, name->name))
            return target;
        const int editorLine = EditorCommands::PlaceOf(editor, position).line;
        target.start = EditorCommands::PositionOf(editor, {editorLine, name->column});
        target.end = EditorCommands::PositionOf(editor, {editorLine, name->column + name->length});
        target.follow = [this, editor, name] {
            RunGuarded(FWindow.Widget(), [&] {
                if (const std::optional<TReference> definition = FReferences->Index().Definition(name->kind, name->name))
                    Show(*definition, editor);
            });
        };
        return target;
    });
}

std::optional<TReference> TReferenceCommands::NameAtCaret()
{
    QsciScintilla* editor = FWindow.ActiveSynEdit();
    if (!editor)
        return std::nullopt;
    const TIndexPlace place = PlaceOf(editor, editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    if (place.line < 0)
        return std::nullopt;
    return FReferences->Index().NameAt(place.file, place.line, place.column);
}

std::optional<TReference> TReferenceCommands::NameAtCaretOrSay()
{
    std::optional<TReference> name = NameAtCaret();
    if (!name)
        Say(kNoName);
    return name;
}

void TReferenceCommands::Show(const TReference& place, QsciScintilla* from)
{
    // A place of [Code] shown by the [Code] editor is shown there when the user came from it.
    if (from == FCodeEditor && place.file.isEmpty()) {
        const TCodeSectionView& code = FWindow.Session().CodeView();
        int low = 0;
        int high = code.Count();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (code.DocumentLine(middle) < place.line)
                low = middle + 1;
            else
                high = middle;
        }
        if (low < code.Count() && code.DocumentLine(low) == place.line) {
            FCodeEditor->setFirstVisibleLine(std::max(0, low - 5));
            FCodeEditor->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
            FCodeEditor->setSelection(low, place.column, low, place.column + place.length);
            FCodeEditor->setFocus();
            return;
        }
    }
    FTabs.SelectText(place.file.isEmpty() ? FWindow.Session().Document().Filename() : place.file, place.line,
                     place.column, place.length);
}

void TReferenceCommands::Say(const QString& text)
{
    if (auto* window = qobject_cast<QMainWindow*>(FWindow.Widget()))
        window->statusBar()->showMessage(text, 5000);
}

bool TReferenceCommands::GotoDefinition()
{
    const std::optional<TReference> name = NameAtCaretOrSay();
    if (!name)
        return false;
    const std::optional<TReference> definition = FReferences->Index().Definition(name->kind, name->name);
    if (!definition) {
        Say(QStringLiteral("The %1 \"%2\" is not defined in the script or its include files.")
                .arg(NameKindWord(name->kind), name->name));
        return false;
    }
    Show(*definition, FWindow.ActiveSynEdit());
    return true;
}

void TReferenceCommands::FindUsages()
{
    const std::optional<TReference> name = NameAtCaretOrSay();
    if (!name)
        return;
    const TReferenceIndex& index = FReferences->Index();
    QList<TReference> places = index.Definitions(name->kind, name->name);
    const qsizetype definitions = places.size();
    places += index.Uses(name->kind, name->name);
    // One group of rows per file, in the index's order of the files.
    QList<TFileMatches> results;
    for (const TReference& place : std::as_const(places)) {
        const QString file = place.file.isEmpty() ? FWindow.Session().Document().Filename() : place.file;
        if (results.isEmpty() || results.last().file != file)
            results.append({file, {}, {}});
        results.last().matches.append({place.line, place.column, place.length, FReferences->Line(place.file, place.line)});
    }
    const qsizetype uses = places.size() - definitions;
    FResults.ShowResults(QStringLiteral("%1 \"%2\": %3 %4, %5 %6")
                             .arg(NameKindWord(name->kind), name->name)
                             .arg(definitions)
                             .arg(definitions == 1 ? QStringLiteral("definition") : QStringLiteral("definitions"))
                             .arg(uses)
                             .arg(uses == 1 ? QStringLiteral("use") : QStringLiteral("uses")),
                         results);
    FResultsDock.show();
    FResultsDock.raise();
}

QString TReferenceCommands::RenameAtCaret(const QString& newName)
{
    const std::optional<TReference> name = NameAtCaret();
    if (!name)
        return kNoName;
    const QString to = newName.trimmed();
    const TRenamePlan plan = PlanRename(FReferences->Index(), name->kind, name->name, to);
    if (!plan.problem.isEmpty())
        return plan.problem;
    QStringList files;
    for (const TReference& place : plan.places)
        if (!files.contains(place.file))
            files.append(place.file);
    // Include files not open yet are opened, so that their change is there to save or undo.
    QList<TInnoScript*> documents;
    const TIncludeDocument* selected = FTabs.SelectedInclude();
    const QString selectedFile = selected ? selected->Filename() : QString();
    for (const QString& file : std::as_const(files)) {
        TInnoScript* document = FReferences->DocumentOf(file);
        if (!document) {
            TIncludeDocument* include = FTabs.OpenIncludeTab(file);
            if (!include)
                return QStringLiteral("The include file \"%1\" could not be opened; nothing was renamed.").arg(file);
            document = &include->Document();
        }
        documents.append(document);
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        TInnoScript* document = documents[i];
        WriteRenamedLines(*document, RenamedLines(plan.places, files[i], to, [document](int line) {
            return document->Script().at(line);
        }));
    }
    if (selectedFile.isEmpty())
        FTabs.ShowDocumentTab();
    else
        FTabs.OpenIncludeTab(selectedFile);
    Say(QStringLiteral("Renamed %1 \"%2\" to \"%3\" in %4 places.")
            .arg(NameKindWord(name->kind), name->name, to)
            .arg(plan.places.size()));
    return {};
}

TProblemList TReferenceCommands::UnusedNameHints()
{
    if (FReferences->ReadAheadIfMuchChanged())
        return {};
    const TReferenceIndex& index = FReferences->Index();
    if (!FReferences->AllIncludesRead())
        return {};
    TProblemList hints = ::UnusedNameHints(index);
    for (TProblem& hint : hints)
        if (hint.file.isEmpty())
            hint.file = FWindow.Session().Document().Filename();
    return hints;
}

void TReferenceCommands::AskAndRename()
{
    const std::optional<TReference> name = NameAtCaretOrSay();
    if (!name)
        return;
    bool accepted = false;
    const QString to = QInputDialog::getText(FWindow.Widget(), QStringLiteral("Rename"),
                                             QStringLiteral("New name for the %1 \"%2\":").arg(NameKindWord(name->kind), name->name),
                                             QLineEdit::Normal, name->name, &accepted);
    if (!accepted || to == name->name)
        return;
    const QString problem = RenameAtCaret(to);
    if (!problem.isEmpty())
        TMessageBoxes::Current().Warning(FWindow.Widget(), problem);
}
