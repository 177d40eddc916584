/*
 * Models the pre- and post-compile action entries as common section items whose Name, Parameters
 * and Flags live in indexed parameters. The two concrete classes differ only in the header they
 * return as SectionName, and each gets a typed list built on the shared base compile-action list.
 */
#pragma once

#include "model/SectionList.h"

// Programs run before and after compiling, kept in the script's own sections
// "[Corvane_PreCompile]" and "[Corvane_PostCompile]". Flags: RunMinimized, AbortOnError, CmdPrompt.
class TInnoScriptBaseCompileAction : public TInnoCommonSectionItem {
public:
    // A line counts as an action entry when it holds a "name:" key; both sections use this one
    // check.
    static bool IsEntryLine(const QString& line);
    // Each getter and its setter use the same index, so a value set is the value read back.
    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Parameters() const { return GetIndexedParameter(21); }
    void SetParameters(const QString& v) { SetIndexedParameter(21, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptPreCompileAction : public TInnoScriptBaseCompileAction {
public:
    static QString Header() { return QStringLiteral("[Corvane_PreCompile]"); }
    // SectionName forwards to the static Header, so each class defines its section text once.
    QString SectionName() const override { return Header(); }
};

class TInnoScriptPostCompileAction : public TInnoScriptBaseCompileAction {
public:
    static QString Header() { return QStringLiteral("[Corvane_PostCompile]"); }
    QString SectionName() const override { return Header(); }
};

class TInnoScriptBaseCompileActions : public TInnoCommonSectionList {
public:
    using TInnoCommonSectionList::TInnoCommonSectionList;
};

class TInnoScriptPreCompileActions : public TInnoTypedSectionList<TInnoScriptBaseCompileActions, TInnoScriptPreCompileAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptPostCompileActions : public TInnoTypedSectionList<TInnoScriptBaseCompileActions, TInnoScriptPostCompileAction> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
