#include "model/EntryFields.h"

#include <QHash>

#include <algorithm>

#include <typeinfo>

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

namespace {

// Lower-case key of a name or word into a buffer kept between calls: plain ASCII, the usual
// case, folds without allocating; anything else goes through QString's own case mapping.
const QString& foldedKey(QStringView text, QString& buffer)
{
    buffer.resize(text.size());
    QChar* out = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            buffer = text.toString().toLower();
            return buffer;
        }
        out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return buffer;
}

// A stored value without its quotes, as a view where no doubled quote needs undoing.
QStringView unquotedView(const QString& stored, QString& buffer)
{
    QStringView view;
    if (UnquotedView(stored, view))
        return view;
    buffer = UnquoteValue(stored);
    return buffer;
}

} // namespace

// One pass over each entry's own parameters serves every row: a dialog over many entries with
// many fields and boxes (flags, and the script's languages, components and tasks) reads each
// line once, whatever the number of rows; a word finds the rows showing it through a hash.
void TEntryFields::Load(const TInnoSectionList& entries)
{
    struct Rows {
        QList<size_t> text;
        // Lower-case word -> 1 + its first row (the next rows of the word follow in sameWord).
        QHash<QStringView, size_t> ofWord;
        // The word rows of the last value read: neighbouring entries often share their flags.
        QString lastValue;
        QList<size_t> lastWordRows;
        bool hasLast = false;
    };
    QHash<QString, Rows> rowsOf; // by lower-case parameter
    QList<size_t> textRows;
    QString buffer, unquoted;
    // The words' keys, lower-case, one after another in one string that never grows beyond
    // what it reserved: the hashes look them up by views into it, and a dialog with boxes for
    // thousands of components and tasks makes no string of its own for each.
    qsizetype wordsSize = 0;
    for (const Row& row : FRows)
        if (row.isWord)
            wordsSize += foldedKey(row.word, buffer).size(); // a case mapping may lengthen one
    QString words;
    words.reserve(wordsSize);
    std::vector<size_t> sameWord(FRows.size(), 0); // 1 + the next row of the word, 0 after the last
    // A dialog adds its boxes of one parameter in a row (thousands for the components or tasks
    // of a large script), sharing the parameter's string: it is looked up once per run.
    Rows* rowsOfLast = nullptr;
    const QChar* lastParameter = nullptr;
    for (size_t i = 0; i < FRows.size(); ++i) {
        Row& row = FRows[i];
        if (!rowsOfLast || row.parameter.constData() != lastParameter) {
            rowsOfLast = &rowsOf[foldedKey(row.parameter, buffer)];
            lastParameter = row.parameter.constData();
        }
        Rows& rows = *rowsOfLast;
        if (row.isWord) {
            if (rows.ofWord.isEmpty()) {
                size_t run = i;
                while (run < FRows.size() && FRows[run].isWord && FRows[run].parameter.constData() == lastParameter)
                    ++run;
                rows.ofWord.reserve(qsizetype(run - i));
            }
            const QString& key = foldedKey(row.word, buffer);
            const qsizetype start = words.size();
            words += key;
            Q_ASSERT(words.size() <= wordsSize); // within what it reserved: the views stay
            size_t& first = rows.ofWord[QStringView(words).sliced(start, key.size())];
            sameWord[i] = first;
            first = i + 1;
        } else {
            rows.text.append(i);
            textRows.append(i);
            row.loadedText.clear();
            row.mixed = false;
        }
    }
    // The parser shares one string among all lines for each known parameter name, so a name is
    // mostly found by the address of its characters. The cache holds a copy of each name it
    // keys, so no address in it can be reused by another string while it lives.
    struct Known {
        QString name;
        Rows* rows;
    };
    QHash<const QChar*, Known> byAddress;
    const auto rowsNamed = [&](const QString& name) -> Rows* {
        const auto known = byAddress.constFind(name.constData());
        if (known != byAddress.cend())
            return known->rows;
        const auto found = rowsOf.find(foldedKey(name, buffer));
        Rows* rows = found == rowsOf.end() ? nullptr : &*found;
        if (byAddress.size() < 256)
            byAddress.insert(name.constData(), {name, rows});
        return rows;
    };
    const int count = entries.Count();
    std::vector<int> found(FRows.size(), 0);
    std::vector<int> stamp(FRows.size(), -1); // the last entry that had the row's parameter or word
    // The rows of the name at each place of the last entry: entries of a section mostly list the
    // same parameters in the same order, so a name is mostly found by one comparison.
    std::vector<std::pair<const QChar*, Rows*>> atPlace;
    for (int e = 0; e < count; ++e) {
        const TInnoSectionListItem* entry = entries.Items(e);
        const int parameters = entry->ParameterCount();
        if (atPlace.size() < size_t(parameters))
            atPlace.resize(size_t(parameters), {nullptr, nullptr});
        for (int p = 0; p < parameters; ++p) {
            const QString& name = entry->ParameterNameAt(p);
            auto& place = atPlace[size_t(p)];
            if (place.first != name.constData())
                place = {name.constData(), rowsNamed(name)};
            Rows* rows = place.second;
            if (!rows)
                continue;
            // Once the entries disagree on every text row of a parameter without words (each
            // entry's own Source), its value has nothing more to tell: it is not even read.
            if (e > 0 && rows->ofWord.isEmpty()
                && std::all_of(rows->text.cbegin(), rows->text.cend(), [this](size_t i) { return FRows[i].mixed; }))
                continue;
            const QStringView value = unquotedView(entry->StoredValueAt(p), unquoted);
            for (size_t i : std::as_const(rows->text)) {
                Row& row = FRows[i];
                stamp[i] = e;
                if (e == 0)
                    row.loadedText = value.toString();
                else if (!row.mixed && value != row.loadedText)
                    row.mixed = true;
            }
            if (rows->ofWord.isEmpty())
                continue;
            if (!rows->hasLast || value != rows->lastValue) {
                rows->lastWordRows.clear();
                for (QStringView word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const auto wordRows = rows->ofWord.constFind(foldedKey(word, buffer));
                    if (wordRows != rows->ofWord.cend())
                        for (size_t next = *wordRows; next > 0; next = sameWord[next - 1])
                            rows->lastWordRows.append(next - 1);
                }
                rows->lastValue = value.toString();
                rows->hasLast = true;
            }
            for (size_t i : std::as_const(rows->lastWordRows)) {
                if (stamp[i] == e)
                    continue; // a word listed twice counts once
                stamp[i] = e;
                ++found[i];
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

bool TEntryFields::TextLeftMixed(const QString& parameter) const
{
    for (int row = 0; row < Count(); ++row)
        if (!IsWord(row) && FRows[size_t(row)].mixed && !IsChanged(row) && FRows[size_t(row)].parameter == parameter)
            return true;
    return false;
}

void TEntryFields::Store(TInnoSectionList& entries) const
{
    std::vector<TInnoCommonSectionItem*> common; // word lists belong to the common entries
    bool commonRead = false;
    for (int index = 0; index < Count(); ++index) {
        if (!IsChanged(index))
            continue;
        const Row& row = FRows[size_t(index)];
        if (!row.isWord) {
            entries.SetCommonValue(row.parameter, row.text);
            continue;
        }
        if (!commonRead) {
            commonRead = true;
            common.reserve(size_t(entries.Count()));
            // The entries of a section are of one class: the cast is checked once for it, not
            // once per entry (tens of thousands).
            const std::type_info* commonClass = nullptr;
            for (TInnoSectionListItem* item : entries) {
                TInnoCommonSectionItem* entry = nullptr;
                if (commonClass && typeid(*item) == *commonClass)
                    entry = static_cast<TInnoCommonSectionItem*>(item);
                else if ((entry = dynamic_cast<TInnoCommonSectionItem*>(item)))
                    commonClass = &typeid(*item);
                Q_ASSERT(entry);
                if (entry)
                    common.push_back(entry);
            }
        }
        TInnoCommonSectionItem::WordListMemo memo;
        for (TInnoCommonSectionItem* entry : common) {
            if (row.state == psSelected)
                entry->AddDelimitedProperty(row.parameter, row.word, QStringLiteral(" "), &memo);
            else
                entry->RemoveDelimitedProperty(row.parameter, row.word, QStringLiteral(" "), &memo);
        }
    }
}
