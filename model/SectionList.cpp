#include "model/SectionList.h"

#include "model/ScriptLines.h"
#include "model/SectionLines.h"

#include <QSet>

TInnoSectionList::TInnoSectionList(TScriptLines* script)
    : FScript(script), FOwnsItems(script != nullptr)
{
}

TInnoSectionList::~TInnoSectionList()
{
    Clear();
}

void TInnoSectionList::Clear()
{
    if (FOwnsItems)
        for (TInnoSectionListItem* item : FItems)
            delete item;
    FItems.clear();
    FTouched = true;
}

int TInnoSectionList::SectionStrings(const QString& section, TCollectedLines& strings) const
{
    if (!FScript)
        return -1;
    return CollectSection(section, *FScript, strings);
}

void TInnoSectionList::Refresh()
{
    Clear();
    FStartLine = -1;
    if (!FScript)
        return;
    // Binding the entry lines reads the document: no change, no edit for the views to gather.
    FStartLine = ForEachEntryRun([this](int first, int count, const QString& joined) {
        TInnoSectionListItem* item = AddItem(first);
        item->SetAsText(joined);
        item->SetLineHint(first);
        FScript->bindRun(first, count, item->Id());
    });
    FSpans.clear();
    const std::vector<int>& headers = FScript->headerIndexes();
    for (size_t h = 0; h < headers.size(); ++h)
        if (TrimText(FScript->at(headers[h])).startsWith(SectionName(), Qt::CaseInsensitive))
            FSpans.push_back({headers[h], h + 1 < headers.size() ? headers[h + 1] : FScript->count()});
    FTouched = false;
    ++FReadCount;
}

void TInnoSectionList::RefreshIfTouched()
{
    if (FTouched)
        Refresh();
}

bool TInnoSectionList::NoteChange(int first, int removed, int added)
{
    if (!FScript)
        return false;
    if (first == FOwnWrite) {
        if (!FTouched)
            ShiftLines(first + removed, added - removed);
        return true;
    }
    if (FTouched)
        return false;
    // The line after a section is the next header: removing it or writing before it changes
    // the section too.
    for (const Span& span : FSpans)
        if (first <= span.end && first + removed >= span.header) {
            FTouched = true;
            return false;
        }
    for (int line = first; line < first + added; ++line)
        if (FScript->isHeaderAt(line) && TrimText(FScript->at(line)).startsWith(SectionName(), Qt::CaseInsensitive)) {
            FTouched = true;
            return false;
        }
    ShiftLines(first + removed, added - removed);
    return false;
}

void TInnoSectionList::ShiftLines(int from, int delta)
{
    if (delta == 0)
        return;
    for (Span& span : FSpans) {
        if (span.header >= from)
            span.header += delta;
        if (span.end >= from)
            span.end += delta;
    }
    if (FStartLine >= from)
        FStartLine += delta;
    for (TInnoSectionListItem* item : FItems)
        if (item->Line() >= from) {
            item->SetLine(item->Line() + delta);
            item->SetLineHint(item->Line());
        }
}

int TInnoSectionList::ForEachEntryRun(const std::function<void(int first, int count, const QString& joined)>& visit) const
{
    if (!FScript)
        return -1;
    // An entry continued over several lines (" \" at the end) is read from the joined text.
    int runFirst = -1;
    int runLast = -1;
    QString joined;
    const auto finishRun = [this, &runFirst, &runLast, &joined, &visit] {
        if (runFirst < 0)
            return;
        if (IsEntryLine(joined))
            visit(runFirst, runLast - runFirst + 1, joined);
        runFirst = -1;
        joined.clear();
    };
    const int start = ForEachSectionLine(SectionName(), *FScript, [&](int index, const QString& line) {
        if (runFirst >= 0 && index != runLast + 1)
            finishRun(); // the run was cut by a header
        if (runFirst < 0) {
            runFirst = index;
            joined = line;
        } else {
            joined.chop(1); // the spanning mark
            joined += line;
        }
        runLast = index;
        if (!IsSpanningLine(line))
            finishRun();
    });
    finishRun();
    return start;
}

TInnoSectionListItem* TInnoSectionList::AddItem(int line)
{
    TInnoSectionListItem* item = CreateItem();
    item->SetLine(line);
    FItems.push_back(item);
    item->SetOnChange([this](TInnoSectionListItem* changed) { ItemChanged(changed); });
    return item;
}

void TInnoSectionList::Append(TInnoSectionListItem* item)
{
    FItems.push_back(item);
}

void TInnoSectionList::ItemChanged(TInnoSectionListItem* item)
{
    if (!FScript)
        return;
    const int index = FScript->indexOfBinding(item->Id(), item->LineHint());
    if (index < 0)
        return;
    item->SetLineHint(index);
    const QString text = item->AsText();
    // An entry line written by its entry leaves the list as it is; anything else reads it again.
    FOwnWrite = IsEntryLine(text) && !IsSectionHeader(text) && !IsSpanningLine(text) ? index : -1;
    FScript->rewriteRun(index, FScript->runLength(index), text);
    FOwnWrite = -1;
}

int TInnoSectionList::IndexOf(const TInnoSectionListItem* item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == item)
            return int(i);
    return -1;
}

void TInnoSectionList::MoveItemUp(TInnoSectionListItem* item)
{
    const int i = IndexOf(item);
    if (i > 0)
        std::swap(FItems[size_t(i)], FItems[size_t(i - 1)]);
}

void TInnoSectionList::MoveItemDown(TInnoSectionListItem* item)
{
    const int i = IndexOf(item);
    if (i >= 0 && i + 1 < Count())
        std::swap(FItems[size_t(i)], FItems[size_t(i + 1)]);
}

bool TInnoSectionList::IsCommonProperty(const QString& name) const
{
    if (FItems.size() < 2)
        return true;
    const QString first = FItems.front()->GetParameter(name);
    for (size_t i = 1; i < FItems.size(); ++i)
        if (FItems[i]->GetParameter(name) != first)
            return false;
    return true;
}

QString TInnoSectionList::GetCommonValue(const QString& name) const
{
    if (FItems.empty() || !IsCommonProperty(name))
        return {};
    return FItems.front()->GetParameter(name);
}

void TInnoSectionList::SetCommonValue(const QString& name, const QString& value)
{
    if (value.isEmpty() && !IsCommonProperty(name))
        return;
    for (TInnoSectionListItem* item : FItems)
        item->SetParameter(name, value);
}

void TInnoSectionList::PopulateStrings(QStringList& strings, const QString& name, bool unique) const
{
    strings.clear();
    QSet<QString> seen;
    for (TInnoSectionListItem* item : FItems) {
        const QString v = UnquoteValue(item->GetParameter(name));
        if (unique) {
            const QString key = v.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        strings.append(v);
    }
}

// ---------------------------------------------------------------------------------------------

bool TInnoCommonSectionList::IsCommonDelimitedProperty(const QString& name, const QString& value, const QString& delimiter) const
{
    if (IsEmpty())
        return false;
    const bool first = CommonItem(0)->HasDelimitedProperty(name, value, delimiter);
    for (int i = 1; i < Count(); ++i)
        if (CommonItem(i)->HasDelimitedProperty(name, value, delimiter) != first)
            return false;
    return true;
}

TInnoPropertyState TInnoCommonSectionList::CommonDelimitedPropertyState(const QString& name, const QString& value, const QString& delimiter) const
{
    if (!IsCommonDelimitedProperty(name, value, delimiter))
        return psBoth;
    return CommonItem(0)->HasDelimitedProperty(name, value, delimiter) ? psSelected : psUnselected;
}

void TInnoCommonSectionList::AddDelimitedProperty(const QString& name, const QString& value, const QString& delimiter)
{
    for (int i = 0; i < Count(); ++i)
        CommonItem(i)->AddDelimitedProperty(name, value, delimiter);
}

void TInnoCommonSectionList::RemoveDelimitedProperty(const QString& name, const QString& value, const QString& delimiter)
{
    for (int i = 0; i < Count(); ++i)
        CommonItem(i)->RemoveDelimitedProperty(name, value, delimiter);
}

void TInnoCommonSectionList::SetDelimitedPoperty(const QString& name, const QString& value, const QString& delimiter, TInnoPropertyState state)
{
    if (state == psSelected)
        AddDelimitedProperty(name, value, delimiter);
    else if (state == psUnselected)
        RemoveDelimitedProperty(name, value, delimiter);
}
