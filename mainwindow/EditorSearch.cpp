#include "mainwindow/EditorSearch.h"

#include "editors/MessageBoxes.h"
#include "editors/TextReplaceDialog.h"
#include "widgets/Scintilla.h"

#include <QApplication>

#include <memory>
#include <regex>

namespace {

using Sci = QsciScintillaBase;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

TEditorSearch::TEditorSearch(QWidget* window, const TFormContext& context)
    : QObject(window)
    , FWindow(window)
    , FContext(context)
{
}

QString TEditorSearch::ProposedText(QsciScintilla* editor)
{
    int lineFrom = 0;
    int indexFrom = 0;
    int lineTo = 0;
    int indexTo = 0;
    editor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (editor->hasSelectedText() && lineFrom == lineTo)
        return editor->selectedText();
    const long caret = Send(editor, Sci::SCI_GETCURRENTPOS);
    const long start = Send(editor, Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1);
    const long end = Send(editor, Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(caret), 1);
    return end > start ? editor->text(int(start), int(end)) : QString();
}

void TEditorSearch::ShowSearchDialog(QsciScintilla* editor, bool replace)
{
    std::unique_ptr<TTextSearchDialog> dialog;
    TTextReplaceDialog* replaceDialog = nullptr;
    if (replace) {
        auto owned = std::make_unique<TTextReplaceDialog>(FContext, FWindow);
        replaceDialog = owned.get();
        dialog = std::move(owned);
    } else {
        dialog = std::make_unique<TTextSearchDialog>(FContext, FWindow);
    }
    dialog->SetSearchBackwards(FState.backwards);
    dialog->SetSearchCaseSensitive(FState.caseSensitive);
    dialog->SetSearchFromCursor(FState.fromCaret);
    dialog->SetSearchInSelectionOnly(FState.inSelection);
    dialog->SetSearchText(FState.searchText);
    if (const QString proposed = ProposedText(editor); !proposed.isEmpty())
        dialog->SetSearchText(proposed);
    dialog->SetSearchTextHistory(FState.searchTextHistory);
    if (replaceDialog) {
        replaceDialog->SetReplaceText(FState.replaceText);
        replaceDialog->SetReplaceTextHistory(FState.replaceTextHistory);
    }
    dialog->SetSearchWholeWords(FState.wholeWords);
    // The regular-expression box always starts cleared.
    if (dialog->exec() != QDialog::Accepted)
        return;

    FState.backwards = dialog->SearchBackwards();
    FState.caseSensitive = dialog->SearchCaseSensitive();
    FState.fromCaret = dialog->SearchFromCursor();
    FState.inSelection = dialog->SearchInSelectionOnly();
    FState.wholeWords = dialog->SearchWholeWords();
    FState.regularExpression = dialog->SearchRegularExpression();
    FState.searchText = dialog->SearchText();
    FState.searchTextHistory = dialog->SearchTextHistory();
    if (replaceDialog) {
        FState.replaceText = replaceDialog->ReplaceText();
        FState.replaceTextHistory = replaceDialog->ReplaceTextHistory();
    }
    FSearchFromCaret = FState.fromCaret;
    if (!FState.searchText.isEmpty())
        SearchAgain(editor, replace, FState.backwards);
    FSearchFromCaret = true;
}

bool TEditorSearch::CheckExpression() const
{
    if (!FState.regularExpression)
        return true;
    // The editor's engine reads the expression as C++'s ECMAScript grammar; compiling it the same
    // way first tells a broken one from one that finds nothing.
    try {
        auto flags = std::regex_constants::ECMAScript;
        if (!FState.caseSensitive)
            flags |= std::regex_constants::icase;
        std::wregex expression(FState.searchText.toStdWString(), flags);
        return true;
    } catch (const std::regex_error& error) {
        TMessageBoxes::Current().Error(FWindow, QStringLiteral("The regular expression \"%1\" is not valid:\r\n%2")
                                                    .arg(FState.searchText, QString::fromLocal8Bit(error.what())));
        return false;
    }
}

int TEditorSearch::SearchFlags() const
{
    int flags = 0;
    if (FState.caseSensitive)
        flags |= Sci::SCFIND_MATCHCASE;
    if (FState.wholeWords)
        flags |= Sci::SCFIND_WHOLEWORD;
    if (FState.regularExpression)
        flags |= Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX;
    return flags;
}

void TEditorSearch::SearchAgain(QsciScintilla* editor, bool replace, bool backwards)
{
    if (!editor || !CheckExpression())
        return;
    const long selStart = Send(editor, Sci::SCI_GETSELECTIONSTART);
    const long selEnd = Send(editor, Sci::SCI_GETSELECTIONEND);
    long start = 0;
    long end = Send(editor, Sci::SCI_GETLENGTH);
    if (FState.inSelection && selEnd > selStart) {
        start = selStart;
        end = selEnd;
    } else if (FSearchFromCaret) {
        // From the caret: after the current match going forwards, before it going backwards.
        if (backwards)
            end = selStart;
        else
            start = selEnd;
    }
    const bool found = !FState.searchText.isEmpty()
        && (replace ? ReplaceAll(editor, start, end) > 0 : Find(editor, start, end, backwards));
    if (found)
        return;
    QApplication::beep();
    const long collapsed = backwards ? selStart : selEnd;
    Send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(collapsed), collapsed);
}

bool TEditorSearch::Find(QsciScintilla* editor, long start, long end, bool backwards) const
{
    const QByteArray pattern = FState.searchText.toUtf8();
    Send(editor, Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(SearchFlags()));
    // A target running from its end to its start searches backwards.
    if (backwards)
        Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(end), start);
    else
        Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
    if (editor->SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()), pattern.constData()) < 0)
        return false;
    const long matchStart = Send(editor, Sci::SCI_GETTARGETSTART);
    const long matchEnd = Send(editor, Sci::SCI_GETTARGETEND);
    const long firstLine = Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(matchStart));
    const long lastLine = Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(matchEnd));
    for (long line = firstLine; line <= lastLine; ++line)
        Send(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    Send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(matchStart), matchEnd);
    return true;
}

QList<TEditorSearch::TMatch> TEditorSearch::FindAll(QsciScintilla* editor, long start, long end) const
{
    const QByteArray pattern = FState.searchText.toUtf8();
    const QByteArray replacement = FState.replaceText.toUtf8();
    const long length = Send(editor, Sci::SCI_GETLENGTH);
    Send(editor, Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(SearchFlags()));
    QList<TMatch> matches;
    long position = start;
    while (position <= end) {
        Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(position), end);
        if (editor->SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(pattern.size()), pattern.constData()) < 0)
            break;
        const long matchStart = Send(editor, Sci::SCI_GETTARGETSTART);
        const long matchEnd = Send(editor, Sci::SCI_GETTARGETEND);
        TMatch match{matchStart, matchEnd, replacement};
        if (FState.regularExpression)
            match.replacement = Substituted(editor, match, replacement);
        matches.append(match);
        position = matchEnd;
        if (matchEnd == matchStart) {
            // An empty match is not found at the same place again: step over one character.
            if (position >= length)
                break;
            position = Send(editor, Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
        }
    }
    return matches;
}

QByteArray TEditorSearch::Substituted(QsciScintilla* editor, const TMatch& match, const QByteArray& replacement)
{
    // As the editor's own regular-expression replacement reads it: \0 to \9 the groups of the
    // match, \a \b \f \n \r \t \v \\ those characters; any other backslash stays.
    QByteArray result;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        const char next = i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        if (c != '\\' || next == '\0') {
            result += c;
            continue;
        }
        ++i;
        if (next == '0') {
            result += QByteArrayView(reinterpret_cast<const char*>(Send(editor, Sci::SCI_GETRANGEPOINTER,
                                                                        static_cast<unsigned long>(match.start),
                                                                        match.end - match.start)),
                                     match.end - match.start);
            continue;
        }
        if (next >= '1' && next <= '9') {
            const auto tag = static_cast<unsigned long>(next - '0');
            const long size = editor->SendScintilla(Sci::SCI_GETTAG, tag, static_cast<void*>(nullptr));
            QByteArray group(size + 1, '\0'); // the editor writes a closing NUL
            editor->SendScintilla(Sci::SCI_GETTAG, tag, static_cast<void*>(group.data()));
            group.truncate(size);
            result += group;
            continue;
        }
        static const QByteArray kEscapes("a\ab\bf\fn\nr\rt\tv\v\\\\");
        const qsizetype escape = kEscapes.indexOf(next);
        if (escape >= 0 && escape % 2 == 0) {
            result += kEscapes[escape + 1];
        } else {
            result += c;
            --i; // the character after the backslash is read as itself
        }
    }
    return result;
}

int TEditorSearch::ReplaceAll(QsciScintilla* editor, long start, long end) const
{
    const QList<TMatch> matches = FindAll(editor, start, end);
    if (matches.isEmpty())
        return 0;
    // Every edit costs the editor and the document the size of the text, so the matches go in as
    // few edits as keep the lines between them untouched (with their entries): one per run of
    // adjacent lines holding matches; past a few dozen runs, one from the first match to the last.
    QList<std::pair<qsizetype, qsizetype>> runs; // [first, last] indexes into matches
    long runEndLine = -2;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const long startLine = Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(matches[i].start));
        if (startLine > runEndLine + 1)
            runs.append({i, i});
        runs.last().second = i;
        runEndLine = Send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(matches[i].end));
    }
    constexpr qsizetype kMostEdits = 32;
    if (runs.size() > kMostEdits)
        runs = {{0, matches.size() - 1}};

    editor->beginUndoAction();
    // From the last run back, so that the positions of the earlier ones stay as found.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        const long runStart = matches[run->first].start;
        const long runEnd = matches[run->second].end;
        const auto* original = reinterpret_cast<const char*>(
            Send(editor, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(runStart), runEnd - runStart));
        QByteArray bytes;
        long copied = runStart;
        for (qsizetype i = run->first; i <= run->second; ++i) {
            bytes.append(original + (copied - runStart), matches[i].start - copied);
            bytes += matches[i].replacement;
            copied = matches[i].end;
        }
        Send(editor, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(runStart), runEnd);
        editor->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    }
    editor->endUndoAction();

    // The caret after the last replacement.
    long caret = 0;
    for (const TMatch& match : matches)
        caret += long(match.replacement.size()) - (match.end - match.start);
    caret += matches.last().end;
    Send(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(caret), caret);
    return int(matches.size());
}
