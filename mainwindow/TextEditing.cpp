// The editors' commands and behaviour: comment/uncomment, block indent and un-indent, go to
// line, Insert GUID, the message box generator, the keys and the mouse wheel, and the editor
// preferences.
#include "mainwindow/TextEditing.h"

#include "editors/InnoBaseForm.h"
#include "editors/InnoMainWindow.h"
#include "mainwindow/CommandWindow.h"
#include "model/ScriptSession.h"

#include "editors/ExpertMsgBox.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/EditorCommands.h"
#include "mainwindow/EditorInput.h"
#include "mainwindow/EditorPreferences.h"
#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "preferences/InnoPreferences.h"
#include "language/ui/EditorHighlighting.h"
#include "widgets/EditorFolding.h"
#include "widgets/MultipleSelection.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QRegularExpression>
#include <QUuid>
#include "widgets/Scintilla.h"
#include "widgets/Theme.h"

#include <algorithm>

namespace {

using namespace EditorCommands;

bool IsCodeHeader(QStringView line)
{
    while (!line.isEmpty() && line.front().unicode() <= ' ')
        line = line.sliced(1);
    return line.startsWith(QLatin1String("[code]"), Qt::CaseInsensitive);
}

// Whether the document's line lies in a [Code] section (the header line itself does not), found
// from the header list so that it costs no walk over the text.
bool InCodeSection(const TScriptLines& lines, int line)
{
    if (line < 0 || line >= lines.count() || lines.isHeaderAt(line))
        return false;
    const std::vector<int>& headers = lines.headerIndexes();
    const auto after = std::lower_bound(headers.begin(), headers.end(), line);
    return after != headers.begin() && IsCodeHeader(lines.at(*(after - 1)));
}

// The same for an editor without a document of the window's (an include file): its own lines.
bool InCodeSection(QsciScintilla* editor, int line)
{
    if (line < 0)
        return false;
    for (int above = line; above >= 0; --above) {
        const QString text = QString::fromUtf8(LineBytes(editor, above)).trimmed();
        if (text.startsWith(QLatin1Char('[')))
            return above < line && IsCodeHeader(text);
    }
    return false;
}

// A header commented out with ";" (as Comment/Uncomment leaves it): the header, else empty.
QStringView CommentedHeader(const QString& line)
{
    if (!line.startsWith(QLatin1Char(';')))
        return {};
    QStringView rest = QStringView(line).sliced(1);
    while (!rest.isEmpty() && rest.front().unicode() <= ' ')
        rest = rest.sliced(1);
    return rest.startsWith(QLatin1Char('[')) ? rest : QStringView();
}

// The script editor's comment markers: "//" on the lines of a [Code] section, ";" on every
// other line. A header that was commented out still counts for this, so that uncommenting a
// block that took in a [Code] header finds the markers it was commented with.
QList<QByteArray> ScriptCommentMarkers(const TScriptLines& lines, int first, int last)
{
    const std::vector<int>& headers = lines.headerIndexes();
    const auto after = std::lower_bound(headers.begin(), headers.end(), first);
    const int header = after == headers.begin() ? -1 : *(after - 1);
    bool inCode = header >= 0 && IsCodeHeader(lines.at(header));
    for (int i = header + 1; i < first; ++i)
        if (const QStringView commented = CommentedHeader(lines.at(i)); !commented.isEmpty())
            inCode = IsCodeHeader(commented);
    QList<QByteArray> markers;
    for (int i = first; i <= last && i < lines.count(); ++i) {
        const QStringView commented = CommentedHeader(lines.at(i));
        if (lines.isHeaderAt(i) || !commented.isEmpty()) {
            markers.append(";");
            inCode = IsCodeHeader(commented.isEmpty() ? QStringView(lines.at(i)) : commented);
        } else {
            markers.append(inCode ? "//" : ";");
        }
    }
    while (markers.size() < last - first + 1)
        markers.append(";");
    return markers;
}

void AskAndGotoLine(QsciScintilla* editor, QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GotoLineDialog"));
    dialog.setWindowTitle(QStringLiteral("Goto Line"));
    dialog.setLabelText(QStringLiteral("Line number:"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(QString::number(CaretPlace(editor).line + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    bool number = false;
    const int line = dialog.textValue().trimmed().toInt(&number);
    if (number) // anything else changes nothing
        GotoLine(editor, line);
}

} // namespace

QString PreferencesFileName()
{
    return TfrmInnoBase::CommonAppData() + QStringLiteral("settings.ini");
}

void ApplyAllEditorPreferences(QWidget* window, QsciScintilla* codeEditor, const TInnoPreferences& preferences)
{
    // The window's theme first: the editors' colours follow it.
    theme::Apply(theme::FromName(preferences.Theme()));
    TEditorHighlighting::Instance().SetDarkBackground(theme::IsDark());
    for (QsciScintilla* editor : window->findChildren<QsciScintilla*>())
        ApplyEditorPreferences(editor, preferences, editor == codeEditor ? TEditorKind::Code : TEditorKind::Script);
}

void ConnectTextEditing(ICommandWindow& window, QsciScintilla* SynEditInno, QsciScintilla* SynEditPascal)
{
    TMainActions& a = *window.Actions();
    QWidget* const parent = window.Widget();
    ICommandWindow* const self = &window;
    TInnoScript* const FScript = &window.Session().Document();
    const auto on = [parent](QAction* action, auto command) {
        QObject::connect(action, &QAction::triggered, parent, [parent, command] { RunGuarded(parent, command); });
    };
    // The marker of each line: ";" in the script outside [Code], "//" in Pascal code and in
    // include files.
    const auto commentUncomment = [SynEditInno, FScript](QsciScintilla* editor) {
        if (editor == SynEditInno) {
            CommentUncomment(editor, [FScript](int first, int last) {
                return ScriptCommentMarkers(FScript->Script(), first, last);
            });
        } else {
            CommentUncomment(editor, [](int first, int last) { return QList<QByteArray>(last - first + 1, "//"); });
        }
    };
    on(a.actCommentUnComment, [self, commentUncomment] {
        if (QsciScintilla* editor = self->ActiveSynEdit())
            commentUncomment(editor);
    });
    on(a.actBlockIndent, [self] {
        if (QsciScintilla* editor = self->ActiveSynEdit())
            BlockIndent(editor);
    });
    on(a.actBlockUnindent, [self] {
        if (QsciScintilla* editor = self->ActiveSynEdit())
            BlockUnindent(editor);
    });
    // Folding and many carets, in whichever editor is active.
    const auto onEditor = [self, &a, on](QAction* action, void (*command)(QsciScintilla*)) {
        a.Landed.insert(action);
        on(action, [self, command] {
            if (QsciScintilla* editor = self->ActiveSynEdit())
                command(editor);
        });
    };
    onEditor(a.actFoldAll, editorfolding::FoldAll);
    onEditor(a.actUnfoldAll, editorfolding::UnfoldAll);
    onEditor(a.actAddNextOccurrence, [](QsciScintilla* editor) { multipleselection::AddNextOccurrence(editor); });
    onEditor(a.actSelectAllOccurrences, [](QsciScintilla* editor) { multipleselection::SelectAllOccurrences(editor); });
    on(a.actGotoLine, [self, parent] {
        if (QsciScintilla* editor = self->ActiveSynEdit()) {
            AskAndGotoLine(editor, parent);
            self->Requests()->PostFocusEditor(editor);
        }
    });
    on(a.actInsertGuid, [self, SynEditPascal] {
        QsciScintilla* editor = self->ActiveSynEdit();
        if (!editor)
            return;
        QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
        // AppId expands constants: its value opens with "{{", which the compiler reads as one
        // literal brace.
        int line = 0, index = 0, endLine = 0, endIndex = 0;
        editor->getSelection(&line, &index, &endLine, &endIndex);
        if (line < 0)
            editor->getCursorPosition(&line, &index);
        static const QRegularExpression appId(QStringLiteral("^\\s*AppId\\s*="), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = appId.match(editor->text(line));
        if (editor != SynEditPascal && match.hasMatch() && index >= match.capturedEnd())
            guid.prepend(QLatin1Char('{'));
        editor->replaceSelectedText(guid);
    });
    on(a.actExpertMessageBox, [self, parent, FScript, SynEditPascal] {
        if (self->ActivePage() != TPageId::pageCode)
            return;
        QsciScintilla* editor = SynEditPascal;
        TMsgBoxCode code;
        TfrmExpertMsgBox::ExecuteExpertMsgBox({FScript, self->SelectedPreferences(), self->Requests()},
                                              CaretPlace(editor).column + 1, code, parent);
        QCoreApplication::processEvents();
        if (code.text.isEmpty())
            return;
        const TEditorPlace start = PlaceOf(editor, editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART));
        InsertGeneratedCode(editor, code.text);
        // Where the generated code wants the user to go on typing.
        TEditorPlace caret = CaretPlace(editor);
        if (code.caretOffset.x() != 0)
            caret.column = start.column + code.caretOffset.x();
        if (code.caretOffset.y() != 0)
            caret.line = start.line + code.caretOffset.y();
        if (!code.caretOffset.isNull())
            editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(PositionOf(editor, caret)));
        editor->setFocus();
    });
    a.Landed << a.actCommentUnComment << a.actBlockIndent << a.actBlockUnindent << a.actGotoLine << a.actInsertGuid
             << a.actExpertMessageBox;

    TEditorInput::THandlers handlers;
    handlers.commentUncomment = [parent, commentUncomment](QsciScintilla* editor) {
        RunGuarded(parent, [&] { commentUncomment(editor); });
    };
    handlers.openInclude = [self](QsciScintilla*) {
        if (self->Actions()->actOpenIncludeFile->isEnabled())
            self->Actions()->actOpenIncludeFile->trigger();
    };
    handlers.enterIndents = [SynEditInno, SynEditPascal, FScript](QsciScintilla* editor) {
        const int line = CaretPlace(editor).line;
        if (editor == SynEditPascal)
            return true;
        if (editor == SynEditInno)
            return InCodeSection(FScript->Script(), line);
        return InCodeSection(editor, line);
    };
    handlers.fontStep = [self, parent, SynEditPascal](int step) {
        TInnoPreferences& preferences = *self->SelectedPreferences();
        preferences.SetFontSize(std::clamp(preferences.FontSize() + step, kMinEditorFontSize, kMaxEditorFontSize));
        try {
            preferences.SavePreferences(PreferencesFileName());
        } catch (const ECorvaneError& e) {
            TMessageBoxes::Current().Error(parent, e.message());
        }
        ApplyAllEditorPreferences(parent, SynEditPascal, preferences);
    };
    new TEditorInput(parent, std::move(handlers));
}
