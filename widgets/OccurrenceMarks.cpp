#include "widgets/OccurrenceMarks.h"

#include "widgets/Scintilla.h"

#include <QByteArray>

namespace {

using Sci = QsciScintillaBase;

unsigned long u(long value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

TOccurrenceMarks::TOccurrenceMarks(QsciScintilla* editor)
    : QObject(editor)
    , FEditor(editor)
{
    setObjectName(QStringLiteral("occurrenceMarks"));
    editor->SendScintilla(Sci::SCI_INDICSETSTYLE, u(kIndicator), long(Sci::INDIC_ROUNDBOX));
    editor->SendScintilla(Sci::SCI_INDICSETALPHA, u(kIndicator), 70L);
    editor->SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, u(kIndicator), 160L);
    editor->SendScintilla(Sci::SCI_INDICSETUNDER, u(kIndicator), 1L);
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (Sci::SC_UPDATE_SELECTION | Sci::SC_UPDATE_V_SCROLL | Sci::SC_UPDATE_CONTENT))
            Update();
    });
}

TOccurrenceMarks* TOccurrenceMarks::Of(QsciScintilla* editor)
{
    if (auto* marks = editor->findChild<TOccurrenceMarks*>(QStringLiteral("occurrenceMarks"), Qt::FindDirectChildrenOnly))
        return marks;
    return new TOccurrenceMarks(editor);
}

void TOccurrenceMarks::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    Update();
}

void TOccurrenceMarks::Clear()
{
    // Edits move the marks with the text, so they go from the whole text.
    if (FMarked > 0) {
        FEditor->SendScintilla(Sci::SCI_SETINDICATORCURRENT, u(kIndicator));
        FEditor->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, FEditor->SendScintilla(Sci::SCI_GETLENGTH));
    }
    FMarked = 0;
}

void TOccurrenceMarks::Update()
{
    QsciScintilla* e = FEditor;
    const long start = e->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = e->SendScintilla(Sci::SCI_GETSELECTIONEND);
    const bool word = FEnabled && end > start && e->SendScintilla(Sci::SCI_GETSELECTIONS) == 1
                   && e->SendScintilla(Sci::SCI_WORDSTARTPOSITION, u(start), 1) == start
                   && e->SendScintilla(Sci::SCI_WORDENDPOSITION, u(start), 1) == end;
    if (!word) {
        Clear();
        return;
    }
    QByteArray text(int(end - start) + 1, '\0');
    e->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);

    // The lines on screen, counted in document lines (folds and wrapping taken into account).
    const long firstVisible = e->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = e->SendScintilla(Sci::SCI_LINESONSCREEN);
    const long firstLine = e->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, u(firstVisible));
    const long lastLine = e->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, u(firstVisible + onScreen + 1));
    const long from = e->SendScintilla(Sci::SCI_POSITIONFROMLINE, u(firstLine));
    const long to = e->SendScintilla(Sci::SCI_GETLINEENDPOSITION, u(lastLine));

    Clear();
    // The search uses the target: the one of a find in progress is kept.
    const long targetStart = e->SendScintilla(Sci::SCI_GETTARGETSTART);
    const long targetEnd = e->SendScintilla(Sci::SCI_GETTARGETEND);
    const long flags = e->SendScintilla(Sci::SCI_GETSEARCHFLAGS);
    e->SendScintilla(Sci::SCI_SETSEARCHFLAGS, u(Sci::SCFIND_MATCHCASE | Sci::SCFIND_WHOLEWORD));
    e->SendScintilla(Sci::SCI_SETINDICATORCURRENT, u(kIndicator));
    for (long at = from; at < to;) {
        e->SendScintilla(Sci::SCI_SETTARGETRANGE, u(at), to);
        const long found = e->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(text.size()), text.constData());
        if (found < 0)
            break;
        if (found != start) {
            e->SendScintilla(Sci::SCI_INDICATORFILLRANGE, u(found), long(text.size()));
            ++FMarked;
        }
        at = found + text.size();
    }
    e->SendScintilla(Sci::SCI_SETSEARCHFLAGS, u(flags));
    e->SendScintilla(Sci::SCI_SETTARGETRANGE, u(targetStart), targetEnd);
}
