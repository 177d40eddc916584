#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// A forgiving reading of an HTML page into a tree of elements and text, for pulling facts out of
// generated help pages. It never fails: unknown or unclosed tags, stray end tags and broken
// markup give a tree anyway (an end tag closes the nearest open element of its name, empty
// elements such as <br> never hold children, nesting stops at a fixed depth).
class THtmlNode {
public:
    QString tag;  // lower case; empty for a text node, "#document" for the root
    QString text; // the decoded text of a text node
    std::vector<std::unique_ptr<THtmlNode>> children;
    THtmlNode* parent = nullptr;

    bool IsText() const { return tag.isEmpty(); }
    QString Attribute(const QString& name) const;
    bool HasClass(const QString& name) const;

    // The text inside, tags dropped; a <br> becomes a line break. Runs of blanks are kept.
    QString Text() const;
    // Text() with every run of white space made one space, trimmed.
    QString PlainText() const;

    // Every element below (depth first, in document order) with that tag.
    QList<const THtmlNode*> FindAll(const QString& tag) const;
    const THtmlNode* FindFirst(const QString& tag) const;
    // The next element after this one in document order (not below it) with that tag, or null.
    const THtmlNode* FindNext(const QString& tag) const;

private:
    friend class THtmlTree;
    QList<QPair<QString, QString>> FAttributes;
    void AppendText(QString& out) const;
};

class THtmlTree {
public:
    explicit THtmlTree(const QString& html);
    const THtmlNode& Root() const { return FRoot; }

private:
    THtmlNode FRoot;
};

// "&amp;", "&lt;", "&nbsp;", "&#39;", "&#x27;" and the like as characters; unknown ones stay.
QString DecodeHtmlEntities(QStringView text);
