#pragma once

#include "widgets/Scintilla.h"

// While it lives, the editor does not pass on its notices of the given kinds of modification
// (SC_MOD_CHANGEMARKER, SC_MOD_CHANGEINDICATOR, ...): nothing listens for them, and marking
// thousands of lines or ranges would send thousands.
class TQuietNotices {
public:
    TQuietNotices(QsciScintilla* editor, long notices)
        : FEditor(editor)
        , FMask(editor->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK))
    {
        editor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(FMask & ~notices));
    }
    ~TQuietNotices() { FEditor->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(FMask)); }
    TQuietNotices(const TQuietNotices&) = delete;
    TQuietNotices& operator=(const TQuietNotices&) = delete;

private:
    QsciScintilla* FEditor;
    long FMask;
};
