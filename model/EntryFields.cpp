#include "model/EntryFields.h"

#include <QHash>

int TEntryFields::AddText(const QString& parameter)
{
    Row row;
    row.parameter = parameter;
    FRows.push_back(std::move(row));
    return Count() - 1;
}

int TEntryFields::AddWord(const QString& parameter, const QString& word)
{
    Row row;
    row.isWord = true;
    row.parameter = parameter;
    row.word = word;
    FRows.push_back(std::move(row));
    return Count() - 1;
}

// One pass over each entry's own parameters serves every row: a dialog over many entries with
// many fields and boxes (flags, and the script's languages, components and tasks) reads each
// line once, whatever the number of rows; a word finds the rows showing it through a hash.
void TEntryFields::Load(const TInnoSectionList& entries)
{
    struct Rows {
        QList<size_t> text;
        QHash<QString, QList<size_t>> ofWord; // lower-case word -> its rows
    };
    QHash<QString, Rows> rowsOf; // by lower-case parameter
    QList<size_t> textRows;
    for (size_t i = 0; i < FRows.size(); ++i) {
        Row& row = FRows[i];
        Rows& rows = rowsOf[row.parameter.toLower()];
        if (row.isWord) {
            rows.ofWord[row.word.toLower()].append(i);
        } else {
            rows.text.append(i);
            textRows.append(i);
            row.loadedText.clear();
            row.mixed = false;
        }
    }
    const int count = entries.Count();
    std::vector<int> found(FRows.size(), 0);
    std::vector<int> stamp(FRows.size(), -1); // the last entry that had the row's parameter or word
    for (int e = 0; e < count; ++e) {
        const TInnoSectionListItem* entry = entries.Items(e);
        for (int p = 0; p < entry->ParameterCount(); ++p) {
            const QString name = entry->ParameterNameAt(p);
            const auto rows = rowsOf.constFind(name.toLower());
            if (rows == rowsOf.cend())
                continue;
            const QString value = entry->GetParameter(name);
            for (size_t i : rows->text) {
                Row& row = FRows[i];
                stamp[i] = e;
                if (e == 0)
                    row.loadedText = value;
                else if (value != row.loadedText)
                    row.mixed = true;
            }
            if (rows->ofWord.isEmpty())
                continue;
            for (QStringView word : QStringView(value).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto wordRows = rows->ofWord.constFind(word.toString().toLower());
                if (wordRows == rows->ofWord.cend())
                    continue;
                for (size_t i : *wordRows) {
                    if (stamp[i] == e)
                        continue; // a word listed twice counts once
                    stamp[i] = e;
                    ++found[i];
                }
            }
        }
        // A parameter the entry lacks is an empty value.
        for (size_t i : std::as_const(textRows))
            if (stamp[i] != e && e > 0 && !FRows[i].loadedText.isEmpty())
                FRows[i].mixed = true;
    }
    for (size_t i = 0; i < FRows.size(); ++i) {
        Row& row = FRows[i];
        if (row.isWord) {
            const int n = found[i];
            row.loadedState = count > 0 && n == count ? psSelected : n == 0 ? psUnselected : psBoth;
            row.state = row.loadedState;
        } else {
            if (row.mixed)
                row.loadedText.clear();
            row.text = row.loadedText;
        }
    }
}

bool TEntryFields::IsChanged(int index) const
{
    const Row& row = FRows[size_t(index)];
    if (row.isWord)
        return row.state != psBoth && row.state != row.loadedState;
    if (row.mixed)
        return !row.text.isEmpty();
    return row.text != row.loadedText;
}

void TEntryFields::Store(TInnoSectionList& entries) const
{
    for (int index = 0; index < Count(); ++index) {
        if (!IsChanged(index))
            continue;
        const Row& row = FRows[size_t(index)];
        if (!row.isWord) {
            entries.SetCommonValue(row.parameter, row.text);
            continue;
        }
        for (TInnoSectionListItem* item : entries) {
            auto* common = dynamic_cast<TInnoCommonSectionItem*>(item);
            Q_ASSERT(common); // word lists belong to the common entries
            if (!common)
                continue;
            if (row.state == psSelected)
                common->AddDelimitedProperty(row.parameter, row.word);
            else
                common->RemoveDelimitedProperty(row.parameter, row.word);
        }
    }
}
