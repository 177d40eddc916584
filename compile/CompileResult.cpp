#include "compile/CompileResult.h"

#include "compile/CompileLog.h"

namespace {

// The log's last line that says something (not a blank line or a separator).
QString LastWords(const TCompileLog& log)
{
    const QStringList& lines = log.Lines();
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = line->trimmed();
        if (!text.isEmpty() && text.count(QLatin1Char('-')) != text.size())
            return text;
    }
    return {};
}

QString WithDetail(const QString& what, const QString& detail)
{
    return detail.isEmpty() || detail == what ? what : what + QStringLiteral(": ") + detail;
}

} // namespace

TCompileResult TCompileResult::Of(TCompileThread::TOutcome outcome, const TCompileLog& log)
{
    using Outcome = TCompileThread::TOutcome;
    switch (outcome) {
    case Outcome::Succeeded:
        return {Succeeded, {}};
    case Outcome::CompileFailed:
        if (log.ErrorFound())
            return {CompileFailed, QStringLiteral("Compile error on line %1: %2").arg(log.ErrorLine()).arg(log.ErrorText())};
        return {CompileFailed, WithDetail(QStringLiteral("The compile failed"), LastWords(log))};
    case Outcome::Cancelled: {
        const QString last = LastWords(log);
        if (last == QLatin1String("Compile cancelled."))
            return {Cancelled, QStringLiteral("Compile cancelled")};
        return {Cancelled, WithDetail(QStringLiteral("A compile action failed and ended the run"), last)};
    }
    case Outcome::CompilerUnavailable:
        return {CompilerUnavailable, WithDetail(QStringLiteral("The Inno Setup compiler could not be started"), LastWords(log))};
    }
    return {CompileFailed, LastWords(log)};
}
