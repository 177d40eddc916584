#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// How one line ends. Only the last line can have none.
enum class TLineBreak : quint8 { CrLf, Lf, Cr, None };

QLatin1String LineBreakText(TLineBreak brk);
TLineBreak LineBreakOf(const QString& text); // "\r\n", "\n" or "\r"; anything else: CrLf

// A line as it is handed to the line list: its text and how it ends.
struct TScriptLine {
    QString text;
    TLineBreak brk = TLineBreak::CrLf;
};
using TScriptLineList = QList<TScriptLine>;

// The document text as a list of lines. Each line keeps its own line break, so a file with mixed
// breaks is written back as it was read, and may be bound to the entry that represents it.
// A binding is the entry's identity number, which is never reused, so a line bound to an entry
// that has since been destroyed can never match another entry. An entry written over several
// physical lines (joined by the preprocessor's " \" line spanning) binds every line of its run.
//
// Every change of the text is one call of the primitive replaceLines, and each raises a contents
// notification (first line, lines removed, lines added), as QTextDocument::contentsChange does.
// Lines outside the range keep their bindings. Every change of the text also raises the general
// change notification (once per batch between beginUpdate and endUpdate). Binding lines is
// reading the text, not changing it: it raises nothing.
class TScriptLines {
public:
    using Binding = quint64; // 0: no entry
    using ContentsHandler = std::function<void(int first, int removed, int added)>;

    TScriptLines() = default;
    TScriptLines(const TScriptLines&) = delete;
    TScriptLines& operator=(const TScriptLines&) = delete;

    int count() const { return int(FLines.size()); }
    bool isEmpty() const { return FLines.empty(); }
    const QString& at(int index) const { return FLines[size_t(index)].text; }
    TLineBreak lineBreakAt(int index) const { return FLines[size_t(index)].brk; }
    // Whether the line is a section header (its trimmed text begins with "["); kept beside the
    // text so that finding a section does not have to read every line.
    bool isHeaderAt(int index) const { return FLines[size_t(index)].header; }
    // Indexes of the header lines, in order, kept up to date through every change, so that
    // finding a section costs the size of the section, not of the whole text.
    const std::vector<int>& headerIndexes() const;
    Binding bindingAt(int index) const { return FLines[size_t(index)].binding; }

    // The break that new lines get: the one most of the loaded text uses (CR LF for a new text).
    TLineBreak defaultBreak() const { return FDefaultBreak; }
    void setDefaultBreak(TLineBreak brk) { FDefaultBreak = brk; }

    // The text with every line's own break.
    QString text() const;
    // The same text as an editor holds it: UTF-8, with the bytes a file kept (see platform's codec) as
    // they were.
    QByteArray toUtf8() const;
    QStringList toStringList() const;

    // The primitive: lines [first, first + removed) are replaced by the given lines. New lines
    // have no binding. When lines are added at the end after a last line without a break, that
    // line takes the default break and is part of the reported range.
    void replaceLines(int first, int removed, const TScriptLineList& lines);
    // New lines with the default break.
    void replaceLines(int first, int removed, const QStringList& lines);

    // Whole-text replacement: splits at CR LF, CR and LF, each line keeping its break; a final
    // break makes no empty line. Drops every binding; the default break becomes the one most
    // of the text uses.
    void setText(const QString& text);
    void clear();

    // Short forms of replaceLines.
    void append(const QString& line) { replaceLines(count(), 0, QStringList{line}); }
    void insert(int index, const QString& line) { replaceLines(index, 0, QStringList{line}); }
    void insertLines(int index, const QStringList& lines) { replaceLines(index, 0, lines); }
    void removeAt(int index) { replaceLines(index, 1, TScriptLineList{}); }
    // Replaces the text of a line, keeping its break and its binding.
    void replace(int index, const QString& line) { rewriteRun(index, 1, line); }
    // Writes one line in place of the run [first, first + count): it keeps the binding of the
    // first line and the break of the last.
    void rewriteRun(int first, int count, const QString& line);
    // Deletes the lines, each run of adjacent ones as one ranged change, last run first.
    void removeLines(QList<int> indexes);
    // Exchanges two runs of lines [a, a + aCount) and [b, b + bCount) (a before b, not
    // overlapping), each line keeping its text, break and binding. A line that ends the text
    // without a break keeps that place: the breaks stay where they were.
    void exchangeRuns(int a, int aCount, int b, int bCount);
    void exchange(int a, int b);
    void bind(int index, Binding binding);
    // Binds lines [first, first + count) to one entry.
    void bindRun(int first, int count, Binding binding);

    // Deletes every line bound to one of the given entries; returns how many went.
    int removeBound(const QSet<Binding>& bindings);

    // Index of the first line bound to the entry, or -1. The search starts at hint (the line the
    // entry had last) and widens from there, so entries whose lines did not move are found at once.
    int indexOfBinding(Binding binding, int hint = -1) const;
    // Number of lines from first on bound to the same entry as first (1 for an unbound line).
    int runLength(int first) const;

    // Grows with every change of the text (not of the bindings): a view that remembers the
    // revision it shows knows without comparing texts whether it is still up to date.
    quint64 textRevision() const { return FTextRevision; }

    void setOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }
    void setOnContentsChange(ContentsHandler handler) { FOnContentsChange = std::move(handler); }
    // Called when the outermost beginUpdate starts and when its endUpdate ends: views gather
    // the changes between them into one step (one undo step of an editor).
    void setOnBatch(std::function<void(bool begins)> onBatch) { FOnBatch = std::move(onBatch); }

    // Between beginUpdate and endUpdate the general notification is gathered into one, raised by
    // endUpdate when anything changed; contents notifications still come one by one.
    void beginUpdate();
    void endUpdate();
    bool inUpdate() const { return FUpdateDepth > 0; }

    // Splits text into lines, each with its own break; a final break makes no empty line.
    static TScriptLineList splitLines(const QString& text);
    static QStringList splitText(const QString& text);

private:
    struct Line {
        Line(QString t, TLineBreak b, Binding binding = 0);
        QString text;
        Binding binding = 0;
        TLineBreak brk = TLineBreak::CrLf;
        bool header = false;
    };
    void changed();
    void contentsChanged(int first, int removed, int added);
    void rebuildHeaderIndexes();
    // Drops the bindings of the runs on both sides when the upper line joins the lower one.
    void unbindJoinedPair(int upper);
    void unbindRunAt(int index);

    std::vector<Line> FLines;
    std::function<void()> FOnChange;
    ContentsHandler FOnContentsChange;
    std::function<void(bool)> FOnBatch;
    std::vector<int> FHeaderIndexes;
    TLineBreak FDefaultBreak = TLineBreak::CrLf;
    quint64 FTextRevision = 0;
    int FUpdateDepth = 0;
    bool FPendingChange = false;
};
