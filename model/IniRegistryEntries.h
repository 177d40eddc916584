#pragma once

#include "model/SectionList.h"

class TInnoScriptIniEntry : public TInnoCommonSectionTaskItem {
public:
    static QString Header() { return QStringLiteral("[Ini]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }

    QString Filename() const { return GetIndexedParameter(27); }
    void SetFilename(const QString& v) { SetIndexedParameter(27, v); }
    QString Section() const { return GetIndexedParameter(28); }
    void SetSection(const QString& v) { SetIndexedParameter(28, v); }
    QString Key() const { return GetIndexedParameter(29); }
    void SetKey(const QString& v) { SetIndexedParameter(29, v); }
    QString StringValue() const { return GetIndexedParameter(30); }
    void SetStringValue(const QString& v) { SetIndexedParameter(30, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptRegistryEntry : public TInnoCommonSectionTaskItem {
public:
    static QString Header() { return QStringLiteral("[Registry]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }

    QString Root() const { return GetIndexedParameter(32); }
    void SetRoot(const QString& v) { SetIndexedParameter(32, v); }
    QString SubKey() const { return GetIndexedParameter(33); }
    void SetSubKey(const QString& v) { SetIndexedParameter(33, v); }
    QString ValueType() const { return GetIndexedParameter(34); }
    void SetValueType(const QString& v) { SetIndexedParameter(34, v); }
    QString ValueName() const { return GetIndexedParameter(35); }
    void SetValueName(const QString& v) { SetIndexedParameter(35, v); }
    QString ValueData() const { return GetIndexedParameter(36); }
    void SetValueData(const QString& v) { SetIndexedParameter(36, v); }
    QString Permissions() const { return GetIndexedParameter(37); }
    void SetPermissions(const QString& v) { SetIndexedParameter(37, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptIniEntries : public TInnoTypedSectionList<TInnoCommonSectionComponentTaskList, TInnoScriptIniEntry> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
    // One new entry (in no list) per key of the INI file, in file order; the caller owns them.
    // Throws ECorvaneError when the file cannot be read. A key whose section, name or value holds a
    // line break is left out, with a sentence naming it in leftOut.
    static void Import(const QString& file, QList<TInnoScriptIniEntry*>& list, QStringList* leftOut = nullptr);
    // The distinct Filename values (first spelling kept), sorted without regard to case.
    void PopulateFilenames(QStringList& filenames) const;
};

class TInnoScriptRegistryEntries : public TInnoTypedSectionList<TInnoCommonSectionComponentTaskList, TInnoScriptRegistryEntry> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
