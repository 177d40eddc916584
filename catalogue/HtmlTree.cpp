#include "catalogue/HtmlTree.h"

#include <QHash>

namespace {

constexpr int kMaxDepth = 200;

bool IsVoidElement(const QString& tag)
{
    static const QStringList kVoid{QStringLiteral("br"),   QStringLiteral("img"),   QStringLiteral("meta"),
                                   QStringLiteral("link"), QStringLiteral("hr"),    QStringLiteral("input"),
                                   QStringLiteral("col"),  QStringLiteral("area"),  QStringLiteral("base"),
                                   QStringLiteral("wbr"),  QStringLiteral("param"), QStringLiteral("source")};
    return kVoid.contains(tag);
}

bool IsBlockElement(const QString& tag)
{
    static const QStringList kBlock{QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("dl"),
                                    QStringLiteral("ul"), QStringLiteral("ol"),  QStringLiteral("table"),
                                    QStringLiteral("pre"), QStringLiteral("h1"), QStringLiteral("h2"),
                                    QStringLiteral("h3"), QStringLiteral("h4"),  QStringLiteral("h5"),
                                    QStringLiteral("h6"), QStringLiteral("blockquote")};
    return kBlock.contains(tag);
}

// The open elements a new element of that tag closes, and the elements that stop the search.
struct TImpliedEnd {
    QStringList closes;
    QStringList boundaries;
};

const TImpliedEnd* ImpliedEnd(const QString& tag)
{
    static const QHash<QString, TImpliedEnd> kEnds{
        {QStringLiteral("li"), {{QStringLiteral("li")}, {QStringLiteral("ul"), QStringLiteral("ol")}}},
        {QStringLiteral("dt"), {{QStringLiteral("dt"), QStringLiteral("dd")}, {QStringLiteral("dl")}}},
        {QStringLiteral("dd"), {{QStringLiteral("dt"), QStringLiteral("dd")}, {QStringLiteral("dl")}}},
        {QStringLiteral("tr"), {{QStringLiteral("tr")}, {QStringLiteral("table"), QStringLiteral("tbody")}}},
        {QStringLiteral("td"), {{QStringLiteral("td"), QStringLiteral("th")}, {QStringLiteral("tr"), QStringLiteral("table")}}},
        {QStringLiteral("th"), {{QStringLiteral("td"), QStringLiteral("th")}, {QStringLiteral("tr"), QStringLiteral("table")}}},
    };
    const auto it = kEnds.constFind(tag);
    return it == kEnds.constEnd() ? nullptr : &it.value();
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

} // namespace

QString DecodeHtmlEntities(QStringView text)
{
    static const QHash<QString, QChar> kNamed{
        {QStringLiteral("amp"), QLatin1Char('&')},    {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},     {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')},  {QStringLiteral("nbsp"), QLatin1Char(' ')},
        {QStringLiteral("copy"), QChar(0xA9)},        {QStringLiteral("reg"), QChar(0xAE)},
        {QStringLiteral("trade"), QChar(0x2122)},     {QStringLiteral("mdash"), QChar(0x2014)},
        {QStringLiteral("ndash"), QChar(0x2013)},     {QStringLiteral("hellip"), QChar(0x2026)},
        {QStringLiteral("lsquo"), QChar(0x2018)},     {QStringLiteral("rsquo"), QChar(0x2019)},
        {QStringLiteral("ldquo"), QChar(0x201C)},     {QStringLiteral("rdquo"), QChar(0x201D)},
        {QStringLiteral("bull"), QChar(0x2022)},      {QStringLiteral("middot"), QChar(0xB7)},
        {QStringLiteral("times"), QChar(0xD7)},       {QStringLiteral("deg"), QChar(0xB0)},
        {QStringLiteral("laquo"), QChar(0xAB)},       {QStringLiteral("raquo"), QChar(0xBB)},
    };
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char(';'), i + 1);
        if (end < 0 || end - i > 10) {
            out += c;
            continue;
        }
        const QStringView name = text.sliced(i + 1, end - i - 1);
        bool ok = false;
        char32_t code = 0;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.sliced(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.sliced(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            out += QString::fromUcs4(&code, 1);
            i = end;
        } else if (const auto it = kNamed.constFind(name.toString()); it != kNamed.constEnd()) {
            out += it.value();
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

QString THtmlNode::Attribute(const QString& name) const
{
    for (const auto& [key, value] : FAttributes)
        if (key == name)
            return value;
    return {};
}

bool THtmlNode::HasClass(const QString& name) const
{
    return Attribute(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name);
}

void THtmlNode::AppendText(QString& out) const
{
    if (IsText()) {
        out += text;
        return;
    }
    if (tag == QLatin1String("br")) {
        out += QLatin1Char('\n');
        return;
    }
    for (const auto& child : children)
        child->AppendText(out);
}

QString THtmlNode::Text() const
{
    QString out;
    AppendText(out);
    return out;
}

QString THtmlNode::PlainText() const
{
    return Text().simplified();
}

QList<const THtmlNode*> THtmlNode::FindAll(const QString& wanted) const
{
    QList<const THtmlNode*> found;
    // Iterative, so that a deep tree cannot exhaust the stack.
    std::vector<const THtmlNode*> pending;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        pending.push_back(it->get());
    while (!pending.empty()) {
        const THtmlNode* node = pending.back();
        pending.pop_back();
        if (node->tag == wanted)
            found.append(node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(it->get());
    }
    return found;
}

const THtmlNode* THtmlNode::FindFirst(const QString& wanted) const
{
    const QList<const THtmlNode*> all = FindAll(wanted);
    return all.isEmpty() ? nullptr : all.first();
}

const THtmlNode* THtmlNode::FindNext(const QString& wanted) const
{
    for (const THtmlNode* node = this; node->parent; node = node->parent) {
        const auto& siblings = node->parent->children;
        bool after = false;
        for (const auto& sibling : siblings) {
            if (after) {
                if (sibling->tag == wanted)
                    return sibling.get();
                if (const THtmlNode* inner = sibling->FindFirst(wanted))
                    return inner;
            }
            if (sibling.get() == node)
                after = true;
        }
    }
    return nullptr;
}

THtmlTree::THtmlTree(const QString& html)
{
    FRoot.tag = QStringLiteral("#document");
    std::vector<THtmlNode*> open{&FRoot};
    const auto append = [&](std::unique_ptr<THtmlNode> node) {
        THtmlNode* parent = open.back();
        node->parent = parent;
        THtmlNode* raw = node.get();
        parent->children.push_back(std::move(node));
        return raw;
    };
    const auto appendText = [&](QStringView raw) {
        if (raw.isEmpty())
            return;
        THtmlNode* parent = open.back();
        if (!parent->children.empty() && parent->children.back()->IsText()) {
            parent->children.back()->text += DecodeHtmlEntities(raw);
            return;
        }
        auto node = std::make_unique<THtmlNode>();
        node->text = DecodeHtmlEntities(raw);
        append(std::move(node));
    };
    // Pops open elements down to and including the nearest one of that tag, when one is open
    // above the nearest boundary.
    const auto closeOpen = [&](const QStringList& tags, const QStringList& boundaries) {
        for (size_t i = open.size() - 1; i > 0; --i) {
            if (tags.contains(open[i]->tag)) {
                open.resize(i);
                return;
            }
            if (boundaries.contains(open[i]->tag))
                return;
        }
    };

    const QStringView s(html);
    const qsizetype n = s.size();
    qsizetype i = 0;
    qsizetype textStart = 0;
    while (i < n) {
        if (s[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        appendText(s.sliced(textStart, i - textStart));
        if (s.sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = s.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            textStart = i;
            continue;
        }
        if (i + 1 < n && (s[i + 1] == QLatin1Char('!') || s[i + 1] == QLatin1Char('?'))) {
            const qsizetype end = s.indexOf(QLatin1Char('>'), i + 2);
            i = end < 0 ? n : end + 1;
            textStart = i;
            continue;
        }
        const bool closing = i + 1 < n && s[i + 1] == QLatin1Char('/');
        qsizetype j = i + (closing ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && IsNameChar(s[j]))
            ++j;
        if (j == nameStart) { // a lone "<" is text
            textStart = i;
            ++i;
            continue;
        }
        const QString tag = s.sliced(nameStart, j - nameStart).toString().toLower();
        // Attributes up to ">"; a "<" before it ends a tag left open.
        QList<QPair<QString, QString>> attributes;
        bool selfClosing = false;
        while (j < n && s[j] != QLatin1Char('>') && s[j] != QLatin1Char('<')) {
            if (s[j].isSpace()) {
                ++j;
                continue;
            }
            if (s[j] == QLatin1Char('/')) {
                selfClosing = true;
                ++j;
                continue;
            }
            const qsizetype keyStart = j;
            while (j < n && !s[j].isSpace() && s[j] != QLatin1Char('=') && s[j] != QLatin1Char('>')
                   && s[j] != QLatin1Char('<'))
                ++j;
            const QString key = s.sliced(keyStart, j - keyStart).toString().toLower();
            QString value;
            if (j < n && s[j] == QLatin1Char('=')) {
                ++j;
                if (j < n && (s[j] == QLatin1Char('"') || s[j] == QLatin1Char('\''))) {
                    const QChar quote = s[j];
                    const qsizetype end = s.indexOf(quote, j + 1);
                    const qsizetype stop = end < 0 ? n : end;
                    value = DecodeHtmlEntities(s.sliced(j + 1, stop - j - 1));
                    j = end < 0 ? n : end + 1;
                } else {
                    const qsizetype valueStart = j;
                    while (j < n && !s[j].isSpace() && s[j] != QLatin1Char('>') && s[j] != QLatin1Char('<'))
                        ++j;
                    value = DecodeHtmlEntities(s.sliced(valueStart, j - valueStart));
                }
            }
            if (!key.isEmpty())
                attributes.append({key, value});
            selfClosing = false;
        }
        i = (j < n && s[j] == QLatin1Char('>')) ? j + 1 : j;
        textStart = i;

        if (closing) {
            for (size_t k = open.size() - 1; k > 0; --k) {
                if (open[k]->tag == tag) {
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        if (IsBlockElement(tag))
            closeOpen({QStringLiteral("p")}, {QStringLiteral("div"), QStringLiteral("dd"), QStringLiteral("li"),
                                              QStringLiteral("td"), QStringLiteral("body")});
        if (const TImpliedEnd* implied = ImpliedEnd(tag))
            closeOpen(implied->closes, implied->boundaries);
        auto node = std::make_unique<THtmlNode>();
        node->tag = tag;
        node->FAttributes = std::move(attributes);
        THtmlNode* element = append(std::move(node));
        if (IsVoidElement(tag) || selfClosing)
            continue;
        if (tag == QLatin1String("script") || tag == QLatin1String("style")) {
            // Raw text up to the matching end tag, kept out of the page's text.
            const qsizetype end = s.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
            textStart = i;
            continue;
        }
        if (int(open.size()) < kMaxDepth)
            open.push_back(element);
    }
    appendText(s.sliced(qMin(textStart, n)));
}
