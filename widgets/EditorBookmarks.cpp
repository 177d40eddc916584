#include "widgets/EditorBookmarks.h"

#include "widgets/Scintilla.h"

#include <QObject>

namespace editorbookmarks {
namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

constexpr long kMask = 1L << kMarker;

} // namespace

void Enable(QsciScintilla* editor, bool marginToggles)
{
    if (editor->property("bookmarks").toBool())
        return;
    editor->setProperty("bookmarks", true);
    send(editor, Sci::SCI_MARKERDEFINE, kMarker, Sci::SC_MARK_BOOKMARK);
    send(editor, Sci::SCI_MARKERSETFORE, kMarker, 0x804020L); // a dark blue (0xBBGGRR)
    send(editor, Sci::SCI_MARKERSETBACK, kMarker, 0xe0a040L); // a light blue
    send(editor, Sci::SCI_SETMARGINTYPEN, kMargin, Sci::SC_MARGIN_SYMBOL);
    send(editor, Sci::SCI_SETMARGINMASKN, kMargin,
         send(editor, Sci::SCI_GETMARGINMASKN, kMargin) | kMask);
    if (send(editor, Sci::SCI_GETMARGINWIDTHN, kMargin) < 14)
        send(editor, Sci::SCI_SETMARGINWIDTHN, kMargin, 14);
    editor->setMarginSensitivity(kMargin, true);
    if (!marginToggles)
        return;
    QObject::connect(editor, &QsciScintilla::marginClicked, editor,
                     [editor](int margin, int line, Qt::KeyboardModifiers) {
                         if (margin == kMargin)
                             Toggle(editor, line);
                     });
}

bool Has(QsciScintilla* editor, int line)
{
    return send(editor, Sci::SCI_MARKERGET, static_cast<unsigned long>(line)) & kMask;
}

void Toggle(QsciScintilla* editor, int line)
{
    if (line < 0 || line >= send(editor, Sci::SCI_GETLINECOUNT))
        return;
    if (Has(editor, line))
        send(editor, Sci::SCI_MARKERDELETE, static_cast<unsigned long>(line), kMarker);
    else
        send(editor, Sci::SCI_MARKERADD, static_cast<unsigned long>(line), kMarker);
}

QList<int> Lines(QsciScintilla* editor)
{
    QList<int> lines;
    for (long line = send(editor, Sci::SCI_MARKERNEXT, 0, kMask); line >= 0;
         line = send(editor, Sci::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), kMask))
        lines.append(int(line));
    return lines;
}

void SetLines(QsciScintilla* editor, const QList<int>& lines)
{
    Clear(editor);
    const long count = send(editor, Sci::SCI_GETLINECOUNT);
    for (int line : lines)
        if (line >= 0 && line < count && !Has(editor, line))
            send(editor, Sci::SCI_MARKERADD, static_cast<unsigned long>(line), kMarker);
}

void Clear(QsciScintilla* editor)
{
    send(editor, Sci::SCI_MARKERDELETEALL, kMarker);
}

int Next(QsciScintilla* editor, int line)
{
    long next = send(editor, Sci::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), kMask);
    if (next < 0)
        next = send(editor, Sci::SCI_MARKERNEXT, 0, kMask);
    return int(next);
}

int Previous(QsciScintilla* editor, int line)
{
    long previous = line > 0 ? send(editor, Sci::SCI_MARKERPREVIOUS, static_cast<unsigned long>(line - 1), kMask) : -1;
    if (previous < 0)
        previous = send(editor, Sci::SCI_MARKERPREVIOUS, static_cast<unsigned long>(send(editor, Sci::SCI_GETLINECOUNT) - 1),
                        kMask);
    return int(previous);
}

void GoToLine(QsciScintilla* editor, int line)
{
    send(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    send(editor, Sci::SCI_GOTOLINE, static_cast<unsigned long>(line));
}

} // namespace editorbookmarks
