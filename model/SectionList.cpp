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
    FScript->rewriteRun(index, FScript->runLength(index), item->AsText());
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
