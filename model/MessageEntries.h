#pragma once

#include "model/SectionList.h"

// [Messages] and [CustomMessages] lines: [Language.]MessageID=MessageText, not the parameter
// grammar. Their fields change without notification; an edited message is written back with
// TInnoScript::UpdateItem.
class TInnoScriptMessage : public TInnoSectionListItem {
public:
    static bool IsEntryLine(const QString& line);
    QString AsText() const override;
    void SetAsText(const QString& text) override;
    virtual QString MessageType() const = 0;

    QString MessageID() const { return FMessageID; }
    void SetMessageID(const QString& v) { FMessageID = v; }
    QString MessageText() const { return FMessageText; }
    void SetMessageText(const QString& v) { FMessageText = v; }
    QString Language() const { return FLanguage; }
    void SetLanguage(const QString& v) { FLanguage = v; }

private:
    QString FMessageID;
    QString FMessageText;
    QString FLanguage;
};

class TInnoScriptStandardMessage : public TInnoScriptMessage {
public:
    static QString Header() { return QStringLiteral("[Messages]"); }
    QString SectionName() const override { return Header(); }
    QString MessageType() const override { return QStringLiteral("Standard"); }
};

class TInnoScriptCustomMessage : public TInnoScriptMessage {
public:
    static QString Header() { return QStringLiteral("[CustomMessages]"); }
    QString SectionName() const override { return Header(); }
    QString MessageType() const override { return QStringLiteral("Custom"); }
};

class TInnoScriptBaseMessages : public TInnoSectionList {
public:
    using TInnoSectionList::TInnoSectionList;
};

class TInnoScriptStandardMessages : public TInnoTypedSectionList<TInnoScriptBaseMessages, TInnoScriptStandardMessage> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptCustomMessages : public TInnoTypedSectionList<TInnoScriptBaseMessages, TInnoScriptCustomMessage> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

// The default text of a message in a language file (its [Messages] section), with every "%n"
// made a line break; empty when absent or when the file cannot be read.
QString ReadLanguageMessage(const QString& messageName, const QString& languageFile);
