#pragma once

#include "model/SectionList.h"

// [InstallDelete] and [UninstallDelete]
class TInnoScriptBaseDeleteAction : public TInnoCommonSectionTaskItem {
public:
    static bool IsEntryLine(const QString& line);
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString DeleteType() const { return GetIndexedParameter(38); }
    void SetDeleteType(const QString& v) { SetIndexedParameter(38, v); }
};

class TInnoScriptInstallDeleteAction : public TInnoScriptBaseDeleteAction {
public:
    static QString Header() { return QStringLiteral("[InstallDelete]"); }
    QString SectionName() const override { return Header(); }
};

class TInnoScriptUninstallDeleteAction : public TInnoScriptBaseDeleteAction {
public:
    static QString Header() { return QStringLiteral("[UninstallDelete]"); }
    QString SectionName() const override { return Header(); }
};

// [Run] and [UninstallRun]
class TInnoScriptBaseRunAction : public TInnoCommonSectionTaskItem {
public:
    static bool IsEntryLine(const QString& line);
    QString Filename() const { return GetIndexedParameter(27); }
    void SetFilename(const QString& v) { SetIndexedParameter(27, v); }
    QString Parameters() const { return GetIndexedParameter(21); }
    void SetParameters(const QString& v) { SetIndexedParameter(21, v); }
    QString WorkingDir() const { return GetIndexedParameter(22); }
    void SetWorkingDir(const QString& v) { SetIndexedParameter(22, v); }
    QString Description() const { return GetIndexedParameter(17); }
    void SetDescription(const QString& v) { SetIndexedParameter(17, v); }
    QString StatusMsg() const { return GetIndexedParameter(39); }
    void SetStatusMsg(const QString& v) { SetIndexedParameter(39, v); }
    QString Verb() const { return GetIndexedParameter(41); }
    void SetVerb(const QString& v) { SetIndexedParameter(41, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptInstallRunAction : public TInnoScriptBaseRunAction {
public:
    static QString Header() { return QStringLiteral("[Run]"); }
    QString SectionName() const override { return Header(); }
};

class TInnoScriptUninstallRunAction : public TInnoScriptBaseRunAction {
public:
    static QString Header() { return QStringLiteral("[UninstallRun]"); }
    QString SectionName() const override { return Header(); }
    QString RunOnceID() const { return GetIndexedParameter(40); }
    void SetRunOnceID(const QString& v) { SetIndexedParameter(40, v); }
};

class TInnoScriptBaseDeleteActions : public TInnoCommonSectionComponentTaskList {
public:
    using TInnoCommonSectionComponentTaskList::TInnoCommonSectionComponentTaskList;
};

class TInnoScriptBaseRunActions : public TInnoCommonSectionComponentTaskList {
public:
    using TInnoCommonSectionComponentTaskList::TInnoCommonSectionComponentTaskList;
};

class TInnoScriptInstallDeleteActions : public TInnoTypedSectionList<TInnoScriptBaseDeleteActions, TInnoScriptInstallDeleteAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
class TInnoScriptUninstallDeleteActions : public TInnoTypedSectionList<TInnoScriptBaseDeleteActions, TInnoScriptUninstallDeleteAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
class TInnoScriptInstallRunActions : public TInnoTypedSectionList<TInnoScriptBaseRunActions, TInnoScriptInstallRunAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
class TInnoScriptUninstallRunActions : public TInnoTypedSectionList<TInnoScriptBaseRunActions, TInnoScriptUninstallRunAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
