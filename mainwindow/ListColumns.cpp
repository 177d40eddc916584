#include "mainwindow/ListColumns.h"

#include "model/InnoScript.h"

namespace {

QString afterLastBackslash(const QString& s)
{
    return s.mid(s.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString upToLastBackslash(const QString& s)
{
    const qsizetype cut = s.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? s : s.left(cut);
}

// The folder part of a path with its trailing separator (empty when it has none).
QString folderPart(const QString& s)
{
    const qsizetype cut = std::max({s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')),
                                    s.lastIndexOf(QLatin1Char(':'))});
    return s.left(cut + 1);
}

QStringList parameters(const TInnoSectionListItem& e, std::initializer_list<int> indexes)
{
    QStringList values;
    for (int i : indexes)
        values.append(e.GetIndexedParameter(i));
    return values;
}

} // namespace

QStringList RowValues(TRowKind kind, const TInnoSectionListItem& e)
{
    using K = TRowKind;
    switch (kind) {
    case K::Dir: {
        const QString name = static_cast<const TInnoScriptDir&>(e).Name();
        return {afterLastBackslash(name), upToLastBackslash(name), QStringLiteral("[Folder]"), {}, {},
                static_cast<const TInnoScriptDir&>(e).Flags()};
    }
    case K::File: {
        const auto& file = static_cast<const TInnoScriptFile&>(e);
        return {file.FileName(), file.DestName(), file.FileType(), folderPart(file.Source()), file.DestDir(), file.Flags()};
    }
    case K::Message: {
        const auto& message = static_cast<const TInnoScriptMessage&>(e);
        return {message.MessageID(), message.Language(), message.MessageText()};
    }
    case K::Delete: {
        const auto& action = static_cast<const TInnoScriptBaseDeleteAction&>(e);
        return {action.Name(), QStringLiteral("Delete"), action.DeleteType()};
    }
    case K::Run: {
        const auto& action = static_cast<const TInnoScriptBaseRunAction&>(e);
        return {action.Filename(), QStringLiteral("Run"), action.Parameters(), action.WorkingDir(), action.Flags()};
    }
    case K::Icon: return parameters(e, {12, 27, 22, 3});
    case K::Ini: return parameters(e, {27, 28, 29, 30, 3});
    case K::Registry: return parameters(e, {32, 33, 34, 35, 36, 3});
    case K::Type: return parameters(e, {12, 17, 3});
    case K::Component: return parameters(e, {12, 17, 18, 19, 3});
    case K::Task: return parameters(e, {12, 17, 20, 3, 9});
    case K::Language: return parameters(e, {12, 13, 14, 44, 45});
    case K::CompileAction: return parameters(e, {12, 21, 3});
    }
    return {};
}
