#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The document text as a list of lines. Each line may be bound to the entry that represents it.
// A binding is the entry's identity number, which is never reused, so a line bound to an entry
// that has since been destroyed can never match another entry.
// Every change (text, insertion, deletion, exchange, binding, whole replacement) raises exactly
// one change notification.
class TScriptLines {
public:
    using Binding = quint64; // 0: no entry

    TScriptLines() = default;
    TScriptLines(const TScriptLines&) = delete;
    TScriptLines& operator=(const TScriptLines&) = delete;

    int count() const { return int(FLines.size()); }
    bool isEmpty() const { return FLines.empty(); }
    const QString& at(int index) const { return FLines[size_t(index)].text; }
    // Whether the line is a section header (its trimmed text begins with "["); kept beside the
    // text so that finding a section does not have to read every line.
    bool isHeaderAt(int index) const { return FLines[size_t(index)].header; }
    // Indexes of the header lines, in order; kept until the lines are restructured, so that
    // finding a section costs the size of the section, not of the whole text.
    const std::vector<int>& headerIndexes() const;
    Binding bindingAt(int index) const { return FLines[size_t(index)].binding; }

    // Lines joined with CR LF, a break after every line (the last one included).
    QString text() const;
    // The same text encoded as UTF-8, in one pass (for editors that hold UTF-8).
    QByteArray toUtf8() const;
    QStringList toStringList() const;

    // Whole-text replacement: splits at CR LF, CR and LF; a final break makes no empty line.
    // Drops every binding; one notification.
    void setText(const QString& text);
    void clear();

    void append(const QString& line);
    void insert(int index, const QString& line);
    void removeAt(int index);
    // Batch forms: one notification for the whole batch.
    void insertLines(int index, const QStringList& lines);
    void removeLines(QList<int> indexes);
    // Replaces the text of a line; its binding stays.
    void replace(int index, const QString& line);
    // Exchanges two lines, each keeping its binding.
    void exchange(int a, int b);
    void bind(int index, Binding binding);

    // Deletes every line bound to one of the given entries; one notification when any went.
    int removeBound(const QSet<Binding>& bindings);

    // Index of the first line bound to the entry, or -1. The search starts at hint (the line the
    // entry had last) and widens from there, so entries whose lines did not move are found at once.
    int indexOfBinding(Binding binding, int hint = -1) const;

    // Grows with every change of the text (not of the bindings): a view that remembers the
    // revision it shows knows without comparing texts whether it is still up to date.
    quint64 textRevision() const { return FTextRevision; }

    void setOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

    // Between beginUpdate and endUpdate changes are gathered into one notification, raised by
    // endUpdate when anything changed. A section list binds all its lines this way.
    void beginUpdate() { ++FUpdateDepth; }
    void endUpdate();

    static QStringList splitText(const QString& text);

private:
    struct Line {
        Line(QString t, Binding b = 0);
        QString text;
        Binding binding = 0;
        bool header = false;
    };
    void changed();
    void textChanged();
    // A change that may add, remove or move header lines.
    void restructured();

    std::vector<Line> FLines;
    std::function<void()> FOnChange;
    mutable std::vector<int> FHeaderIndexes;
    mutable bool FHeaderIndexesValid = false;
    quint64 FTextRevision = 0;
    int FUpdateDepth = 0;
    bool FPendingChange = false;
};
