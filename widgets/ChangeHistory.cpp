#include "widgets/ChangeHistory.h"

#include "widgets/QuietNotices.h"

#include "widgets/Scintilla.h"

#include <QTimer>

#include <array>
#include <cstdint>

#include <utility>

namespace {

using Sci = QsciScintillaBase;

unsigned long u(long value)
{
    return static_cast<unsigned long>(value);
}

constexpr long kUnsavedMask = 1L << TChangeHistory::kUnsavedMarker;
constexpr long kSavedMask = 1L << TChangeHistory::kSavedMarker;
constexpr int kMarginWidth = 4;
// Adds a marker to the lines [first, last]: wParam the marker, lParam the address of the two
// lines; answers 0 where the editor lacks it.
constexpr unsigned int kMarkerAddLines = 9411;


} // namespace

TChangeHistory::TChangeHistory(QsciScintilla* editor)
    : QObject(editor)
    , FEditor(editor)
{
    setObjectName(QStringLiteral("changeHistory"));
    editor->SendScintilla(Sci::SCI_MARKERDEFINE, u(kUnsavedMarker), long(Sci::SC_MARK_FULLRECT));
    editor->SendScintilla(Sci::SCI_MARKERSETBACK, u(kUnsavedMarker), 0x0080ffL); // orange (0xBBGGRR)
    editor->SendScintilla(Sci::SCI_MARKERDEFINE, u(kSavedMarker), long(Sci::SC_MARK_FULLRECT));
    editor->SendScintilla(Sci::SCI_MARKERSETBACK, u(kSavedMarker), 0x40b040L); // green
    // Its own margin only: the symbol margin shows the bookmarks.
    for (int margin = 0; margin < 5; ++margin)
        editor->SendScintilla(Sci::SCI_SETMARGINMASKN, u(margin),
                              editor->SendScintilla(Sci::SCI_GETMARGINMASKN, u(margin)) & ~(kUnsavedMask | kSavedMask));
    editor->SendScintilla(Sci::SCI_SETMARGINTYPEN, u(kMargin), long(Sci::SC_MARGIN_SYMBOL));
    editor->SendScintilla(Sci::SCI_SETMARGINMASKN, u(kMargin), kUnsavedMask | kSavedMask);
    editor->SendScintilla(Sci::SCI_SETMARGINWIDTHN, u(kMargin), long(kMarginWidth));
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int linesAdded) {
                if (!FEnabled)
                    return;
                if (type & Sci::SC_MOD_BEFOREDELETE)
                    DropMarksOfRemovedLines(position, length);
                else if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                    Modified(position, type, text, length, linesAdded);
            });
    connect(editor, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &TChangeHistory::SavePointReached);
}

TChangeHistory* TChangeHistory::Of(QsciScintilla* editor)
{
    if (auto* history = editor->findChild<TChangeHistory*>(QStringLiteral("changeHistory"), Qt::FindDirectChildrenOnly))
        return history;
    return new TChangeHistory(editor);
}

void TChangeHistory::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Reset();
    FEditor->SendScintilla(Sci::SCI_SETMARGINWIDTHN, u(kMargin), long(enabled ? kMarginWidth : 0));
}

void TChangeHistory::Reset()
{
    FEditor->SendScintilla(Sci::SCI_MARKERDELETEALL, u(kUnsavedMarker));
    FEditor->SendScintilla(Sci::SCI_MARKERDELETEALL, u(kSavedMarker));
}

void TChangeHistory::Modified(int position, int type, const char* text, int length, int linesAdded)
{
    long first = FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, u(position));
    if (type & Sci::SC_MOD_DELETETEXT)
        RestoreJoinedLine(first);
    // An insertion marks every line it wrote to; a deletion the line it joined.
    long last = first;
    if ((type & Sci::SC_MOD_INSERTTEXT) && linesAdded > 0 && text && length > 0) {
        last = first + linesAdded;
        const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
        // Whole lines put in at a line's start leave that line as it was, below them; a line
        // break typed at a line's end leaves that line as it was, above the new one.
        if (isBreak(text[length - 1]) && FEditor->SendScintilla(Sci::SCI_POSITIONFROMLINE, u(first)) == position)
            --last;
        else if (isBreak(text[0]) && FEditor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, u(last)) == position + length)
            ++first;
    }
    Mark(int(first), int(last));
}

void TChangeHistory::DropMarksOfRemovedLines(int position, int length)
{
    FJoinedLine = -1;
    const long first = FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, u(position));
    const long last = FEditor->SendScintilla(Sci::SCI_LINEFROMPOSITION, u(position + length));
    if (last <= first)
        return;
    // The editor hands the marks of removed lines to the line they join, keeping each one: a
    // range deleted and written again would leave that line one more mark with every edit (an
    // edit over all entries, thousands), each read on every look at the line and one unsaved
    // mark too many for a save to turn into a saved one. The joined line is marked by the
    // deletion itself, so the removed lines' marks go with them.
    const long others = FEditor->SendScintilla(Sci::SCI_MARKERNEXT, u(first), ~(kUnsavedMask | kSavedMask));
    if (others < 0 || others > last) {
        // Only this history marks these lines: once they are joined, the joined line takes
        // back its own marks in one step, instead of one step per removed line.
        FJoinedLine = first;
        FJoinedMarks = FEditor->SendScintilla(Sci::SCI_MARKERGET, u(first));
        return;
    }
    // Other marks (bookmarks, the places of the navigation history) move to the joined line as
    // the editor moves them: ours are taken off line by line.
    TQuietNotices quiet(FEditor, Sci::SC_MOD_CHANGEMARKER);
    for (long line = FEditor->SendScintilla(Sci::SCI_MARKERNEXT, u(first + 1), kUnsavedMask | kSavedMask);
         line >= 0 && line <= last;
         line = FEditor->SendScintilla(Sci::SCI_MARKERNEXT, u(line + 1), kUnsavedMask | kSavedMask)) {
        const long marks = FEditor->SendScintilla(Sci::SCI_MARKERGET, u(line));
        if (marks & kUnsavedMask)
            FEditor->SendScintilla(Sci::SCI_MARKERDELETE, u(line), long(kUnsavedMarker));
        if (marks & kSavedMask)
            FEditor->SendScintilla(Sci::SCI_MARKERDELETE, u(line), long(kSavedMarker));
    }
}

void TChangeHistory::RestoreJoinedLine(long line)
{
    const long joined = std::exchange(FJoinedLine, -1);
    if (joined != line)
        return;
    TQuietNotices quiet(FEditor, Sci::SC_MOD_CHANGEMARKER);
    FEditor->SendScintilla(Sci::SCI_MARKERDELETE, u(line), -1L);
    if (FJoinedMarks)
        FEditor->SendScintilla(Sci::SCI_MARKERADDSET, u(line), FJoinedMarks);
}

void TChangeHistory::Mark(int first, int last)
{
    TQuietNotices quiet(FEditor, Sci::SC_MOD_CHANGEMARKER);
    // The lines of a long insertion are marked with one call where the editor takes one
    // (cmake/scintilla-marker-range.patch); else line by line.
    if (last > first) {
        const std::array<intptr_t, 2> lines{first, last};
        if (FEditor->SendScintilla(kMarkerAddLines, u(kUnsavedMarker), reinterpret_cast<const char*>(lines.data())) != 0)
            return;
    }
    for (int line = first; line <= last; ++line)
        if (!(FEditor->SendScintilla(Sci::SCI_MARKERGET, u(line)) & kUnsavedMask))
            FEditor->SendScintilla(Sci::SCI_MARKERADD, u(line), long(kUnsavedMarker));
}

void TChangeHistory::Saved()
{
    FSavedMeanwhile = true;
    TQuietNotices quiet(FEditor, Sci::SC_MOD_CHANGEMARKER);
    for (long line = FEditor->SendScintilla(Sci::SCI_MARKERNEXT, 0UL, kUnsavedMask); line >= 0;
         line = FEditor->SendScintilla(Sci::SCI_MARKERNEXT, u(line + 1), kUnsavedMask)) {
        FEditor->SendScintilla(Sci::SCI_MARKERDELETE, u(line), long(kUnsavedMarker));
        if (!(FEditor->SendScintilla(Sci::SCI_MARKERGET, u(line)) & kSavedMask))
            FEditor->SendScintilla(Sci::SCI_MARKERADD, u(line), long(kSavedMarker));
    }
}

void TChangeHistory::SavePointReached()
{
    // A save sets the save point too, and says so (Saved) while its notices are still going
    // round: what is left unsaved afterwards was undone back to the saved text.
    FSavedMeanwhile = false;
    QTimer::singleShot(0, this, [this] {
        if (!FSavedMeanwhile && FEnabled && !FEditor->SendScintilla(Sci::SCI_GETMODIFY))
            FEditor->SendScintilla(Sci::SCI_MARKERDELETEALL, u(kUnsavedMarker));
    });
}

void TChangeHistory::CopyFrom(QsciScintilla* other, const std::function<int(int)>& lines)
{
    Reset();
    if (!FEnabled)
        return;
    TQuietNotices quiet(FEditor, Sci::SC_MOD_CHANGEMARKER);
    for (int marker : {kSavedMarker, kUnsavedMarker}) {
        const long mask = 1L << marker;
        for (long line = other->SendScintilla(Sci::SCI_MARKERNEXT, 0UL, mask); line >= 0;
             line = other->SendScintilla(Sci::SCI_MARKERNEXT, u(line + 1), mask)) {
            const int mine = lines(int(line));
            if (mine >= 0 && !(FEditor->SendScintilla(Sci::SCI_MARKERGET, u(mine)) & mask))
                FEditor->SendScintilla(Sci::SCI_MARKERADD, u(mine), long(marker));
        }
    }
}

bool TChangeHistory::IsUnsaved(int line) const
{
    return FEditor->SendScintilla(Sci::SCI_MARKERGET, u(line)) & kUnsavedMask;
}

bool TChangeHistory::IsSaved(int line) const
{
    return FEditor->SendScintilla(Sci::SCI_MARKERGET, u(line)) & kSavedMask;
}
