#include "mainwindow/EditorOutline.h"

#include "widgets/Scintilla.h"

namespace {

using Sci = QsciScintillaBase;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

} // namespace

TEditorOutline* TEditorOutline::Of(QsciScintilla* editor, TOutlineIndex::TMode mode)
{
    if (auto* outline = editor->findChild<TEditorOutline*>(QString(), Qt::FindDirectChildrenOnly))
        return outline;
    return new TEditorOutline(editor, mode);
}

TEditorOutline::TEditorOutline(QsciScintilla* editor, TOutlineIndex::TMode mode)
    : QObject(editor)
    , FEditor(editor)
    , FIndex(mode)
{
    FIndex.Reset(int(Send(editor, Sci::SCI_GETLINECOUNT)));
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &TEditorOutline::Modified);
}

void TEditorOutline::Modified(int position, int type, const char*, int, int linesAdded, int, int, int, int, int)
{
    if (!(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    // After the change the line holding the position stands for the lines it touched: an insertion
    // turned one line into 1 + linesAdded, a deletion joined 1 - linesAdded lines into one.
    const int first = int(Send(FEditor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    FIndex.LinesChanged(first, 1 + std::max(0, -linesAdded), 1 + std::max(0, linesAdded));
}

void TEditorOutline::Update()
{
    const long lineCount = Send(FEditor, Sci::SCI_GETLINECOUNT);
    FIndex.Update([this, lineCount](int line) {
        const long start = Send(FEditor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = line + 1 < lineCount
            ? Send(FEditor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
            : Send(FEditor, Sci::SCI_GETLENGTH);
        // A pointer into the editor's own buffer, valid until its next change; no copy.
        const auto* bytes = reinterpret_cast<const char*>(
            Send(FEditor, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        return QByteArrayView(bytes, end - start);
    });
}

quint64 TEditorOutline::Revision()
{
    Update();
    return FIndex.Revision();
}

QList<TSectionHeader> TEditorOutline::Sections()
{
    Update();
    return FIndex.Sections();
}

QList<TCodeRoutine> TEditorOutline::Routines(bool functions, bool procedures)
{
    Update();
    return FIndex.Routines(functions, procedures);
}
