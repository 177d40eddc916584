#include "widgets/MultipleSelection.h"

#include "widgets/Scintilla.h"

#include <QByteArray>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace multipleselection {
namespace {

using Sci = QsciScintillaBase;

long send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

unsigned long u(long value)
{
    return static_cast<unsigned long>(value);
}

struct TRange {
    long start;
    long end;
    bool operator<(const TRange& other) const { return std::pair(start, end) < std::pair(other.start, other.end); }
};

TRange selectionAt(QsciScintilla* editor, long index)
{
    return {send(editor, Sci::SCI_GETSELECTIONNSTART, u(index)), send(editor, Sci::SCI_GETSELECTIONNEND, u(index))};
}

TRange mainSelection(QsciScintilla* editor)
{
    return selectionAt(editor, send(editor, Sci::SCI_GETMAINSELECTION));
}

bool isWord(QsciScintilla* editor, TRange range)
{
    return range.end > range.start
        && send(editor, Sci::SCI_WORDSTARTPOSITION, u(range.start), 1) == range.start
        && send(editor, Sci::SCI_WORDENDPOSITION, u(range.start), 1) == range.end;
}

// Selects the word at the caret; false when the caret is at no word.
bool selectWordAtCaret(QsciScintilla* editor)
{
    const long caret = send(editor, Sci::SCI_GETCURRENTPOS);
    const long start = send(editor, Sci::SCI_WORDSTARTPOSITION, u(caret), 1);
    const long end = send(editor, Sci::SCI_WORDENDPOSITION, u(caret), 1);
    if (end <= start)
        return false;
    send(editor, Sci::SCI_SETSELECTION, u(end), start);
    return true;
}

QByteArray textOf(QsciScintilla* editor, TRange range)
{
    QByteArray text(int(range.end - range.start) + 1, '\0');
    editor->SendScintilla(Sci::SCI_GETTEXTRANGE, range.start, range.end, text.data());
    text.chop(1);
    return text;
}

// Finds text in [from, to): the whole word when word is set, letter case counting.
TRange find(QsciScintilla* editor, const QByteArray& text, bool word, long from, long to)
{
    send(editor, Sci::SCI_SETSEARCHFLAGS, u(Sci::SCFIND_MATCHCASE | (word ? Sci::SCFIND_WHOLEWORD : 0)));
    send(editor, Sci::SCI_SETTARGETRANGE, u(from), to);
    const long at = editor->SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(text.size()), text.constData());
    return at < 0 ? TRange{-1, -1} : TRange{at, send(editor, Sci::SCI_GETTARGETEND)};
}

struct TSelection {
    long anchor;
    long caret;
    bool virtualSpace;
    TRange range() const { return {std::min(anchor, caret), std::max(anchor, caret)}; }
};

std::vector<TSelection> allSelections(QsciScintilla* editor)
{
    std::vector<TSelection> result;
    const long count = send(editor, Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i)
        result.push_back({send(editor, Sci::SCI_GETSELECTIONNANCHOR, u(i)), send(editor, Sci::SCI_GETSELECTIONNCARET, u(i)),
                          send(editor, Sci::SCI_GETSELECTIONNANCHORVIRTUALSPACE, u(i)) != 0
                              || send(editor, Sci::SCI_GETSELECTIONNCARETVIRTUALSPACE, u(i)) != 0});
    return result;
}

std::set<TRange> selections(QsciScintilla* editor)
{
    std::set<TRange> result;
    const long count = send(editor, Sci::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i)
        result.insert(selectionAt(editor, i));
    return result;
}

} // namespace

void Enable(QsciScintilla* editor)
{
    send(editor, Sci::SCI_SETMULTIPLESELECTION, 1);
    send(editor, Sci::SCI_SETADDITIONALSELECTIONTYPING, 1);
    send(editor, Sci::SCI_SETMULTIPASTE, Sci::SC_MULTIPASTE_EACH);
    // A column selection may reach past the end of shorter lines, where typing fills in blanks.
    send(editor, Sci::SCI_SETVIRTUALSPACEOPTIONS, Sci::SCVS_RECTANGULARSELECTION);
    send(editor, Sci::SCI_SETADDITIONALCARETSBLINK, 1);
}

bool AddNextOccurrence(QsciScintilla* editor)
{
    const TRange main = mainSelection(editor);
    if (main.end <= main.start)
        return selectWordAtCaret(editor);
    const QByteArray text = textOf(editor, main);
    // A word chosen whole is looked for as a whole word: "Source" does not find "SourceDir".
    const bool word = isWord(editor, main);
    const std::set<TRange> taken = selections(editor);
    const long length = send(editor, Sci::SCI_GETLENGTH);
    const std::pair<long, long> passes[] = {{main.end, length}, {0, main.start}};
    for (const auto& [from, to] : passes) {
        for (long at = from; at < to;) {
            const TRange found = find(editor, text, word, at, to);
            if (found.start < 0)
                break;
            if (!taken.count(found)) {
                send(editor, Sci::SCI_ADDSELECTION, u(found.end), found.start);
                send(editor, Sci::SCI_SCROLLRANGE, u(found.start), found.end);
                return true;
            }
            at = found.end;
        }
    }
    return false;
}

int SelectAllOccurrences(QsciScintilla* editor)
{
    TRange main = mainSelection(editor);
    if (main.end <= main.start) {
        if (!selectWordAtCaret(editor))
            return int(send(editor, Sci::SCI_GETSELECTIONS));
        main = mainSelection(editor);
    }
    const QByteArray text = textOf(editor, main);
    const bool word = isWord(editor, main);
    const long length = send(editor, Sci::SCI_GETLENGTH);
    std::vector<TRange> found;
    for (long at = 0; at < length;) {
        const TRange range = find(editor, text, word, at, length);
        if (range.start < 0)
            break;
        found.push_back(range);
        at = range.end;
    }
    const long mainIndex = send(editor, Sci::SCI_GETMAINSELECTION);
    const std::vector<TSelection> old = allSelections(editor);
    const std::set<TRange> taken = selections(editor);
    const bool onlyOccurrences = taken.size() == old.size()
        && std::all_of(old.begin(), old.end(), [&](const TSelection& s) {
               return !s.virtualSpace && std::binary_search(found.begin(), found.end(), s.range());
           });
    if (onlyOccurrences) {
        // Each occurrence added in document order lies after all the others, which the editor takes
        // without comparing it with each of them; then the selections are put where adding the new
        // occurrences one by one after the old selections would have left them.
        send(editor, Sci::SCI_SETSELECTION, u(found.front().end), found.front().start);
        for (std::size_t i = 1; i < found.size(); ++i)
            send(editor, Sci::SCI_ADDSELECTION, u(found[i].end), found[i].start);
        unsigned long index = 0;
        const auto place = [&](long anchor, long caret) {
            send(editor, Sci::SCI_SETSELECTIONNANCHOR, index, anchor);
            send(editor, Sci::SCI_SETSELECTIONNCARET, index, caret);
            ++index;
        };
        for (const TSelection& s : old)
            place(s.anchor, s.caret);
        for (const TRange& range : found)
            if (!taken.count(range))
                place(range.start, range.end);
    } else {
        for (const TRange& range : found)
            if (!taken.count(range))
                send(editor, Sci::SCI_ADDSELECTION, u(range.end), range.start);
    }
    send(editor, Sci::SCI_SETMAINSELECTION, u(mainIndex));
    return int(send(editor, Sci::SCI_GETSELECTIONS));
}

} // namespace multipleselection
