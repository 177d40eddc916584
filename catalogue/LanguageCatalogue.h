#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class QDataStream;

// What a script's language offers, as the compiler's own help file describes it for one version
// of Inno Setup (HelpReader.h reads it; CatalogueCache.h keeps it per version).

// How a directive's value is written.
enum class TValueKind : quint8 {
    Text,   // free text (a name, a path, an expression)
    YesNo,  // yes or no (some also take a scripted boolean expression)
    Number, // a whole number, between the listed bounds when there are some
    Choice, // one of the listed values
};

struct TDirectiveInfo {
    QString name;
    QString section; // "Setup" or "LangOptions"
    TValueKind kind = TValueKind::Text;
    QStringList values;  // the valid values as the help lists them ("zip/1" .. "zip/9" expanded)
    QString valuesText;  // the valid values as one line of text
    QString defaultValue;
    bool obsolete = false;
    QString obsoleteNote; // the help's words ("Obsolete in 3.0.", "Feature removed in 6.4.")
    QString description;  // the first sentence
    bool takesConstants = false; // the help says its value may include constants
    friend bool operator==(const TDirectiveInfo&, const TDirectiveInfo&) = default;
};

struct TParameterInfo {
    QString name;
    bool required = false;
    QStringList values; // the words it takes (the flags of "Flags", the access types of "Permissions")
    QString description;
    friend bool operator==(const TParameterInfo&, const TParameterInfo&) = default;
};

struct TSectionInfo {
    QString name; // "Files", "Code", ...
    bool hasParameters = false; // entries are "Name: value; ..." lines
    QList<TParameterInfo> parameters; // its own and the shared ones that apply to it
    QString description;
    friend bool operator==(const TSectionInfo&, const TSectionInfo&) = default;
};

struct TConstantInfo {
    QString name;          // "app", "autopf", "cm", "%"
    bool takesArgument = false; // written "{name:...}" ("{%NAME|...}" for the environment)
    QString renamedTo;     // an old name the compiler still takes with a warning
    QString description;
    friend bool operator==(const TConstantInfo&, const TConstantInfo&) = default;
};

// A routine with its prototype: a [Code] support function, an event function, a member of a
// support class, a preprocessor function.
struct TRoutineInfo {
    QString name;
    QString prototype;
    QString group; // the help's heading ("String functions", "Setup event functions", a class name)
    QString description;
    friend bool operator==(const TRoutineInfo&, const TRoutineInfo&) = default;
};

struct TClassInfo {
    QString name;
    QString parent;
    QStringList members; // one declaration each ("function Add(S: String): Integer;")
    friend bool operator==(const TClassInfo&, const TClassInfo&) = default;
};

struct TVariableInfo {
    QString name;
    QString description;
    friend bool operator==(const TVariableInfo&, const TVariableInfo&) = default;
};

class TLanguageCatalogue {
public:
    // Where the facts came from: the help file read, or the built-in core only.
    enum class TSource : quint8 { HelpFile, BuiltIn };

    TSource source = TSource::BuiltIn;
    QString helpFile;     // the file read (empty for the built-in core)
    QString missingReason; // why the catalogue holds only the built-in core, for the user to read

    QList<TSectionInfo> sections;
    QList<TDirectiveInfo> directives;
    QList<TConstantInfo> constants;
    QList<TRoutineInfo> functions; // [Code] support functions
    QList<TRoutineInfo> events;    // [Code] event functions
    QList<TClassInfo> classes;
    QStringList preprocessorDirectives; // without "#": "define", "ifdef", ...
    QList<TRoutineInfo> preprocessorFunctions;
    QList<TVariableInfo> preprocessorVariables;
    QStringList messages;       // [Messages] names of the compiler's default messages file
    QStringList customMessages; // [CustomMessages] names it defines

    bool IsComplete() const { return source == TSource::HelpFile; }

    // Look-ups ignore letter case. Pointers stay valid until the catalogue changes.
    const TSectionInfo* Section(QStringView name) const;
    // A [Setup] or [LangOptions] directive.
    const TDirectiveInfo* Directive(QStringView section, QStringView name) const;
    const TParameterInfo* Parameter(QStringView section, QStringView name) const;
    // Whether the section's "Flags" parameter takes that flag.
    bool HasFlag(QStringView section, QStringView flag) const;
    const TConstantInfo* Constant(QStringView name) const;
    const TRoutineInfo* Function(QStringView name) const;
    const TRoutineInfo* Event(QStringView name) const;
    const TClassInfo* Class(QStringView name) const;
    bool HasPreprocessorDirective(const QString& name) const;
    bool HasMessage(QStringView name) const;
    bool HasCustomMessage(QStringView name) const;

    // Builds the look-up tables; call after filling or changing the lists.
    void Index();

    friend QDataStream& operator<<(QDataStream& out, const TLanguageCatalogue& catalogue);
    friend QDataStream& operator>>(QDataStream& in, TLanguageCatalogue& catalogue);
    friend bool operator==(const TLanguageCatalogue& a, const TLanguageCatalogue& b);

private:
    QHash<QString, int> FSections;
    QHash<QString, int> FDirectives; // "section/name"
    QHash<QString, int> FConstants;
    QHash<QString, int> FFunctions;
    QHash<QString, int> FEvents;
    QHash<QString, int> FClasses;
    QHash<QString, QPair<int, int>> FParameters; // "section/name" to section and parameter index
    QSet<QString> FFlags;            // "section/flag"
    QSet<QString> FDirectivesOfPreprocessor;
    QSet<QString> FMessages;
    QSet<QString> FCustomMessages;
};
