#include "editors/MsgBoxCode.h"

namespace {

const QChar CR(u'\r');

QList<TMsgBoxResult> SelectedResults(const TMsgBoxRequest& request)
{
    const QList<TMsgBoxResult> enabled = EnabledMsgBoxResults(request.buttons, request.embed);
    QList<TMsgBoxResult> selected;
    for (TMsgBoxResult result : enabled)
        if (request.results.contains(result))
            selected.append(result);
    return selected;
}

QString Joined(const QList<TMsgBoxResult>& results)
{
    QStringList words;
    for (TMsgBoxResult result : results)
        words.append(MsgBoxResultWord(result));
    return words.join(QLatin1String(", "));
}

} // namespace

QString MsgBoxTypeWord(TMsgBoxType type)
{
    switch (type) {
    case TMsgBoxType::Error: return QStringLiteral("mbError");
    case TMsgBoxType::CriticalError: return QStringLiteral("mbCriticalError");
    case TMsgBoxType::Information: return QStringLiteral("mbInformation");
    case TMsgBoxType::Confirmation: return QStringLiteral("mbConfirmation");
    }
    return {};
}

QString MsgBoxButtonsWord(TMsgBoxButtons buttons)
{
    switch (buttons) {
    case TMsgBoxButtons::Ok: return QStringLiteral("MB_OK");
    case TMsgBoxButtons::OkCancel: return QStringLiteral("MB_OKCANCEL");
    case TMsgBoxButtons::AbortRetryIgnore: return QStringLiteral("MB_ABORTRETRYIGNORE");
    case TMsgBoxButtons::YesNoCancel: return QStringLiteral("MB_YESNOCANCEL");
    case TMsgBoxButtons::YesNo: return QStringLiteral("MB_YESNO");
    case TMsgBoxButtons::RetryCancel: return QStringLiteral("MB_RETRYCANCEL");
    }
    return {};
}

QString MsgBoxResultWord(TMsgBoxResult result)
{
    switch (result) {
    case TMsgBoxResult::Ok: return QStringLiteral("IDOK");
    case TMsgBoxResult::Cancel: return QStringLiteral("IDCANCEL");
    case TMsgBoxResult::Abort: return QStringLiteral("IDABORT");
    case TMsgBoxResult::Ignore: return QStringLiteral("IDIGNORE");
    case TMsgBoxResult::Retry: return QStringLiteral("IDRETRY");
    case TMsgBoxResult::Yes: return QStringLiteral("IDYES");
    case TMsgBoxResult::No: return QStringLiteral("IDNO");
    }
    return {};
}

QList<TMsgBoxResult> EnabledMsgBoxResults(TMsgBoxButtons buttons, TMsgBoxEmbed embed)
{
    using R = TMsgBoxResult;
    if (embed == TMsgBoxEmbed::MessageOnly)
        return {};
    switch (buttons) {
    case TMsgBoxButtons::Ok: return {R::Ok};
    case TMsgBoxButtons::OkCancel: return {R::Ok, R::Cancel};
    case TMsgBoxButtons::AbortRetryIgnore: return {R::Abort, R::Ignore, R::Retry};
    case TMsgBoxButtons::YesNoCancel: return {R::Cancel, R::Yes, R::No};
    case TMsgBoxButtons::YesNo: return {R::Yes, R::No};
    case TMsgBoxButtons::RetryCancel: return {R::Cancel, R::Retry};
    }
    return {};
}

QString MsgBoxMessageExpression(const QStringList& lines, bool quote)
{
    QStringList parts;
    for (QString line : lines) {
        if (quote)
            line = QLatin1Char('\'') + line.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        parts.append(line + QLatin1String("+#13#10"));
    }
    return parts.join(QLatin1Char('+'));
}

TMsgBoxCode GenerateMsgBoxCode(const TMsgBoxRequest& request)
{
    const QString call = QStringLiteral("MsgBox(") + MsgBoxMessageExpression(request.messageLines, request.quoteMessage)
                         + QLatin1String(", ") + MsgBoxTypeWord(request.type) + QLatin1String(", ")
                         + MsgBoxButtonsWord(request.buttons) + QLatin1Char(')');
    const QList<TMsgBoxResult> results = SelectedResults(request);
    TMsgBoxCode code;
    switch (request.embed) {
    case TMsgBoxEmbed::MessageOnly:
        code.text = call + QLatin1Char(';');
        break;
    case TMsgBoxEmbed::IfStatement:
    case TMsgBoxEmbed::NegativeIfStatement: {
        QString condition = call + QLatin1Char(' ');
        if (results.size() > 1)
            condition += QLatin1String("in [") + Joined(results) + QLatin1Char(']');
        else
            condition += QLatin1String("= ") + (results.isEmpty() ? QString() : MsgBoxResultWord(results.first()));
        // "not" binds closer than "=" and "in": without the brackets it would negate the number.
        if (request.embed == TMsgBoxEmbed::NegativeIfStatement)
            code.text = QLatin1String("if not (") + condition + QLatin1String(") then");
        else
            code.text = QLatin1String("if ") + condition + QLatin1String(" then");
        if (results.size() <= 1)
            code.text += QLatin1Char(' ') + CR + QLatin1String("begin") + CR + QLatin1String("  ") + CR + QLatin1String("end; ");
        code.caretOffset = QPoint(2, 2);
        break;
    }
    case TMsgBoxEmbed::CaseStatement:
        code.text = QStringLiteral("case ") + call + QLatin1String(" of ") + CR;
        for (TMsgBoxResult result : results)
            code.text += QLatin1String("  ") + MsgBoxResultWord(result) + QLatin1String(": ;") + CR;
        code.text += QLatin1String("end;");
        // After "  IDYES: " of the first result, where its statement goes.
        code.caretOffset = QPoint(results.isEmpty() ? 0 : int(2 + MsgBoxResultWord(results.first()).size() + 2), 1);
        break;
    }
    if (!code.text.endsWith(CR))
        code.text += CR;
    return code;
}
