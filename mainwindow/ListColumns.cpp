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

QList<TListColumn> ListColumns(TPageId page)
{
    using P = TPageId;
    switch (page) {
    case P::pageFiles:
        return {{"Source Filename", 140}, {"Dest Filename", 140}, {"File Type", 120},
                {"Source Folder", 200}, {"Destination Folder", 120}, {"Flags", 300}};
    case P::pageIconsGroups:
        return {{"Name", 200}, {"Filename", 150}, {"Working Directory", 150}, {"Flags", 300}};
    case P::pageIniFiles:
        return {{"Filename", 150}, {"Section", 130}, {"Key", 120}, {"Value", 130}, {"Flags", 300}};
    case P::pageRegistry:
        return {{"Root", 100}, {"Subkey", 250}, {"Value Type", 100}, {"Value Name", 100}, {"Value Data", 100}, {"Flags", 300}};
    case P::pageInstallActions:
    case P::pageUninstallActions:
        return {{"Filename", 200}, {"Action", 81}, {"Parameters", 150}, {"Working Dir", 100}, {"Flags", 150}};
    case P::pageMessages:
    case P::pageCustomMessages:
        return {{"Name", 100}, {"Language", 120}, {"Message", 300}};
    case P::pageTypes:
        return {{"Name", 175}, {"Description", 300}, {"Flags", 150}};
    case P::pageComponents:
        return {{"Name", 150}, {"Description", 175}, {"Space Required", 130}, {"Types", 150}, {"Flags", 200}};
    case P::pageTasks:
        return {{"Name", 150}, {"Description", 175}, {"Group Description", 130}, {"Flags", 150}, {"Components", 200}};
    case P::pageLanguages:
        return {{"Name", 150}, {"Messages File", 150}, {"License File", 150}, {"Inno Before File", 150}, {"Inno After File", 150}};
    case P::pagePreCompile:
    case P::pagePostCompile:
        return {{"Name", 150}, {"Parameters", 200}, {"Flags", 200}};
    case P::pageScript:
    case P::pageCode:
        break;
    }
    return {};
}

QList<TRowSource> RowSources(TPageId page, TInnoScript& s)
{
    using P = TPageId;
    using K = TRowKind;
    switch (page) {
    case P::pageFiles: return {{&s.ScriptDirs(), K::Dir}, {&s.ScriptFiles(), K::File}};
    case P::pageIconsGroups: return {{&s.Icons(), K::Icon}};
    case P::pageIniFiles: return {{&s.IniEntries(), K::Ini}};
    case P::pageRegistry: return {{&s.RegistryEntries(), K::Registry}};
    case P::pageMessages: return {{&s.Messages(), K::Message}};
    case P::pageCustomMessages: return {{&s.CustomMessages(), K::Message}};
    case P::pageTypes: return {{&s.Types(), K::Type}};
    case P::pageComponents: return {{&s.Components(), K::Component}};
    case P::pageTasks: return {{&s.Tasks(), K::Task}};
    case P::pageLanguages: return {{&s.Languages(), K::Language}};
    case P::pageInstallActions: return {{&s.InstallDeleteActions(), K::Delete}, {&s.InstallRunActions(), K::Run}};
    case P::pageUninstallActions: return {{&s.UninstallDeleteActions(), K::Delete}, {&s.UninstallRunActions(), K::Run}};
    case P::pagePreCompile: return {{&s.PreCompileActions(), K::CompileAction}};
    case P::pagePostCompile: return {{&s.PostCompileActions(), K::CompileAction}};
    case P::pageScript:
    case P::pageCode:
        break;
    }
    return {};
}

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
