#include "widgets/CaretPosition.h"

#include "widgets/Scintilla.h"

#include <algorithm>

void CaretPosition(const QsciScintilla* editor, int& line, int& index)
{
    using B = QsciScintillaBase;
    const long position = editor->SendScintilla(B::SCI_GETCURRENTPOS);
    line = int(editor->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    const long start = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The bytes before the caret; the editor's gap, where typing leaves it, lies after them.
    const auto* bytes = reinterpret_cast<const unsigned char*>(
        editor->SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), position - start));
    if (bytes && std::all_of(bytes, bytes + (position - start), [](unsigned char byte) { return byte < 0x80; })) {
        index = int(position - start);
        return;
    }
    editor->getCursorPosition(&line, &index);
}

int CaretLine(const QsciScintilla* editor)
{
    using B = QsciScintillaBase;
    return int(editor->SendScintilla(B::SCI_LINEFROMPOSITION,
                                     static_cast<unsigned long>(editor->SendScintilla(B::SCI_GETCURRENTPOS))));
}
