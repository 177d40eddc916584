#include "widgets/EditorFolding.h"

#include "widgets/Scintilla.h"

#include <algorithm>

namespace editorfolding {
namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

void ShowFoldMargin(QsciScintilla* editor, bool show)
{
    if (show) {
        if (editor->folding() != QsciScintilla::BoxedTreeFoldStyle)
            editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, kFoldMargin);
        return;
    }
    if (editor->folding() == QsciScintilla::NoFoldStyle)
        return;
    UnfoldAll(editor);
    editor->setFolding(QsciScintilla::NoFoldStyle, kFoldMargin);
}

void FoldAll(QsciScintilla* editor)
{
    // Every line styled, so that every fold level is known.
    send(editor, Sci::SCI_COLOURISE, static_cast<unsigned long>(send(editor, Sci::SCI_GETENDSTYLED)), -1);
    const long lines = send(editor, Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        if (send(editor, Sci::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)) & Sci::SC_FOLDLEVELHEADERFLAG)
            send(editor, Sci::SCI_SETFOLDEXPANDED, static_cast<unsigned long>(line), 0);
    }
    // Hides the lines below the outermost headers; the inner ones stay closed inside them.
    send(editor, Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_CONTRACT);
    // A caret inside a closed fold would be hidden: it goes to the fold's header.
    const long caretLine = send(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(send(editor, Sci::SCI_GETCURRENTPOS)));
    if (!send(editor, Sci::SCI_GETLINEVISIBLE, static_cast<unsigned long>(caretLine))) {
        long header = caretLine;
        while (header > 0 && !send(editor, Sci::SCI_GETLINEVISIBLE, static_cast<unsigned long>(header)))
            header = send(editor, Sci::SCI_GETFOLDPARENT, static_cast<unsigned long>(header));
        send(editor, Sci::SCI_GOTOLINE, static_cast<unsigned long>(std::max(0L, header)));
    }
}

void UnfoldAll(QsciScintilla* editor)
{
    send(editor, Sci::SCI_FOLDALL, Sci::SC_FOLDACTION_EXPAND);
}

} // namespace editorfolding
