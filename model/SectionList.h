#pragma once

#include "model/ScriptText.h"
#include "model/SectionListItem.h"

#include <QStringList>
#include <functional>
#include <vector>

class TScriptLines;

// Whether a word is in all (psSelected), none (psUnselected) or some (psBoth) of the entries.
enum TInnoPropertyState { psSelected = 0, psUnselected = 1, psBoth = 2 };

// The view of one section kind: finds the section in the text, makes an entry per entry line,
// binds each line to its entry and rewrites the line whenever the entry changes.
// Created without a line list it is a detached list of entries under edit, which by default does
// not own them.
class TInnoSectionList {
public:
    explicit TInnoSectionList(TScriptLines* script);
    virtual ~TInnoSectionList();
    TInnoSectionList(const TInnoSectionList&) = delete;
    TInnoSectionList& operator=(const TInnoSectionList&) = delete;

    virtual TInnoSectionListItem* CreateItem() const = 0;
    virtual QString SectionName() const = 0;
    // Whether a line of the section is an entry of this kind.
    virtual bool IsEntryLine(const QString& line) const = 0;

    void Refresh();
    // Reads the section again only when a change of the text touched it since the last reading.
    void RefreshIfTouched();
    // Whether a change of the text since the last reading may have made the entries differ from
    // the section: a list never read, or one whose lines were changed by others than its entries.
    bool IsTouched() const { return FTouched; }
    // Counts the readings of the section, so that a view can tell whether its entries are new.
    int ReadCount() const { return FReadCount; }
    // Follows a ranged change of the text (lines [first, first + removed) became `added` lines):
    // a change inside the list's sections, or one that writes a header of its kind, touches it;
    // one outside them only moves its lines. A rewrite of an entry's run by the entry itself keeps
    // the list as it is; true for such a rewrite.
    bool NoteChange(int first, int removed, int added);
    // Calls visit for each entry of the section in the text: its first line, its number of lines
    // (an entry continued with " \" spans several) and its joined text. Returns the index of the
    // section's first header, or -1. Nothing for a detached list.
    int ForEachEntryRun(const std::function<void(int first, int count, const QString& joined)>& visit) const;
    int StartLine() const { return FStartLine; }
    int SectionStrings(const QString& section, TCollectedLines& strings) const;

    // A new entry with the given line, appended and wired to ItemChanged.
    TInnoSectionListItem* AddItem(int line);
    // A new entry in no list, with no change receiver; the caller owns it.
    TInnoSectionListItem* NewItem() const { return CreateItem(); }
    // Appends an existing entry (detached lists under edit). Owned only when the list owns entries.
    void Append(TInnoSectionListItem* item);
    void Clear();

    void ItemChanged(TInnoSectionListItem* item);
    void MoveItemUp(TInnoSectionListItem* item);
    void MoveItemDown(TInnoSectionListItem* item);

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TInnoSectionListItem* Items(int i) const { return FItems[size_t(i)]; }
    int IndexOf(const TInnoSectionListItem* item) const;
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    bool OwnsItems() const { return FOwnsItems; }
    void SetOwnsItems(bool owns) { FOwnsItems = owns; }
    TScriptLines* Script() const { return FScript; }

    bool IsCommonProperty(const QString& name) const;
    QString GetCommonValue(const QString& name) const;
    void SetCommonValue(const QString& name, const QString& value);
    void PopulateStrings(QStringList& strings, const QString& name, bool unique) const;

private:
    // Moves every line at or after `from` by delta.
    void ShiftLines(int from, int delta);

    struct Span {
        int header; // the header line
        int end; // the next header, or the end of the text
    };
    TScriptLines* FScript;
    int FStartLine = -1;
    std::vector<Span> FSpans; // the sections of this kind, in order
    bool FTouched = true;
    int FReadCount = 0;
    int FOwnWrite = -1; // the first line of the run an entry of this list is rewriting
    bool FOwnsItems;
    std::vector<TInnoSectionListItem*> FItems;
};

// Word-list operations across all entries.
class TInnoCommonSectionList : public TInnoSectionList {
public:
    using TInnoSectionList::TInnoSectionList;
    TInnoCommonSectionItem* CommonItem(int i) const { return static_cast<TInnoCommonSectionItem*>(Items(i)); }

    bool IsCommonDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" ")) const;
    TInnoPropertyState CommonDelimitedPropertyState(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" ")) const;
    void AddDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" "));
    void RemoveDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" "));
    void SetDelimitedPoperty(const QString& name, const QString& value, const QString& delimiter, TInnoPropertyState state);
};

class TInnoCommonSectionComponentList : public TInnoCommonSectionList {
public:
    using TInnoCommonSectionList::TInnoCommonSectionList;
};

class TInnoCommonSectionComponentTaskList : public TInnoCommonSectionComponentList {
public:
    using TInnoCommonSectionComponentList::TInnoCommonSectionComponentList;
};

// The concrete lists share this shape: their entry class, header and entry test.
template <typename Base, typename Item>
class TInnoTypedSectionList : public Base {
public:
    using Base::Base;
    using ItemType = Item;
    TInnoSectionListItem* CreateItem() const override { return new Item; }
    QString SectionName() const override { return Item::Header(); }
    bool IsEntryLine(const QString& line) const override { return Item::IsEntryLine(line); }
    Item* Items(int i) const { return static_cast<Item*>(TInnoSectionList::Items(i)); }
};
