/*
 * Builds a language catalogue from a compiled help file and a default messages file. ReadHelpFile
 * falls back to the built-in catalogue when the help file is missing or unreadable, or when it
 * yields no sections or directives. Otherwise TReader walks the table of contents and fixed topic
 * pages, parsing each page once through a page cache, and the message names are added afterwards.
 * ReadSections must run first, because it fills the section-to-page map that later readers look
 * up. ReadConstants must run before ReadSectionConstants, so that only names not yet known are
 * added. Descriptions are cut to a first sentence throughout.
 */
#include "catalogue/HelpReader.h"

#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/HelpFile.h"
#include "catalogue/HtmlTree.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

// The first sentence of a help paragraph, for a one-line description.
QString FirstSentence(const QString& paragraph)
{
    const QString text = paragraph.simplified();
    // A sentence ends at ".", "!" or "?" when whitespace and then a capital or "(" follow, or when
    // the text ends there. So "Sets the name. Use it once." gives "Sets the name.", while "e.g.
    // this" does not end early. The +1 keeps the punctuation mark.
    static const QRegularExpression end(QStringLiteral("[.!?](\\s+(?=[A-Z(])|$)"));
    const QRegularExpressionMatch match = end.match(text);
    QString sentence = match.hasMatch() ? text.left(match.capturedStart() + 1) : text;
    // Longer sentences are cut to 297 characters plus "...", 300 characters in all.
    if (sentence.size() > 300)
        sentence = sentence.left(297) + QStringLiteral("...");
    return sentence;
}

// The first element of that tag after a label such as "Description:" or "Prototype:" (a bold
// line or a heading), as one line of text; empty when there is none.
QString TextAfterLabel(const THtmlNode& root, const QString& label, const QString& tag)
{
    // Bold labels are tried before h2 headings. Within each tag, the first label whose text starts
    // with the given word and has a following element of the wanted tag gives the result.
    for (const QString& labelTag : {QStringLiteral("b"), QStringLiteral("h2")}) {
        for (const THtmlNode* node : root.FindAll(labelTag)) {
            if (node->PlainText().startsWith(label, Qt::CaseInsensitive)) {
                if (const THtmlNode* found = node->FindNext(tag))
                    return found->PlainText();
            }
        }
    }
    return {};
}

QString ParagraphAfter(const THtmlNode& root, const QString& label)
{
    return TextAfterLabel(root, label, QStringLiteral("p"));
}

// The first paragraph of a definition (<dd>), else all of its text.
QString DefinitionText(const THtmlNode& dd)
{
    const THtmlNode* p = dd.FindFirst(QStringLiteral("p"));
    // Without a paragraph, the whole definition's text is used.
    return p ? p->PlainText() : dd.PlainText();
}

// A routine declared by a prototype ("function MsgBox(...): Integer;"); no name when the text is
// not a declaration.
TRoutineInfo RoutineOf(const QString& prototype)
{
    // Only text that starts with "function" or "procedure" followed by a word yields a name.
    // Otherwise captured(1) is empty, and callers use that to skip the entry.
    static const QRegularExpression declaration(QStringLiteral("^(?:function|procedure)\\s+(\\w+)"));
    TRoutineInfo routine;
    routine.name = declaration.match(prototype).captured(1);
    routine.prototype = prototype;
    return routine;
}

QString PageOf(const QString& href)
{
    // Drops any "#anchor" part and makes the path absolute, as Paths lists them. For example,
    // "topic_x.htm#a" becomes "/topic_x.htm". An href of only "#a" gives an empty path.
    QString page = href.section(QLatin1Char('#'), 0, 0);
    if (page.isEmpty())
        return {};
    return page.startsWith(QLatin1Char('/')) ? page : QLatin1Char('/') + page;
}

QString AnchorName(const THtmlNode& node)
{
    // Returns the name of the first "a" element, in FindAll's order, whose name attribute is not
    // empty.
    for (const THtmlNode* a : node.FindAll(QStringLiteral("a")))
        if (!a->Attribute(QStringLiteral("name")).isEmpty())
            return a->Attribute(QStringLiteral("name"));
    return {};
}

// Fills one catalogue from a help file. Read runs the readers in a fixed order over the same
// FCatalogue and returns a copy of it.
class TReader {
public:
    TReader(const THelpFile& help) : FHelp(help) {}

    TLanguageCatalogue Read();

private:
    // A page read and parsed once.
    const THtmlNode* Page(const QString& path);

    void ReadSections();
    QList<TParameterInfo> ParametersOf(const THtmlNode& root) const;
    void ReadSetupDirectives();
    void ReadDirectivePage(TDirectiveInfo& directive, const QString& page);
    void ReadLangOptions();
    void ReadConstants();
    void ReadSectionConstants();
    void ReadFunctions();
    void ReadEvents();
    void ReadClasses();
    void ReadPreprocessor();

    // Held by reference, so the THelpFile must outlive the reader.
    const THelpFile& FHelp;
    // A null tree is stored for a missing or empty page, so a failed page is also read only once.
    QHash<QString, std::shared_ptr<THtmlTree>> FPages;
    QStringList FPaths;
    // Filled by ReadSections from the table of contents. Keys keep the help file's spelling, such
    // as "Setup".
    QHash<QString, QString> FSectionPages; // section name to its page
    TLanguageCatalogue FCatalogue;
};

const THtmlNode* TReader::Page(const QString& path)
{
    const auto it = FPages.constFind(path);
    if (it != FPages.constEnd())
        return it.value() ? &it.value()->Root() : nullptr;
    const QString html = FHelp.Page(path);
    // Trees sit behind shared pointers and are never removed, so node pointers handed out stay
    // valid while the reader lives, even as the hash grows.
    std::shared_ptr<THtmlTree> tree = html.isEmpty() ? nullptr : std::make_shared<THtmlTree>(html);
    FPages.insert(path, tree);
    return tree ? &tree->Root() : nullptr;
}

TLanguageCatalogue TReader::Read()
{
    // Paths is read before anything else: ReadSections looks for the .hhc file in it, and
    // ReadSetupDirectives scans it for directive pages.
    FPaths = FHelp.Paths();
    ReadSections();
    ReadSetupDirectives();
    ReadLangOptions();
    ReadConstants();
    ReadSectionConstants();
    ReadFunctions();
    ReadEvents();
    ReadClasses();
    ReadPreprocessor();
    return FCatalogue;
}

QList<TParameterInfo> TReader::ParametersOf(const THtmlNode& root) const
{
    QList<TParameterInfo> parameters;
    for (const THtmlNode* dt : root.FindAll(QStringLiteral("dt"))) {
        // Only terms with the "paramlist" class are parameters, so flag terms nested inside a
        // description are not taken as parameters.
        if (!dt->HasClass(QStringLiteral("paramlist")))
            continue;
        TParameterInfo parameter;
        // A term without a named anchor is named by its first word, so "Name (Required)" gives
        // "Name".
        parameter.name = AnchorName(*dt);
        if (parameter.name.isEmpty())
            parameter.name = dt->PlainText().section(QLatin1Char(' '), 0, 0);
        // A parameter counts as required only when its term text contains "(Required)", in any
        // case.
        parameter.required = dt->PlainText().contains(QLatin1String("(Required)"), Qt::CaseInsensitive);
        // Its description list follows as the next <dd>; the words it takes are the flag list's
        // terms inside it.
        const THtmlNode* dd = dt->FindNext(QStringLiteral("dd"));
        if (dd) {
            if (const THtmlNode* p = dd->FindFirst(QStringLiteral("p")))
                parameter.description = FirstSentence(p->PlainText());
            for (const THtmlNode* term : dd->FindAll(QStringLiteral("dt")))
                if (term->HasClass(QStringLiteral("flaglist"))) {
                    const QString word = AnchorName(*term);
                    // Each value is the flag term's anchor name, or else its text.
                    parameter.values.append(word.isEmpty() ? term->PlainText() : word);
                }
        }
        // Terms that yield no name at all are dropped.
        if (!parameter.name.isEmpty())
            parameters.append(parameter);
    }
    return parameters;
}

void TReader::ReadSections()
{
    // The table of contents names every section page ("[Files] section", "Creating the [Code]
    // Section").
    QString contents;
    // When there are several .hhc paths, the last one in the list is used.
    for (const QString& path : std::as_const(FPaths))
        if (path.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive))
            contents = path;
    const THtmlNode* toc = contents.isEmpty() ? nullptr : Page(contents);
    if (!toc)
        return;
    static const QRegularExpression sectionName(QStringLiteral("\\[(\\w+)\\]"));
    QStringList order;
    // Each table-of-contents entry is an object whose param children carry the title as "Name" and
    // the page as "Local". Parameter keys are compared in lower case.
    for (const THtmlNode* object : toc->FindAll(QStringLiteral("object"))) {
        QString name;
        QString local;
        for (const THtmlNode* param : object->FindAll(QStringLiteral("param"))) {
            const QString key = param->Attribute(QStringLiteral("name")).toLower();
            if (key == QLatin1String("name"))
                name = param->Attribute(QStringLiteral("value"));
            else if (key == QLatin1String("local"))
                local = param->Attribute(QStringLiteral("value"));
        }
        // Only titles mentioning "section" that have a page are used. "[Files] section" gives the
        // name "Files".
        if (!name.contains(QLatin1String("section"), Qt::CaseInsensitive) || local.isEmpty())
            continue;
        const QRegularExpressionMatch match = sectionName.match(name);
        // The first entry for each name keeps its page. The order list keeps table-of-contents
        // order for the sections appended below.
        if (!match.hasMatch() || FSectionPages.contains(match.captured(1)))
            continue;
        FSectionPages.insert(match.captured(1), PageOf(local));
        order.append(match.captured(1));
    }

    // Parameters every parameter section shares, each on a page of its own.
    const auto shared = [this](const char* page) {
        const THtmlNode* root = Page(QString::fromLatin1(page));
        return root ? ParametersOf(*root) : QList<TParameterInfo>{};
    };
    const QList<TParameterInfo> common = shared("/topic_commonparams.htm");
    const QList<TParameterInfo> componentsTasks = shared("/topic_componentstasksparams.htm");
    const QList<TParameterInfo> check = shared("/topic_scriptcheck.htm");
    const QList<TParameterInfo> install = shared("/topic_scriptinstall.htm");
    // "... supported by all sections ... except for [Languages], [Types], ...".
    QStringList withoutInstall;
    if (const THtmlNode* root = Page(QStringLiteral("/topic_scriptinstall.htm"))) {
        // Captures the run of bracketed names after "except" or "except for", joined by commas,
        // spaces and "and". So "except for [Languages], [Types] and [Components]" gives
        // "languages", "types" and "components", lower-cased for the comparison below.
        static const QRegularExpression except(QStringLiteral("except (?:for )?((?:\\[\\w+\\][, ]*(?:and )?)+)"));
        const QRegularExpressionMatch match = except.match(root->PlainText());
        if (match.hasMatch()) {
            QRegularExpressionMatchIterator names = sectionName.globalMatch(match.captured(1));
            while (names.hasNext())
                withoutInstall.append(names.next().captured(1).toLower());
        }
    }

    // A page saying it is "identical in format to the [X] section" takes X's parameters, but keeps
    // its own description.
    static const QRegularExpression sameAs(
        QStringLiteral("identical in format to the \\[(\\w+)\\] section"), QRegularExpression::CaseInsensitiveOption);
    // Appends only names not already present, compared without case. A section's own parameter
    // therefore wins over a shared one of the same name, and so does one added earlier.
    const auto addParameters = [](QList<TParameterInfo>& to, const QList<TParameterInfo>& from) {
        for (const TParameterInfo& parameter : from) {
            const bool known = std::any_of(to.cbegin(), to.cend(), [&](const TParameterInfo& p) {
                return p.name.compare(parameter.name, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                to.append(parameter);
        }
    };
    // Every section in the table of contents is appended. One whose page cannot be read keeps only
    // its name.
    for (const QString& name : std::as_const(order)) {
        TSectionInfo section;
        section.name = name;
        const QString pagePath = FSectionPages.value(name);
        const THtmlNode* root = Page(pagePath);
        if (root) {
            if (const THtmlNode* p = root->FindFirst(QStringLiteral("p")))
                section.description = FirstSentence(p->PlainText());
            const THtmlNode* page = root;
            const QRegularExpressionMatch same = sameAs.match(root->PlainText());
            if (same.hasMatch() && FSectionPages.contains(same.captured(1)))
                page = Page(FSectionPages.value(same.captured(1)));
            if (page)
                section.parameters = ParametersOf(*page);
            // hasParameters is set, and shared parameters are added, only when the page itself
            // listed at least one parameter. Sections without their own parameter list get none of
            // the shared ones.
            if (!section.parameters.isEmpty()) {
                section.hasParameters = true;
                QString links;
                // The page's links are joined into one string, so a substring test tells whether
                // it refers to the components/tasks page or the common-parameters page.
                for (const THtmlNode* a : page->FindAll(QStringLiteral("a")))
                    links += a->Attribute(QStringLiteral("href")) + QLatin1Char(' ');
                if (links.contains(QLatin1String("topic_componentstasksparams")))
                    addParameters(section.parameters, componentsTasks);
                if (links.contains(QLatin1String("topic_commonparams")))
                    addParameters(section.parameters, common);
                // Check parameters go to every parameter section; install parameters go to all
                // sections except those named in the exception sentence.
                addParameters(section.parameters, check);
                if (!withoutInstall.contains(name.toLower()))
                    addParameters(section.parameters, install);
            }
        }
        FCatalogue.sections.append(section);
    }
}

void TReader::ReadDirectivePage(TDirectiveInfo& directive, const QString& pagePath)
{
    const THtmlNode* root = Page(pagePath);
    if (!root)
        return;
    for (const THtmlNode* row : root->FindAll(QStringLiteral("tr"))) {
        const QList<const THtmlNode*> cells = row->FindAll(QStringLiteral("td"));
        // Only rows with a label cell and a value cell are read.
        if (cells.size() < 2)
            continue;
        const QString label = cells[0]->PlainText();
        const THtmlNode& value = *cells[1];
        if (label.startsWith(QLatin1String("Valid value"), Qt::CaseInsensitive)) {
            directive.valuesText = value.PlainText();
            // The values are the <tt> words; "a through b" between two of them is a range.
            const QList<const THtmlNode*> words = value.FindAll(QStringLiteral("tt"));
            const QString text = value.Text();
            static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d+)$"));
            for (int i = 0; i < words.size(); ++i) {
                const QString word = words[i]->PlainText();
                directive.values.append(word);
                if (i + 1 >= words.size())
                    continue;
                const QString next = words[i + 1]->PlainText();
                const qsizetype at = text.indexOf(word + QLatin1String(" through ") + next);
                if (at < 0)
                    continue;
                const QRegularExpressionMatch from = numbered.match(word);
                const QRegularExpressionMatch to = numbered.match(next);
                if (!from.hasMatch() || !to.hasMatch() || from.captured(1) != to.captured(1))
                    continue;
                const qint64 first = from.captured(2).toLongLong();
                const qint64 last = to.captured(2).toLongLong();
                // With an empty prefix, as in "0 through 100", the range is numeric. The directive
                // becomes a Number and no middle values are added.
                if (from.captured(1).isEmpty()) {
                    directive.kind = TValueKind::Number;
                    continue;
                }
                // Reversed ranges and ranges of more than 100 steps add no middle values.
                if (last - first > 0 && last - first <= 100)
                    for (qint64 n = first + 1; n < last; ++n)
                        directive.values.append(from.captured(1) + QString::number(n));
            }
            // The values are compared as a set, so exactly "yes" and "no", in any order and with
            // repeats, make the directive a YesNo. This overrides Number.
            const QSet<QString> valueSet(directive.values.cbegin(), directive.values.cend());
            if (valueSet == QSet<QString>{QStringLiteral("yes"), QStringLiteral("no")})
                directive.kind = TValueKind::YesNo;
            else if (directive.kind != TValueKind::Number && !directive.values.isEmpty()
                     && !directive.valuesText.contains(QLatin1String("expression"))
                     && std::none_of(directive.values.cbegin(), directive.values.cend(),
                                     [](const QString& v) { return v.contains(QLatin1Char(' ')); }))
                directive.kind = TValueKind::Choice;
        } else if (label.startsWith(QLatin1String("Default value"), Qt::CaseInsensitive)) {
            directive.defaultValue = value.PlainText();
        }
    }
    // The obsolete test below runs on the full paragraph, not on its first sentence.
    const QString description = ParagraphAfter(*root, QStringLiteral("Description"));
    directive.description = FirstSentence(description);
    directive.takesConstants = root->PlainText().contains(QLatin1String("may include constants"), Qt::CaseInsensitive);
    // Matches a paragraph that begins with "Obsolete", "Feature removed" or "Removed". The note
    // runs to the first period that is followed by whitespace or the end, so "Obsolete. Use X
    // instead." gives the note "Obsolete.".
    static const QRegularExpression obsolete(
        QStringLiteral("^((?:Obsolete|Feature removed|Removed)\\b.*?\\.)(?=\\s|$)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = obsolete.match(description);
    if (match.hasMatch()) {
        directive.obsolete = true;
        directive.obsoleteNote = match.captured(1);
    }
}

void TReader::ReadSetupDirectives()
{
    QHash<QString, int> byName;
    // Empty names and names with spaces are rejected as prose. A repeated name, compared in lower
    // case, only ORs in its obsolete flag, so each directive's page is read once.
    const auto add = [&](const QString& name, const QString& page, bool obsolete) {
        if (name.isEmpty() || name.contains(QLatin1Char(' ')))
            return;
        const auto it = byName.constFind(name.toLower());
        if (it != byName.constEnd()) {
            // The stored index stays valid because directives are only ever appended.
            FCatalogue.directives[it.value()].obsolete |= obsolete;
            return;
        }
        TDirectiveInfo directive;
        directive.name = name;
        directive.section = QStringLiteral("Setup");
        ReadDirectivePage(directive, page);
        directive.obsolete |= obsolete;
        byName.insert(name.toLower(), int(FCatalogue.directives.size()));
        FCatalogue.directives.append(directive);
    };
    // The section page lists them under headings; the last heading is the obsolete ones.
    if (const THtmlNode* root = Page(FSectionPages.value(QStringLiteral("Setup"), QStringLiteral("/topic_setupsection.htm")))) {
        for (const THtmlNode* li : root->FindAll(QStringLiteral("li"))) {
            const THtmlNode* a = li->FindFirst(QStringLiteral("a"));
            if (!a)
                continue;
            const QString page = PageOf(a->Attribute(QStringLiteral("href")));
            // Only links to directive pages count; other links in list items are skipped.
            if (!page.contains(QLatin1String("topic_setup_")))
                continue;
            // This first pass adds every linked directive as current. The obsolete pass below then
            // flags names already added, or adds new ones with no page.
            add(a->PlainText(), page, false);
        }
        // The list under the "Obsolete" heading.
        const QList<const THtmlNode*> headings = root->FindAll(QStringLiteral("h2"));
        for (const THtmlNode* heading : headings) {
            // Only h2 headings whose text contains "Obsolete", in any case, lead to obsolete
            // lists.
            if (!heading->PlainText().contains(QLatin1String("Obsolete"), Qt::CaseInsensitive))
                continue;
            if (const THtmlNode* list = heading->FindNext(QStringLiteral("ul")))
                for (const THtmlNode* li : list->FindAll(QStringLiteral("li")))
                    add(li->PlainText(), {}, true);
        }
    }
    // Directives with a page of their own but missing from the list ("[Setup]: A, B, C").
    for (const QString& path : std::as_const(FPaths)) {
        if (!path.startsWith(QLatin1String("/topic_setup_")))
            continue;
        const THtmlNode* root = Page(path);
        const THtmlNode* heading = root ? root->FindFirst(QStringLiteral("h1")) : nullptr;
        if (!heading)
            continue;
        const QString title = heading->PlainText();
        if (!title.startsWith(QLatin1String("[Setup]:")))
            continue;
        for (const QString& name : title.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
            add(name.trimmed(), path, false);
    }
}

void TReader::ReadLangOptions()
{
    const THtmlNode* root = Page(FSectionPages.value(QStringLiteral("LangOptions")));
    if (!root)
        return;
    for (const THtmlNode* bold : root->FindAll(QStringLiteral("b"))) {
        const QString name = AnchorName(*bold);
        // Only bold elements carrying a named anchor count, and the section's own "LangOptions"
        // anchor is skipped. The entries get a name and a description, but no kind or values.
        if (name.isEmpty() || name.compare(QLatin1String("LangOptions"), Qt::CaseInsensitive) == 0)
            continue;
        TDirectiveInfo directive;
        directive.name = name;
        directive.section = QStringLiteral("LangOptions");
        if (bold->parent)
            directive.description = FirstSentence(bold->parent->PlainText());
        FCatalogue.directives.append(directive);
    }
}

void TReader::ReadConstants()
{
    QSet<QString> seen;
    // Duplicates are compared without case and the first one wins. Definition-list forms therefore
    // beat table rows, and both beat scripted constants.
    const auto add = [&](TConstantInfo constant) {
        if (constant.name.isEmpty() || seen.contains(constant.name.toLower()))
            return;
        seen.insert(constant.name.toLower());
        FCatalogue.constants.append(constant);
    };
    if (const THtmlNode* root = Page(QStringLiteral("/topic_consts.htm"))) {
        for (const THtmlNode* dt : root->FindAll(QStringLiteral("dt"))) {
            const THtmlNode* dd = dt->FindNext(QStringLiteral("dd"));
            const QString description = dd ? FirstSentence(DefinitionText(*dd)) : QString();
            // Each term holds one or more "{name}" or "{name:Argument}" forms.
            static const QRegularExpression form(QStringLiteral("\\{([^{}:|]+)([:|]?)"));
            QRegularExpressionMatchIterator forms = form.globalMatch(dt->PlainText());
            while (forms.hasNext()) {
                const QRegularExpressionMatch match = forms.next();
                TConstantInfo constant;
                constant.name = match.captured(1).trimmed();
                constant.takesArgument = !match.captured(2).isEmpty();
                // "{%NAME|DefaultValue}": the name is the argument.
                if (constant.name.startsWith(QLatin1Char('%'))) {
                    constant.name = QStringLiteral("%");
                    constant.takesArgument = true;
                }
                // Every form in one term shares the description of that term's definition.
                constant.description = description;
                add(constant);
            }
        }
        // The tables of "auto" and renamed constants: a named anchor in a row's first cell.
        for (const THtmlNode* row : root->FindAll(QStringLiteral("tr"))) {
            const QList<const THtmlNode*> cells = row->FindAll(QStringLiteral("td"));
            if (cells.size() < 2)
                continue;
            // The named anchor only marks the row. The constant's name is the first cell's text,
            // and only two-cell rows record the second cell as the new name.
            const QString name = AnchorName(*cells[0]);
            if (name.isEmpty())
                continue;
            TConstantInfo constant;
            constant.name = cells[0]->PlainText();
            if (cells.size() == 2)
                constant.renamedTo = cells[1]->PlainText();
            add(constant);
        }
    }
    // Scripted constants ("{code:FunctionName|Param}") have a page of their own.
    if (const THtmlNode* root = Page(QStringLiteral("/topic_scriptconstants.htm"))) {
        // Every "{word:" on the page counts, so "{code:FunctionName|Param}" gives "code". All of
        // them share the page's first paragraph as their description.
        static const QRegularExpression form(QStringLiteral("\\{(\\w+):"));
        QRegularExpressionMatchIterator forms = form.globalMatch(root->PlainText());
        while (forms.hasNext()) {
            TConstantInfo constant;
            constant.name = forms.next().captured(1);
            constant.takesArgument = true;
            if (const THtmlNode* p = root->FindFirst(QStringLiteral("p")))
                constant.description = FirstSentence(p->PlainText());
            add(constant);
        }
    }
}

// Constants that only one section's parameters take ("{olddata}" and "{break}" of [Registry]) are
// named on the section's page.
void TReader::ReadSectionConstants()
{
    // Only <tt> elements whose whole text is one "{word}" are used, and the description comes from
    // the enclosing element. Pages are visited in QHash order, so the order of additions between
    // pages is not fixed.
    static const QRegularExpression form(QStringLiteral("^\\{(\\w+)\\}$"));
    for (const QString& page : std::as_const(FSectionPages)) {
        const THtmlNode* root = Page(page);
        if (!root)
            continue;
        for (const THtmlNode* tt : root->FindAll(QStringLiteral("tt"))) {
            const QRegularExpressionMatch match = form.match(tt->PlainText());
            // The search covers constants appended earlier in this loop too, so a name found on
            // two section pages is kept once.
            if (!match.hasMatch() || FCatalogue.constants.end()
                != std::find_if(FCatalogue.constants.begin(), FCatalogue.constants.end(), [&](const TConstantInfo& c) {
                       return c.name.compare(match.captured(1), Qt::CaseInsensitive) == 0;
                   }))
                continue;
            TConstantInfo constant;
            constant.name = match.captured(1);
            if (tt->parent)
                constant.description = FirstSentence(tt->parent->PlainText());
            FCatalogue.constants.append(constant);
        }
    }
}

void TReader::ReadFunctions()
{
    const THtmlNode* root = Page(QStringLiteral("/topic_scriptfunctions.htm"));
    if (!root)
        return;
    QSet<QString> seen;
    // Every <tt> whose text is a declaration becomes a function; the first one of each name,
    // compared without case, is kept.
    for (const THtmlNode* tt : root->FindAll(QStringLiteral("tt"))) {
        TRoutineInfo routine = RoutineOf(tt->PlainText());
        if (routine.name.isEmpty() || seen.contains(routine.name.toLower()))
            continue;
        // The group is the bold line that opens the paragraph.
        if (tt->parent)
            if (const THtmlNode* bold = tt->parent->FindFirst(QStringLiteral("b")))
                routine.group = bold->PlainText();
        // The description comes from the linked page's Description paragraph. A function without a
        // link has none.
        if (const THtmlNode* a = tt->FindFirst(QStringLiteral("a")))
            if (const THtmlNode* page = Page(PageOf(a->Attribute(QStringLiteral("href")))))
                routine.description = FirstSentence(ParagraphAfter(*page, QStringLiteral("Description")));
        seen.insert(routine.name.toLower());
        FCatalogue.functions.append(routine);
    }
}

void TReader::ReadEvents()
{
    const THtmlNode* root = Page(QStringLiteral("/topic_scriptevents.htm"));
    if (!root)
        return;
    // The group carries over from one event to the next, and changes only when a heading's first
    // following term is this event's prototype. Events are not de-duplicated.
    QString group;
    for (const THtmlNode* dt : root->FindAll(QStringLiteral("dt"))) {
        TRoutineInfo routine = RoutineOf(dt->PlainText());
        if (routine.name.isEmpty())
            continue;
        const QString& prototype = routine.prototype;
        if (const THtmlNode* dd = dt->FindNext(QStringLiteral("dd")))
            routine.description = FirstSentence(DefinitionText(*dd));
        // A heading names the events from the first one after it on.
        for (const THtmlNode* heading : root->FindAll(QStringLiteral("h2"))) {
            const THtmlNode* first = heading->FindNext(QStringLiteral("dt"));
            if (first && first->PlainText() == prototype)
                group = heading->PlainText();
        }
        routine.group = group;
        FCatalogue.events.append(routine);
    }
}

void TReader::ReadClasses()
{
    const THtmlNode* root = Page(QStringLiteral("/topic_scriptclasses.htm"));
    if (!root)
        return;
    static const QRegularExpression opening(QStringLiteral("^(\\w+)\\s*=\\s*class(?:\\s*\\((\\w+)\\))?"));
    for (const THtmlNode* tt : root->FindAll(QStringLiteral("tt"))) {
        TClassInfo* current = nullptr;
        // A current class is never carried from one <tt> to the next. "TFoo = class(TBar)" opens
        // TFoo with parent TBar, and a class without parentheses gets an empty parent. Lines up to
        // "end;" are stored as members, after whitespace is simplified, and lines outside any
        // class are ignored.
        const QStringList lines = tt->Text().split(QLatin1Char('\n'));
        for (const QString& raw : lines) {
            const QString line = raw.simplified();
            if (line.isEmpty())
                continue;
            const QRegularExpressionMatch match = opening.match(line);
            if (match.hasMatch()) {
                FCatalogue.classes.append({match.captured(1), match.captured(2), {}});
                // The pointer into the list stays valid, because the next append only happens when
                // a new class opens and replaces it.
                current = &FCatalogue.classes.last();
            } else if (line == QLatin1String("end;")) {
                current = nullptr;
            } else if (current) {
                current->members.append(line);
            }
        }
    }
}

void TReader::ReadPreprocessor()
{
    if (const THtmlNode* root = Page(QStringLiteral("/topic_directives.htm"))) {
        // Each list item may hold several comma-separated names. Only those starting with "#" are
        // kept, stored without the "#", and duplicates are compared with case.
        for (const THtmlNode* li : root->FindAll(QStringLiteral("li")))
            for (const QString& name : li->PlainText().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString directive = name.trimmed();
                if (directive.startsWith(QLatin1Char('#')) && !FCatalogue.preprocessorDirectives.contains(directive.mid(1)))
                    FCatalogue.preprocessorDirectives.append(directive.mid(1));
            }
    }
    if (const THtmlNode* root = Page(QStringLiteral("/topic_funcs.htm"))) {
        // Each linked list item is a function named by its link text, and functions are not
        // de-duplicated. Without a readable linked page, the prototype and description stay empty.
        for (const THtmlNode* li : root->FindAll(QStringLiteral("li"))) {
            const THtmlNode* a = li->FindFirst(QStringLiteral("a"));
            if (!a)
                continue;
            TRoutineInfo routine;
            routine.name = a->PlainText();
            if (const THtmlNode* page = Page(PageOf(a->Attribute(QStringLiteral("href"))))) {
                routine.prototype = TextAfterLabel(*page, QStringLiteral("Prototype"), QStringLiteral("tt"));
                routine.description = FirstSentence(ParagraphAfter(*page, QStringLiteral("Description")));
            }
            FCatalogue.preprocessorFunctions.append(routine);
        }
    }
    if (const THtmlNode* root = Page(QStringLiteral("/topic_predefinedvars.htm"))) {
        for (const THtmlNode* row : root->FindAll(QStringLiteral("tr"))) {
            const QList<const THtmlNode*> cells = row->FindAll(QStringLiteral("td"));
            if (cells.size() < 2)
                continue;
            const QString name = cells[0]->PlainText();
            // Only rows whose first cell is a single word are taken as predefined variables.
            if (name.isEmpty() || name.contains(QLatin1Char(' ')))
                continue;
            FCatalogue.preprocessorVariables.append({name, FirstSentence(cells[1]->PlainText())});
        }
    }
}

} // namespace

// Collects the key names of the [Messages] and [CustomMessages] sections, in file order, from at
// most 16 MiB of the file. A missing or unreadable file leaves both lists untouched.
void ReadMessageNames(const QString& messagesFile, QStringList& messages, QStringList& customMessages)
{
    QFile file(messagesFile);
    if (messagesFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // Language files are UTF-8 (with a byte order mark) or plain ASCII; names are ASCII either way.
    const QStringList lines = QString::fromUtf8(file.read(16 * 1024 * 1024)).split(QLatin1Char('\n'));
    QStringList* target = nullptr;
    QSet<QString> seen;
    for (QString line : lines) {
        line = line.trimmed();
        // A byte order mark at the start of a line is removed before the comment and section
        // checks.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const QString section = line.mid(1).section(QLatin1Char(']'), 0, 0).trimmed().toLower();
            // Any other section sets the target to null, so its keys are skipped until one of the
            // two sections starts again.
            target = section == QLatin1String("messages")         ? &messages
                     : section == QLatin1String("custommessages") ? &customMessages
                                                                   : nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines before any known section are skipped, and so are lines with no "=" or with "=" as
        // the first character.
        if (!target || equals <= 0)
            continue;
        QString name = line.left(equals).trimmed();
        // A prefixed key keeps everything after its first dot, so "xx.Name" gives "Name".
        if (name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), 1);
        // Keys carry the section in a prefix, so the same name can appear once in each list;
        // within a list, case is ignored.
        const QString key = (target == &messages ? QStringLiteral("m/") : QStringLiteral("c/")) + name.toLower();
        if (!name.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            target->append(name);
        }
    }
}

TLanguageCatalogue ReadHelpFile(const QString& helpFile, const QString& messagesFile)
{
    // Each of the three fallbacks returns the built-in catalogue with a reason naming the help
    // file path.
    if (!QFileInfo(helpFile).isFile())
        return BuiltinCatalogue(QStringLiteral("The help file %1 is missing, so only the section names and the "
                                               "settings dialog's [Setup] directives are known.")
                                    .arg(helpFile));
    const THelpFile help(helpFile);
    if (!help.IsOpen())
        return BuiltinCatalogue(QStringLiteral("The help file %1 could not be read (it is damaged or not a compiled "
                                               "help file), so only the section names and the settings dialog's "
                                               "[Setup] directives are known.")
                                    .arg(helpFile));
    // The reader holds a reference to help, which lives until this function returns.
    TLanguageCatalogue catalogue = TReader(help).Read();
    // A reading without sections or without directives is thrown away whole, even if other parts
    // were found.
    if (catalogue.sections.isEmpty() || catalogue.directives.isEmpty())
        return BuiltinCatalogue(QStringLiteral("The help file %1 does not describe the script's sections and "
                                               "directives as expected (it is damaged or of an unknown layout), so "
                                               "only the section names and the settings dialog's [Setup] directives "
                                               "are known.")
                                    .arg(helpFile));
    catalogue.source = TLanguageCatalogue::TSource::HelpFile;
    catalogue.helpFile = helpFile;
    // Message names are read only on this path, so the built-in fallbacks carry none.
    ReadMessageNames(messagesFile, catalogue.messages, catalogue.customMessages);
    // Index runs after the message names are added.
    catalogue.Index();
    return catalogue;
}
