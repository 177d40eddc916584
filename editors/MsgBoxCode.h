#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// How the generated MsgBox call is embedded in the code.
enum class TMsgBoxEmbed { MessageOnly, IfStatement, NegativeIfStatement, CaseStatement };
// The icon of the message box, in the dialog's order.
enum class TMsgBoxType { Error, CriticalError, Information, Confirmation };
// The button set, in the dialog's order.
enum class TMsgBoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// The results the code can test, in the order the code lists them.
enum class TMsgBoxResult { Ok, Cancel, Abort, Ignore, Retry, Yes, No };

// Everything the generated call depends on.
struct TMsgBoxRequest {
    QStringList messageLines;
    bool quoteMessage = true;
    TMsgBoxEmbed embed = TMsgBoxEmbed::MessageOnly;
    TMsgBoxType type = TMsgBoxType::Error;
    TMsgBoxButtons buttons = TMsgBoxButtons::Ok;
    // The results the user ticked; those the button set and embedding cannot give do not count.
    QList<TMsgBoxResult> results;
};

// The [Code] text of a MsgBox call: lines separated and ended by a single carriage return, and
// where the caret goes after it is inserted (columns and lines from where the insertion started;
// 0 leaves that coordinate alone).
struct TMsgBoxCode {
    QString text;
    QPoint caretOffset;
};

QString MsgBoxTypeWord(TMsgBoxType type);
QString MsgBoxButtonsWord(TMsgBoxButtons buttons);
QString MsgBoxResultWord(TMsgBoxResult result);
// The results a button set can give under an embedding (none for a plain statement).
QList<TMsgBoxResult> EnabledMsgBoxResults(TMsgBoxButtons buttons, TMsgBoxEmbed embed);
// The message as a Pascal expression: each line followed by #13#10, joined with "+".
QString MsgBoxMessageExpression(const QStringList& lines, bool quote);
TMsgBoxCode GenerateMsgBoxCode(const TMsgBoxRequest& request);
