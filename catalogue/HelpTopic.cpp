#include "catalogue/HelpTopic.h"

#include "catalogue/HelpFile.h"

#include <QSet>

namespace {

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString Page(const QString& name)
{
    return QStringLiteral("/topic_") + name.toLower() + QStringLiteral(".htm");
}

// Whether a page of the help has an anchor for the word: the event functions and the support
// classes are documented on one page each, every one under an anchor of its name.
bool Anchors(const THelpFile& help, const QString& page, const QString& word)
{
    return help.Page(page).contains(QStringLiteral("name=\"") + word + QLatin1Char('"'), Qt::CaseInsensitive);
}

} // namespace

QString HelpTopicAt(const THelpFile& help, const QString& line, int column, const QString& section)
{
    column = std::clamp(column, 0, int(line.size()));
    // The word under the caret, or the one just before it.
    int start = column;
    while (start > 0 && IsWordChar(line.at(start - 1)))
        --start;
    int end = column;
    while (end < line.size() && IsWordChar(line.at(end)))
        ++end;
    if (start == end)
        return {};
    const QString word = line.mid(start, end - start);
    const QString before = line.left(start).trimmed();
    const QString lowerSection = section.toLower();
    const bool header = before == QLatin1String("[") && line.mid(end).trimmed().startsWith(QLatin1Char(']'));
    const bool directive = before.endsWith(QLatin1Char('#'));
    const bool constant = before.endsWith(QLatin1Char('{'));
    const bool preprocessor = directive || line.trimmed().startsWith(QLatin1Char('#')) || before.contains(QLatin1String("{#"));

    QStringList candidates;
    if (header) {
        candidates << Page(word + QStringLiteral("section"));
        if (word.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
            candidates << Page(QStringLiteral("scriptintro"));
    } else if (preprocessor) {
        candidates << Page(word); // the preprocessor's directives and functions have pages of their own
    } else if (constant) {
        candidates << Page(QStringLiteral("consts"));
    } else if (lowerSection == QLatin1String("code") || lowerSection.isEmpty()) {
        candidates << Page(QStringLiteral("isxfunc_") + word);
        for (const QString& list : {Page(QStringLiteral("scriptevents")), Page(QStringLiteral("scriptclasses"))})
            if (Anchors(help, list, word))
                candidates << list;
        if (lowerSection.isEmpty())
            candidates << Page(QStringLiteral("setup_") + word);
    } else if (lowerSection == QLatin1String("setup")) {
        candidates << Page(QStringLiteral("setup_") + word) << Page(QStringLiteral("setupsection"));
    } else {
        candidates << Page(lowerSection + QStringLiteral("section"));
    }
    // Help files list their pages in any letter case.
    const QStringList pages = help.Paths();
    QSet<QString> present;
    for (const QString& page : pages)
        present.insert(page.toLower());
    for (const QString& candidate : std::as_const(candidates)) {
        if (present.contains(candidate)) {
            for (const QString& page : pages)
                if (page.toLower() == candidate)
                    return page;
        }
    }
    return {};
}
