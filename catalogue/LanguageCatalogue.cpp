#include "catalogue/LanguageCatalogue.h"

#include <QDataStream>

namespace {

QString Key(const QString& section, const QString& name)
{
    // One string, lowered where it stands (plain ASCII by hand, the rest by Unicode's rules): the
    // checks ask for the keys of every line.
    QString key = section + QLatin1Char('/') + name;
    QChar* c = key.data();
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (c[i].unicode() >= 0x80)
            return std::move(key).toLower();
        if (c[i].unicode() >= 'A' && c[i].unicode() <= 'Z')
            c[i] = QChar(c[i].unicode() + ('a' - 'A'));
    }
    return key;
}

template <typename T>
QHash<QString, int> IndexByName(const QList<T>& list)
{
    QHash<QString, int> index;
    for (int i = 0; i < list.size(); ++i)
        index.insert(list[i].name.toLower(), i);
    return index;
}

// A look-up key: lowered in a buffer of its own when it is short plain ASCII, as nearly every name
// a script writes is, so that the checks of every line allocate nothing to look a name up.
class TLookupKey {
public:
    // The name alone.
    explicit TLookupKey(QStringView name) { Make(false, {}, name); }
    // "section/name".
    TLookupKey(QStringView section, QStringView name) { Make(true, section, name); }
    TLookupKey(const TLookupKey&) = delete;
    TLookupKey& operator=(const TLookupKey&) = delete;

    const QString& Get() const { return FKey; }

private:
    void Make(bool inSection, QStringView section, QStringView name)
    {
        const qsizetype size = inSection ? section.size() + 1 + name.size() : name.size();
        if (size > kSize) {
            FKey = Slow(inSection, section, name);
            return;
        }
        char16_t* out = FBuffer;
        const auto lower = [&out](QStringView part) {
            for (const QChar c : part) {
                const char16_t u = c.unicode();
                if (u >= 0x80)
                    return false;
                *out++ = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
            }
            return true;
        };
        bool ascii = true;
        if (inSection) {
            ascii = lower(section);
            *out++ = u'/';
        }
        if (ascii && lower(name))
            FKey = QString::fromRawData(reinterpret_cast<const QChar*>(FBuffer), size);
        else
            FKey = Slow(inSection, section, name);
    }

    static QString Slow(bool inSection, QStringView section, QStringView name)
    {
        return inSection ? Key(section.toString(), name.toString()) : name.toString().toLower();
    }

    static constexpr qsizetype kSize = 96;
    char16_t FBuffer[kSize];
    QString FKey;
};

template <typename T>
const T* Find(const QList<T>& list, const QHash<QString, int>& index, QStringView name)
{
    const auto it = index.constFind(TLookupKey(name).Get());
    return it == index.constEnd() ? nullptr : &list[it.value()];
}

QSet<QString> LowerSet(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& name : names)
        set.insert(name.toLower());
    return set;
}

} // namespace

QDataStream& operator<<(QDataStream& out, const TDirectiveInfo& d)
{
    return out << d.name << d.section << quint8(d.kind) << d.values << d.valuesText << d.defaultValue << d.obsolete
               << d.obsoleteNote << d.description << d.takesConstants;
}

QDataStream& operator>>(QDataStream& in, TDirectiveInfo& d)
{
    quint8 kind = 0;
    in >> d.name >> d.section >> kind >> d.values >> d.valuesText >> d.defaultValue >> d.obsolete >> d.obsoleteNote
        >> d.description >> d.takesConstants;
    d.kind = kind <= quint8(TValueKind::Choice) ? TValueKind(kind) : TValueKind::Text;
    return in;
}

QDataStream& operator<<(QDataStream& out, const TParameterInfo& p)
{
    return out << p.name << p.required << p.values << p.description;
}

QDataStream& operator>>(QDataStream& in, TParameterInfo& p)
{
    return in >> p.name >> p.required >> p.values >> p.description;
}

QDataStream& operator<<(QDataStream& out, const TSectionInfo& s)
{
    return out << s.name << s.hasParameters << s.parameters << s.description;
}

QDataStream& operator>>(QDataStream& in, TSectionInfo& s)
{
    return in >> s.name >> s.hasParameters >> s.parameters >> s.description;
}

QDataStream& operator<<(QDataStream& out, const TConstantInfo& c)
{
    return out << c.name << c.takesArgument << c.renamedTo << c.description;
}

QDataStream& operator>>(QDataStream& in, TConstantInfo& c)
{
    return in >> c.name >> c.takesArgument >> c.renamedTo >> c.description;
}

QDataStream& operator<<(QDataStream& out, const TRoutineInfo& r)
{
    return out << r.name << r.prototype << r.group << r.description;
}

QDataStream& operator>>(QDataStream& in, TRoutineInfo& r)
{
    return in >> r.name >> r.prototype >> r.group >> r.description;
}

QDataStream& operator<<(QDataStream& out, const TClassInfo& c)
{
    return out << c.name << c.parent << c.members;
}

QDataStream& operator>>(QDataStream& in, TClassInfo& c)
{
    return in >> c.name >> c.parent >> c.members;
}

QDataStream& operator<<(QDataStream& out, const TVariableInfo& v)
{
    return out << v.name << v.description;
}

QDataStream& operator>>(QDataStream& in, TVariableInfo& v)
{
    return in >> v.name >> v.description;
}

QDataStream& operator<<(QDataStream& out, const TLanguageCatalogue& c)
{
    return out << quint8(c.source) << c.helpFile << c.missingReason << c.sections << c.directives << c.constants
               << c.functions << c.events << c.classes << c.preprocessorDirectives << c.preprocessorFunctions
               << c.preprocessorVariables << c.messages << c.customMessages;
}

QDataStream& operator>>(QDataStream& in, TLanguageCatalogue& c)
{
    quint8 source = 0;
    in >> source >> c.helpFile >> c.missingReason >> c.sections >> c.directives >> c.constants >> c.functions
        >> c.events >> c.classes >> c.preprocessorDirectives >> c.preprocessorFunctions >> c.preprocessorVariables
        >> c.messages >> c.customMessages;
    c.source = source == quint8(TLanguageCatalogue::TSource::HelpFile) ? TLanguageCatalogue::TSource::HelpFile
                                                                        : TLanguageCatalogue::TSource::BuiltIn;
    c.Index();
    return in;
}

bool operator==(const TLanguageCatalogue& a, const TLanguageCatalogue& b)
{
    return a.source == b.source && a.helpFile == b.helpFile && a.missingReason == b.missingReason
        && a.sections == b.sections && a.directives == b.directives && a.constants == b.constants
        && a.functions == b.functions && a.events == b.events && a.classes == b.classes
        && a.preprocessorDirectives == b.preprocessorDirectives && a.preprocessorFunctions == b.preprocessorFunctions
        && a.preprocessorVariables == b.preprocessorVariables && a.messages == b.messages
        && a.customMessages == b.customMessages;
}

void TLanguageCatalogue::Index()
{
    FSections = IndexByName(sections);
    FDirectives.clear();
    for (int i = 0; i < directives.size(); ++i)
        FDirectives.insert(Key(directives[i].section, directives[i].name), i);
    FConstants = IndexByName(constants);
    FFunctions = IndexByName(functions);
    FEvents = IndexByName(events);
    FClasses = IndexByName(classes);
    FParameters.clear();
    FFlags.clear();
    for (int s = 0; s < sections.size(); ++s) {
        for (int p = 0; p < sections[s].parameters.size(); ++p) {
            const TParameterInfo& parameter = sections[s].parameters[p];
            FParameters.insert(Key(sections[s].name, parameter.name), {s, p});
            if (parameter.name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
                for (const QString& flag : parameter.values)
                    FFlags.insert(Key(sections[s].name, flag));
        }
    }
    FDirectivesOfPreprocessor = LowerSet(preprocessorDirectives);
    FMessages = LowerSet(messages);
    FCustomMessages = LowerSet(customMessages);
}

const TSectionInfo* TLanguageCatalogue::Section(QStringView name) const
{
    return Find(sections, FSections, name);
}

const TDirectiveInfo* TLanguageCatalogue::Directive(QStringView section, QStringView name) const
{
    const auto it = FDirectives.constFind(TLookupKey(section, name).Get());
    return it == FDirectives.constEnd() ? nullptr : &directives[it.value()];
}

const TParameterInfo* TLanguageCatalogue::Parameter(QStringView section, QStringView name) const
{
    const auto it = FParameters.constFind(TLookupKey(section, name).Get());
    return it == FParameters.constEnd() ? nullptr : &sections[it->first].parameters[it->second];
}

bool TLanguageCatalogue::HasFlag(QStringView section, QStringView flag) const
{
    return FFlags.contains(TLookupKey(section, flag).Get());
}

const TConstantInfo* TLanguageCatalogue::Constant(QStringView name) const
{
    return Find(constants, FConstants, name);
}

const TRoutineInfo* TLanguageCatalogue::Function(QStringView name) const
{
    return Find(functions, FFunctions, name);
}

const TRoutineInfo* TLanguageCatalogue::Event(QStringView name) const
{
    return Find(events, FEvents, name);
}

const TClassInfo* TLanguageCatalogue::Class(QStringView name) const
{
    return Find(classes, FClasses, name);
}

bool TLanguageCatalogue::HasPreprocessorDirective(const QString& name) const
{
    return FDirectivesOfPreprocessor.contains(name.toLower());
}

bool TLanguageCatalogue::HasMessage(QStringView name) const
{
    return FMessages.contains(TLookupKey(name).Get());
}

bool TLanguageCatalogue::HasCustomMessage(QStringView name) const
{
    return FCustomMessages.contains(TLookupKey(name).Get());
}
