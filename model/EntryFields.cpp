#include "model/EntryFields.h"

#include <QHash>
#include <QSet>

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

void TEntryFields::Load(const TInnoSectionList& entries)
{
    for (Row& row : FRows) {
        if (row.isWord)
            continue;
        row.loadedText.clear();
        row.mixed = false;
        if (!entries.IsEmpty()) {
            row.loadedText = entries.Items(0)->GetParameter(row.parameter);
            for (int i = 1; i < entries.Count() && !row.mixed; ++i)
                row.mixed = entries.Items(i)->GetParameter(row.parameter) != row.loadedText;
            if (row.mixed)
                row.loadedText.clear();
        }
        row.text = row.loadedText;
    }
    LoadWords(entries);
}

// Each word list is split once per entry, however many of its words the dialog shows: a dialog
// over many entries with thirty flag boxes reads every line once, not thirty times.
void TEntryFields::LoadWords(const TInnoSectionList& entries)
{
    QHash<QString, QList<size_t>> rowsOf; // lower-case parameter -> its word rows
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].isWord)
            rowsOf[FRows[i].parameter.toLower()].append(i);
    const int count = entries.Count();
    for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it) {
        const QList<size_t>& rows = it.value();
        std::vector<int> found(size_t(rows.size()), 0);
        QSet<QString> words;
        for (int e = 0; e < count; ++e) {
            words.clear();
            const QString value = entries.Items(e)->GetParameter(FRows[rows.first()].parameter);
            for (QStringView word : QStringView(value).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                words.insert(word.toString().toLower());
            for (qsizetype r = 0; r < rows.size(); ++r)
                if (words.contains(FRows[rows[r]].word.toLower()))
                    ++found[size_t(r)];
        }
        for (qsizetype r = 0; r < rows.size(); ++r) {
            Row& row = FRows[rows[r]];
            const int n = found[size_t(r)];
            row.loadedState = count > 0 && n == count ? psSelected : n == 0 ? psUnselected : psBoth;
            row.state = row.loadedState;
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
