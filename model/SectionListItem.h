#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Parameter names addressed by number (1 to 45) throughout the program.
QString ParameterNames(int index);
constexpr int ParameterNameCount = 45;

// One leading and one trailing double quote removed, then every doubled quote made single.
QString UnquoteValue(const QString& text);
// The same as a view of the text, where no doubled quote needs undoing; false where one does.
bool UnquotedView(QStringView text, QStringView& view);
// Pieces between delimiters; a delimiter at the very end gives no empty last piece.
void SplitDelimited(const QString& text, QStringList& list, QChar delimiter);
// Drops pieces whose trimmed text is empty (from the list too), joins the rest.
QString JoinDelimited(QStringList& list, QChar delimiter);
// One parameter's unquoted value read straight from an entry line, as the parsed entry gives it.
QString ParameterInLine(const QString& line, const QString& name);
// Whether the text holds a CR or an LF. An entry is one script line, so none of its values may:
// written raw, the break would split the entry and the rest would land as a line of its own.
bool HoldsLineBreak(QStringView text);
// The words that say which value was refused ("The Source value ... holds a line break").
QString LineBreakRefusal(const QString& what);
// A name or value for a message, each line break shown as "↵".
QString ShownWithBreaks(QString text);
// The words for a file, folder or value left out of an import for its line break.
QString LeftOutForLineBreak(const QString& what);

// One script line of an entry section as an ordered list of parameter name/value pairs.
// Every change made through the parameter operations is announced to OnChange, which the owning
// section list uses to rewrite the entry's line in the script text.
class TInnoSectionListItem {
public:
    using ChangeHandler = std::function<void(TInnoSectionListItem*)>;

    TInnoSectionListItem();
    virtual ~TInnoSectionListItem();
    TInnoSectionListItem(const TInnoSectionListItem&) = delete;
    TInnoSectionListItem& operator=(const TInnoSectionListItem&) = delete;

    virtual QString SectionName() const = 0;
    virtual QString AsText() const;
    virtual void SetAsText(const QString& text);

    QString GetParameter(const QString& name) const;
    // Raises ECorvaneError for a value holding a line break (see HoldsLineBreak).
    void SetParameter(const QString& name, const QString& value);
    QString GetIndexedParameter(int index) const;
    void SetIndexedParameter(int index, const QString& value);

    // The stored (quoted) text of a parameter, as it stands in the line.
    QString StoredValue(const QString& name) const;
    int ParameterCount() const;
    const QString& ParameterNameAt(int i) const;
    // The i-th parameter's value as it stands in the line, without the search by name.
    const QString& StoredValueAt(int i) const;

    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    void NotifyChange();

    const ChangeHandler& OnChange() const { return FOnChange; }
    void SetOnChange(ChangeHandler handler) { FOnChange = std::move(handler); }

    bool Selected() const { return FSelected; }
    void SetSelected(bool selected) { FSelected = selected; }
    int Line() const { return FLine; }
    void SetLine(int line) { FLine = line; }

    // The identity that binds the entry to its script line; unique for the life of the process.
    quint64 Id() const { return FId; }
    // The line where the entry was last found; a starting point for finding it again.
    int LineHint() const { return FLineHint; }
    void SetLineHint(int line) const { FLineHint = line; }

protected:
    // Stores a value by the name=value rule: replace the first pair of that name in place (taking
    // the name's new spelling), append, or remove for an empty value. No notification.
    void StoreValue(const QString& name, const QString& value);
    int IndexOfValue(const QString& name) const;

private:
    // A line is parsed when a parameter is first asked for: loading a large list then costs
    // little more than finding its lines, and only entries that are looked at are parsed.
    void EnsureParsed() const;
    void StoreParsed(QString name, QString value) const;

    mutable std::vector<std::pair<QString, QString>> FValues;
    mutable QString FPendingText;
    mutable bool FParsed = true;
    bool FUpdating = false;
    ChangeHandler FOnChange;
    bool FSelected = false;
    int FLine = 0;
    quint64 FId;
    mutable int FLineHint = -1;
};

// Entries with the parameters common to most sections and word-list operations.
class TInnoCommonSectionItem : public TInnoSectionListItem {
public:
    QString MinVersion() const { return GetIndexedParameter(4); }
    void SetMinVersion(const QString& v) { SetIndexedParameter(4, v); }
    QString OnlyBelowVersion() const { return GetIndexedParameter(5); }
    void SetOnlyBelowVersion(const QString& v) { SetIndexedParameter(5, v); }
    QString BeforeInstall() const { return GetIndexedParameter(6); }
    void SetBeforeInstall(const QString& v) { SetIndexedParameter(6, v); }
    QString AfterInstall() const { return GetIndexedParameter(7); }
    void SetAfterInstall(const QString& v) { SetIndexedParameter(7, v); }
    QString Check() const { return GetIndexedParameter(8); }
    void SetCheck(const QString& v) { SetIndexedParameter(8, v); }
    // Addresses the parameter named "Languages".
    QString Language() const { return GetIndexedParameter(11); }
    void SetLanguage(const QString& v) { SetIndexedParameter(11, v); }

    // Word lists (flags, languages, components, tasks). Only the first character of the
    // delimiter counts; words compare without regard to case.
    bool HasDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" ")) const;
    // Adding or removing one word over many entries: entries whose list equals the one before
    // take the result worked out for it (one shared string) through the memo.
    struct WordListMemo {
        bool valid = false;
        QString before;
        QString after;
        bool unchanged = false;
    };
    void AddDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" "),
                              WordListMemo* memo = nullptr);
    void RemoveDelimitedProperty(const QString& name, const QString& value, const QString& delimiter = QStringLiteral(" "),
                                 WordListMemo* memo = nullptr);

private:
    void StoreJoined(const QString& name, const QString& joined);
};

class TInnoCommonSectionComponentItem : public TInnoCommonSectionItem {
public:
    QString Components() const { return GetIndexedParameter(9); }
    void SetComponents(const QString& v) { SetIndexedParameter(9, v); }
};

class TInnoCommonSectionTaskItem : public TInnoCommonSectionComponentItem {
public:
    QString Tasks() const { return GetIndexedParameter(10); }
    void SetTasks(const QString& v) { SetIndexedParameter(10, v); }
};
