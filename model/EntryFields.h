#pragma once

#include "model/SectionList.h"

#include <QString>
#include <vector>

// What an edit dialog shows of the entries under edit, and what it writes back. A row is either
// a parameter's whole value (text) or one word of a space-separated parameter (a flag, a
// language, a component). Load takes what all entries share: a text they disagree on is mixed, a
// word in some of them is psBoth. Store writes, in row order, only the rows the user changed, so
// a mixed value left alone stays as each entry has it and untouched lines keep their bytes.
class TEntryFields {
public:
    int AddText(const QString& parameter);
    int AddWord(const QString& parameter, const QString& word);
    int Count() const { return int(FRows.size()); }
    bool IsWord(int row) const { return FRows[size_t(row)].isWord; }
    QString ParameterOf(int row) const { return FRows[size_t(row)].parameter; }

    // Reads every row from the entries; the current values become the loaded ones.
    void Load(const TInnoSectionList& entries);
    // The value all entries share (empty when mixed).
    QString LoadedText(int row) const { return FRows[size_t(row)].loadedText; }
    bool IsMixed(int row) const { return FRows[size_t(row)].mixed; }
    TInnoPropertyState LoadedState(int row) const { return FRows[size_t(row)].loadedState; }

    // What the user left in the dialog.
    void SetText(int row, const QString& text) { FRows[size_t(row)].text = text; }
    void SetState(int row, TInnoPropertyState state) { FRows[size_t(row)].state = state; }
    QString Text(int row) const { return FRows[size_t(row)].text; }
    TInnoPropertyState State(int row) const { return FRows[size_t(row)].state; }
    // A text differs from the shared one (an empty text leaves a mixed value alone); a word was
    // set or cleared (psBoth changes nothing).
    bool IsChanged(int row) const;
    // A text row of the parameter holds a value the entries differ in, left as it was.
    bool TextLeftMixed(const QString& parameter) const;

    void Store(TInnoSectionList& entries) const;

private:
    struct Row {
        bool isWord = false;
        QString parameter;
        QString word;
        QString loadedText;
        bool mixed = false;
        TInnoPropertyState loadedState = psUnselected;
        QString text;
        TInnoPropertyState state = psUnselected;
    };
    std::vector<Row> FRows;
};
