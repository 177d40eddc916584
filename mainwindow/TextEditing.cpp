// The editors' commands and behaviour: comment/uncomment, block indent and un-indent, go to
// line, Insert GUID, the message box generator, the keys and the mouse wheel, and the editor
// preferences.
#include "mainwindow/MainWindow.h"

#include "editors/ExpertMsgBox.h"
#include "editors/MessageBoxes.h"
#include "mainwindow/EditorCommands.h"
#include "mainwindow/EditorInput.h"
#include "mainwindow/EditorPreferences.h"
#include "mainwindow/MainActions.h"
#include "model/InnoScript.h"
#include "platform/CorvaneError.h"
#include "preferences/InnoPreferences.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QRegularExpression>
#include <QUuid>
#include "widgets/Scintilla.h"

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

void TfrmMain::ConnectEditorCommands()
{
    TMainActions& a = *FActions;
    const auto on = [this](QAction* action, auto command) {
        connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
    };
    // The marker of each line: ";" in the script outside [Code], "//" in Pascal code and in
    // include files.
    const auto commentUncomment = [this](QsciScintilla* editor) {
        if (editor == SynEditInno) {
            CommentUncomment(editor, [this](int first, int last) {
                return ScriptCommentMarkers(FScript->Script(), first, last);
            });
        } else {
            CommentUncomment(editor, [](int first, int last) { return QList<QByteArray>(last - first + 1, "//"); });
        }
    };
    on(a.actCommentUnComment, [this, commentUncomment] {
        if (QsciScintilla* editor = ActiveSynEdit())
            commentUncomment(editor);
    });
    on(a.actBlockIndent, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            BlockIndent(editor);
    });
    on(a.actBlockUnindent, [this] {
        if (QsciScintilla* editor = ActiveSynEdit())
            BlockUnindent(editor);
    });
    on(a.actGotoLine, [this] {
        if (QsciScintilla* editor = ActiveSynEdit()) {
            AskAndGotoLine(editor, this);
            PostFocusEditor(editor);
        }
    });
    on(a.actInsertGuid, [this] {
        QsciScintilla* editor = ActiveSynEdit();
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
    on(a.actExpertMessageBox, [this] {
        if (FActivePage != TPageId::pageCode)
            return;
        QsciScintilla* editor = SynEditPascal;
        TMsgBoxCode code;
        TfrmExpertMsgBox::ExecuteExpertMsgBox({FScript.get(), FPreferences.get(), this}, CaretPlace(editor).column + 1,
                                              code, this);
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
    handlers.commentUncomment = [this, commentUncomment](QsciScintilla* editor) {
        Guarded([&] { commentUncomment(editor); });
    };
    handlers.openInclude = [this](QsciScintilla*) {
        if (FActions->actOpenIncludeFile->isEnabled())
            FActions->actOpenIncludeFile->trigger();
    };
    handlers.enterIndents = [this](QsciScintilla* editor) {
        const int line = CaretPlace(editor).line;
        if (editor == SynEditPascal)
            return true;
        if (editor == SynEditInno)
            return InCodeSection(FScript->Script(), line);
        return InCodeSection(editor, line);
    };
    handlers.fontStep = [this](int step) {
        FPreferences->SetFontSize(std::clamp(FPreferences->FontSize() + step, kMinEditorFontSize, kMaxEditorFontSize));
        try {
            FPreferences->SavePreferences(PreferencesFile());
        } catch (const ECorvaneError& e) {
            TMessageBoxes::Current().Error(this, e.message());
        }
        ApplyAllEditorPreferences();
    };
    new TEditorInput(this, std::move(handlers));
}

void TfrmMain::ApplyAllEditorPreferences()
{
    // The script editor, the [Code] editor and every include file's editor.
    for (QsciScintilla* editor : findChildren<QsciScintilla*>())
        ApplyEditorPreferences(editor, *FPreferences, editor == SynEditPascal ? TEditorKind::Code : TEditorKind::Script);
}
