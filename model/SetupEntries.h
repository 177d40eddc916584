#pragma once

#include "model/SectionList.h"

// [Types], [Components], [Tasks] and [Languages]
class TInnoScriptType : public TInnoCommonSectionItem {
public:
    static QString Header() { return QStringLiteral("[Types]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Description() const { return GetIndexedParameter(17); }
    void SetDescription(const QString& v) { SetIndexedParameter(17, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptComponent : public TInnoCommonSectionItem {
public:
    static QString Header() { return QStringLiteral("[Components]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Description() const { return GetIndexedParameter(17); }
    void SetDescription(const QString& v) { SetIndexedParameter(17, v); }
    QString ExtraDiskSpace() const { return GetIndexedParameter(18); }
    void SetExtraDiskSpace(const QString& v) { SetIndexedParameter(18, v); }
    QString Types() const { return GetIndexedParameter(19); }
    void SetTypes(const QString& v) { SetIndexedParameter(19, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptTask : public TInnoCommonSectionComponentItem {
public:
    static QString Header() { return QStringLiteral("[Tasks]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Description() const { return GetIndexedParameter(17); }
    void SetDescription(const QString& v) { SetIndexedParameter(17, v); }
    QString GroupDescription() const { return GetIndexedParameter(20); }
    void SetGroupDescription(const QString& v) { SetIndexedParameter(20, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptLanguage : public TInnoSectionListItem {
public:
    static QString Header() { return QStringLiteral("[Languages]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString MessagesFile() const { return GetIndexedParameter(13); }
    void SetMessagesFile(const QString& v) { SetIndexedParameter(13, v); }
    QString LicenseFile() const { return GetIndexedParameter(14); }
    void SetLicenseFile(const QString& v) { SetIndexedParameter(14, v); }
    QString InfoBeforeFile() const { return GetIndexedParameter(44); }
    void SetInfoBeforeFile(const QString& v) { SetIndexedParameter(44, v); }
    QString InfoAfterFile() const { return GetIndexedParameter(45); }
    void SetInfoAfterFile(const QString& v) { SetIndexedParameter(45, v); }
};

class TInnoScriptTypes : public TInnoTypedSectionList<TInnoCommonSectionList, TInnoScriptType> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptComponents : public TInnoTypedSectionList<TInnoCommonSectionList, TInnoScriptComponent> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptTasks : public TInnoTypedSectionList<TInnoCommonSectionComponentList, TInnoScriptTask> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptLanguages : public TInnoTypedSectionList<TInnoSectionList, TInnoScriptLanguage> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
    // Reloads, then lists the Name of every entry.
    void PopulateNames(QStringList& strings);
};
