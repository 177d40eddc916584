#include "model/MessageEntries.h"

#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"

bool TInnoScriptMessage::IsEntryLine(const QString& line)
{
    return !IsCommentLine(line) && line.contains(QLatin1Char('='));
}

QString TInnoScriptMessage::AsText() const
{
    const QString body = FMessageID + QLatin1Char('=') + FMessageText;
    return FLanguage.isEmpty() ? body : FLanguage + QLatin1Char('.') + body;
}

void TInnoScriptMessage::SetAsText(const QString& text)
{
    FLanguage.clear();
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    FMessageID = eq < 0 ? text : text.left(eq);
    FMessageText = eq < 0 ? QString() : text.mid(eq + 1);
    const qsizetype dot = FMessageID.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        FLanguage = FMessageID.left(dot);
        FMessageID = FMessageID.mid(dot + 1);
    }
}

QString ReadLanguageMessage(const QString& messageName, const QString& languageFile)
{
    try {
        const TIniDocument ini = TIniDocument::FromFile(languageFile);
        QString value = ini.Value(QStringLiteral("Messages"), messageName);
        return value.replace(QLatin1String("%n"), QLatin1String("\r\n"));
    } catch (const ECorvaneError&) {
        return {};
    }
}
