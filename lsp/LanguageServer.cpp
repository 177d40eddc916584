#include "lsp/LanguageServer.h"

#include "assist/ScriptAssist.h"
#include "catalogue/LanguageCatalogue.h"
#include "compile/BackgroundCheck.h"
#include "compile/CompilerCheck.h"
#include "compile/CompilerHost.h"
#include "lsp/LspDocument.h"
#include "platform/InnoSetupLocations.h"
#include "references/ReferenceRename.h"

#include <QHash>
#include <QJsonArray>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// The protocol's error codes.
constexpr int kInvalidParams = -32602;
constexpr int kMethodNotFound = -32601;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// The protocol's symbol kinds.
int SymbolKindOf(TOutlineKind kind)
{
    switch (kind) {
    case TOutlineKind::Section: return 3;   // Namespace
    case TOutlineKind::Entry: return 19;    // Object
    case TOutlineKind::Setting: return 7;   // Property
    case TOutlineKind::Define: return 14;   // Constant
    case TOutlineKind::Include: return 1;   // File
    case TOutlineKind::Function: return 12; // Function
    case TOutlineKind::Procedure: return 12;
    case TOutlineKind::Variable: return 13; // Variable
    case TOutlineKind::Constant: return 14; // Constant
    }
    return 19;
}

QJsonObject Position(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

QJsonObject Range(int line, int start, int endLine, int end)
{
    return {{QStringLiteral("start"), Position(line, start)}, {QStringLiteral("end"), Position(endLine, end)}};
}

QJsonArray SymbolsJson(const QList<TOutlineSymbol>& symbols, const TScriptLines& lines)
{
    QJsonArray array;
    for (const TOutlineSymbol& s : symbols) {
        const int endLine = std::min(s.endLine, lines.count() - 1);
        const int endCharacter = endLine >= 0 ? int(lines.at(endLine).size()) : 0;
        QJsonObject symbol{{QStringLiteral("name"), s.name.isEmpty() ? QStringLiteral("(empty)") : s.name},
                           {QStringLiteral("kind"), SymbolKindOf(s.kind)},
                           {QStringLiteral("range"), Range(s.line, 0, std::max(endLine, s.line), endCharacter)},
                           {QStringLiteral("selectionRange"), Range(s.line, s.nameColumn, s.line, s.nameColumn + s.nameLength)}};
        if (s.kind == TOutlineKind::Procedure)
            symbol.insert(QStringLiteral("detail"), QStringLiteral("procedure"));
        else if (s.kind == TOutlineKind::Function)
            symbol.insert(QStringLiteral("detail"), QStringLiteral("function"));
        if (!s.children.isEmpty())
            symbol.insert(QStringLiteral("children"), SymbolsJson(s.children, lines));
        array.append(symbol);
    }
    return array;
}

QString UriOfFile(const QString& file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

} // namespace

TLanguageServer::TLanguageServer(const TLanguageCatalogue& catalogue, QString compilerDir, Send send, QObject* parent)
    : QObject(parent)
    , FCatalogue(catalogue)
    , FCompilerDir(std::move(compilerDir))
    , FSend(std::move(send))
{
}

TLanguageServer::~TLanguageServer() = default;

void TLanguageServer::EnableCompilerCheck(const QStringList& hostCommand)
{
    const QStringList host = hostCommand.isEmpty() ? DefaultCompilerHostCommand() : hostCommand;
    if (FCompiler || !platform::HoldsCompiler(FCompilerDir) || !QFileInfo(host.value(0)).isFile())
        return;
    FCompiler = new TBackgroundCheck(this);
    FCompiler->SetCompilerDir(FCompilerDir);
    FCompiler->SetHostCommand(host);
    connect(FCompiler, &TBackgroundCheck::Finished, this, &TLanguageServer::CompilerFinished);
    FCompilerPause = new QTimer(this);
    FCompilerPause->setSingleShot(true);
    connect(FCompilerPause, &QTimer::timeout, this, &TLanguageServer::StartCompilerCheck);
}

void TLanguageServer::Receive(const TJsonRpcIncoming& incoming)
{
    if (incoming.errorCode != 0) {
        RespondError(QJsonValue::Null, incoming.errorCode, incoming.error);
        return;
    }
    const QJsonObject& message = incoming.message;
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QJsonValue method = message.value(QStringLiteral("method"));
    const QJsonObject params = message.value(QStringLiteral("params")).toObject();
    if (!method.isString()) {
        // A response to a request of ours (the server sends none that wait for one), or nonsense.
        if (!message.contains(QStringLiteral("result")) && !message.contains(QStringLiteral("error")))
            RespondError(id.isUndefined() ? QJsonValue(QJsonValue::Null) : id, TJsonRpcReader::kInvalidRequest,
                         QStringLiteral("A message without a method."));
        return;
    }
    if (message.contains(QStringLiteral("id")))
        Request(id, method.toString(), params);
    else
        Notification(method.toString(), params);
}

void TLanguageServer::Request(const QJsonValue& id, const QString& method, const QJsonObject& params)
{
    if (!FInitialized && method != QLatin1String("initialize")) {
        RespondError(id, kServerNotInitialized, QStringLiteral("The server is not initialized yet."));
        return;
    }
    if (FShutDown) {
        RespondError(id, TJsonRpcReader::kInvalidRequest, QStringLiteral("The server is shutting down."));
        return;
    }
    try {
        Respond(id, Answer(method, params));
    } catch (const TRequestError& error) {
        RespondError(id, error.code, error.message);
    } catch (const std::exception& e) {
        RespondError(id, kInternalError, QString::fromUtf8(e.what()));
    }
}

QJsonValue TLanguageServer::Answer(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("initialize"))
        return Initialize(params);
    if (method == QLatin1String("shutdown")) {
        FShutDown = true;
        return QJsonValue::Null;
    }
    using THandler = QJsonValue (TLanguageServer::*)(const QJsonObject&);
    static const QHash<QString, THandler> handlers{
        {QStringLiteral("textDocument/completion"), &TLanguageServer::Completion},
        {QStringLiteral("textDocument/hover"), &TLanguageServer::Hover},
        {QStringLiteral("textDocument/signatureHelp"), &TLanguageServer::SignatureHelp},
        {QStringLiteral("textDocument/documentSymbol"), &TLanguageServer::DocumentSymbols},
        {QStringLiteral("textDocument/definition"), &TLanguageServer::Definition},
        {QStringLiteral("textDocument/references"), &TLanguageServer::References},
        {QStringLiteral("textDocument/prepareRename"), &TLanguageServer::PrepareRename},
        {QStringLiteral("textDocument/rename"), &TLanguageServer::Rename},
    };
    if (const THandler handler = handlers.value(method))
        return (this->*handler)(params);
    throw TRequestError{kMethodNotFound, QStringLiteral("Unknown method \"%1\".").arg(method)};
}

void TLanguageServer::Notification(const QString& method, const QJsonObject& params)
{
    if (method == QLatin1String("exit")) {
        Q_EMIT ExitRequested(FShutDown ? 0 : 1);
        return;
    }
    // Before "initialize" and after "shutdown" notifications are dropped; so are unknown ones.
    if (!FInitialized || FShutDown)
        return;
    try {
        if (method == QLatin1String("textDocument/didOpen"))
            DidOpen(params);
        else if (method == QLatin1String("textDocument/didChange"))
            DidChange(params);
        else if (method == QLatin1String("textDocument/didClose"))
            DidClose(params);
        else if (method == QLatin1String("textDocument/didSave"))
            DidSave(params);
    } catch (const TRequestError& error) {
        // A notification gets no answer; the client learns through its log.
        LogError(method, error.message);
    } catch (const std::exception& e) {
        LogError(method, QString::fromUtf8(e.what()));
    }
}

void TLanguageServer::LogError(const QString& method, const QString& message)
{
    Notify(QStringLiteral("window/logMessage"), {{QStringLiteral("type"), 1}, {QStringLiteral("message"), QStringLiteral("%1: %2").arg(method, message)}});
}

void TLanguageServer::Respond(const QJsonValue& id, const QJsonValue& result)
{
    FSend({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void TLanguageServer::RespondError(const QJsonValue& id, int code, const QString& message)
{
    FSend({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
           {QStringLiteral("id"), id},
           {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}

void TLanguageServer::Notify(const QString& method, const QJsonObject& params)
{
    FSend({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
}

QJsonObject TLanguageServer::Initialize(const QJsonObject&)
{
    FInitialized = true;
    const QJsonObject capabilities{
        {QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
        // Incremental changes; open and close notifications wanted.
        {QStringLiteral("textDocumentSync"), QJsonObject{{QStringLiteral("openClose"), true},
                                                         {QStringLiteral("change"), 2},
                                                         {QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}}}}},
        {QStringLiteral("completionProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"),
                      QJsonArray{QStringLiteral("["), QStringLiteral("{"), QStringLiteral("#"), QStringLiteral("."),
                                 QStringLiteral(":"), QStringLiteral("="), QStringLiteral(" ")}}}},
        {QStringLiteral("hoverProvider"), true},
        {QStringLiteral("signatureHelpProvider"),
         QJsonObject{{QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral("("), QStringLiteral(",")}}}},
        {QStringLiteral("documentSymbolProvider"), true},
        {QStringLiteral("definitionProvider"), true},
        {QStringLiteral("referencesProvider"), true},
        {QStringLiteral("renameProvider"), QJsonObject{{QStringLiteral("prepareProvider"), true}}},
    };
    return {{QStringLiteral("capabilities"), capabilities},
            {QStringLiteral("serverInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("corvane")},
                                                       {QStringLiteral("version"), QStringLiteral(CORVANE_VERSION)}}}};
}

TLspPosition TLanguageServer::PositionOf(const QJsonValue& position)
{
    const QJsonObject object = position.toObject();
    const QJsonValue line = object.value(QStringLiteral("line"));
    const QJsonValue character = object.value(QStringLiteral("character"));
    if (!line.isDouble() || !character.isDouble())
        throw TRequestError{kInvalidParams, QStringLiteral("A position needs a line and a character.")};
    return {line.toInt(), character.toInt()};
}

TLspDocument& TLanguageServer::DocumentOf(const QJsonObject& params) const
{
    const QString uri = params.value(QStringLiteral("textDocument")).toObject().value(QStringLiteral("uri")).toString();
    const auto found = FDocuments.find(uri);
    if (found == FDocuments.end())
        throw TRequestError{kInvalidParams, QStringLiteral("The document \"%1\" is not open.").arg(uri)};
    return *found->second;
}

void TLanguageServer::DidOpen(const QJsonObject& params)
{
    const QJsonObject item = params.value(QStringLiteral("textDocument")).toObject();
    const QString uri = item.value(QStringLiteral("uri")).toString();
    if (uri.isEmpty())
        throw TRequestError{kInvalidParams, QStringLiteral("didOpen without a document address.")};
    FDocuments[uri] = std::make_unique<TLspDocument>(uri, item.value(QStringLiteral("text")).toString(),
                                                     item.value(QStringLiteral("version")).toInt(), FCompilerDir);
    ScheduleDiagnostics(uri);
    CompilerCheckSoon(uri, 0);
}

void TLanguageServer::DidChange(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    for (const QJsonValue& value : params.value(QStringLiteral("contentChanges")).toArray()) {
        const QJsonObject change = value.toObject();
        const QString text = change.value(QStringLiteral("text")).toString();
        if (!change.contains(QStringLiteral("range"))) {
            document.SetText(text);
            continue;
        }
        const QJsonObject range = change.value(QStringLiteral("range")).toObject();
        document.Replace(PositionOf(range.value(QStringLiteral("start"))), PositionOf(range.value(QStringLiteral("end"))), text);
    }
    document.SetVersion(params.value(QStringLiteral("textDocument")).toObject().value(QStringLiteral("version")).toInt(document.Version()));
    ScheduleDiagnostics(document.Uri());
    // Typing stops the compiler's check of the older text; the next one starts after a pause. Its
    // problems stay shown until then.
    CompilerCheckSoon(document.Uri(), 1000);
}

void TLanguageServer::DidSave(const QJsonObject& params)
{
    const TLspDocument& saved = DocumentOf(params);
    // The saved file may be included by another open document: every document reads its files again.
    for (const auto& [openUri, document] : FDocuments) {
        document->ForgetFiles();
        ScheduleDiagnostics(openUri);
    }
    CompilerCheckSoon(saved.Uri(), 0);
}

void TLanguageServer::CompilerCheckSoon(const QString& uri, int pause)
{
    if (!FCompiler)
        return;
    FCompiler->Cancel();
    FCompilerUri = uri;
    FCompilerPause->start(pause);
}

void TLanguageServer::StartCompilerCheck()
{
    const auto found = FDocuments.find(FCompilerUri);
    // A document without a file has no folder for its relative paths to start from.
    if (found == FDocuments.end() || found->second->FileName().isEmpty())
        return;
    const TLspDocument& document = *found->second;
    FCompilerVersion = document.Version();
    FCompilerTicket = FCompiler->Start(document.Lines().toStringList(), document.FileName());
}

void TLanguageServer::CompilerFinished(quint64 ticket, const TProblemList& problems, const QString& failure)
{
    const auto found = FDocuments.find(FCompilerUri);
    if (ticket != FCompilerTicket || found == FDocuments.end() || found->second->Version() != FCompilerVersion)
        return; // the text moved on; its own check follows the pause
    if (!failure.isEmpty())
        Notify(QStringLiteral("window/logMessage"),
               {{QStringLiteral("type"), 2}, {QStringLiteral("message"), QStringLiteral("The compiler could not check the script: ") + failure}});
    FCompilerProblems.insert(FCompilerUri, problems);
    ScheduleDiagnostics(FCompilerUri);
}

void TLanguageServer::DidClose(const QJsonObject& params)
{
    const QString uri = DocumentOf(params).Uri();
    FDocuments.erase(uri);
    FDiagnosticsDue.remove(uri);
    FCompilerProblems.remove(uri);
    // What was published for it goes with it.
    PublishProblems(uri, {}, -1);
}

QJsonValue TLanguageServer::Completion(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TLspPosition at = CaretOf(params);
    const TCompletion completion = TScriptAssist(FCatalogue).Complete(AssistTextOf(document.Lines()), at.line, at.character);
    if (completion.IsEmpty() || completion.start > at.character)
        return QJsonArray{};
    QJsonArray items;
    const QJsonObject range = Range(at.line, completion.start, at.line, at.character);
    for (const QString& item : completion.items)
        items.append(QJsonObject{{QStringLiteral("label"), item},
                                 {QStringLiteral("textEdit"), QJsonObject{{QStringLiteral("range"), range}, {QStringLiteral("newText"), item}}}});
    return QJsonObject{{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

QJsonValue TLanguageServer::Hover(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TLspPosition at = CaretOf(params);
    const QString text = TScriptAssist(FCatalogue).Hover(AssistTextOf(document.Lines()), at.line, at.character);
    if (text.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("contents"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("plaintext")}, {QStringLiteral("value"), text}}}};
}

QJsonValue TLanguageServer::SignatureHelp(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TLspPosition at = CaretOf(params);
    const TCallTip tip = TScriptAssist(FCatalogue).CallTip(AssistTextOf(document.Lines()), at.line, at.character);
    if (tip.IsEmpty())
        return QJsonValue::Null;
    QJsonObject signature{{QStringLiteral("label"), tip.text}};
    QJsonObject help{{QStringLiteral("activeSignature"), 0}};
    QJsonArray parameters;
    int active = -1;
    for (const auto& [start, end] : tip.parameters) {
        if (start == end)
            continue; // the empty "()" of a routine without parameters
        if (start == tip.highlightStart)
            active = int(parameters.size());
        parameters.append(QJsonObject{{QStringLiteral("label"), QJsonArray{start, end}}});
    }
    signature.insert(QStringLiteral("parameters"), parameters);
    if (active >= 0)
        help.insert(QStringLiteral("activeParameter"), active);
    help.insert(QStringLiteral("signatures"), QJsonArray{signature});
    return help;
}

QJsonValue TLanguageServer::DocumentSymbols(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    return SymbolsJson(document.Symbols(), document.Lines());
}

TLspPosition TLanguageServer::CaretOf(const QJsonObject& params)
{
    return PositionOf(params.value(QStringLiteral("position")));
}

std::optional<TReference> TLanguageServer::NameAtCaret(TLspDocument& document, const QJsonObject& params)
{
    const TLspPosition at = CaretOf(params);
    return document.References().NameAt(document.IndexFile(), at.line, at.character);
}

QJsonObject TLanguageServer::Location(const TLspDocument& document, const TReference& reference) const
{
    return {{QStringLiteral("uri"), reference.file == document.IndexFile() ? document.Uri() : UriOfFile(reference.file)},
            {QStringLiteral("range"), Range(reference.line, reference.column, reference.line, reference.column + reference.length)}};
}

QJsonValue TLanguageServer::Definition(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TReferenceIndex& index = document.References();
    const std::optional<TReference> name = NameAtCaret(document, params);
    if (!name)
        return QJsonValue::Null;
    const std::optional<TReference> definition = index.Definition(name->kind, name->name);
    return definition ? QJsonValue(Location(document, *definition)) : QJsonValue(QJsonValue::Null);
}

QJsonValue TLanguageServer::References(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TReferenceIndex& index = document.References();
    const std::optional<TReference> name = NameAtCaret(document, params);
    if (!name)
        return QJsonValue::Null;
    QList<TReference> places = index.Uses(name->kind, name->name);
    if (params.value(QStringLiteral("context")).toObject().value(QStringLiteral("includeDeclaration")).toBool())
        places = index.Definitions(name->kind, name->name) + places;
    QJsonArray locations;
    for (const TReference& place : places)
        locations.append(Location(document, place));
    return locations;
}

QJsonValue TLanguageServer::PrepareRename(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const TReferenceIndex& index = document.References();
    const std::optional<TReference> name = NameAtCaret(document, params);
    if (!name)
        return QJsonValue::Null;
    // What a rename would refuse whatever the new name is, the client hears before asking for one.
    const TRenamePlan plan = PlanRename(index, name->kind, name->name, name->name);
    if (!plan.problem.isEmpty())
        throw TRequestError{kRequestFailed, plan.problem};
    return QJsonObject{{QStringLiteral("range"), Range(name->line, name->column, name->line, name->column + name->length)},
                       {QStringLiteral("placeholder"), name->name}};
}

QJsonValue TLanguageServer::Rename(const QJsonObject& params)
{
    TLspDocument& document = DocumentOf(params);
    const QString newName = params.value(QStringLiteral("newName")).toString();
    const TReferenceIndex& index = document.References();
    const std::optional<TReference> name = NameAtCaret(document, params);
    if (!name)
        throw TRequestError{kRequestFailed, QStringLiteral("There is no name to rename here.")};
    const TRenamePlan plan = PlanRename(index, name->kind, name->name, newName);
    if (!plan.problem.isEmpty())
        throw TRequestError{kRequestFailed, plan.problem};
    // One list of edits per file; the server changes nothing itself.
    QJsonObject changes;
    for (const TReference& place : plan.places) {
        const QJsonObject location = Location(document, place);
        const QString uri = location.value(QStringLiteral("uri")).toString();
        QJsonArray edits = changes.value(uri).toArray();
        edits.append(QJsonObject{{QStringLiteral("range"), location.value(QStringLiteral("range"))}, {QStringLiteral("newText"), newName}});
        changes.insert(uri, edits);
    }
    return QJsonObject{{QStringLiteral("changes"), changes}};
}

void TLanguageServer::ScheduleDiagnostics(const QString& uri)
{
    FDiagnosticsDue.insert(uri);
    if (FDiagnosticsScheduled)
        return;
    FDiagnosticsScheduled = true;
    QTimer::singleShot(0, this, &TLanguageServer::PublishDiagnostics);
}

void TLanguageServer::PublishDiagnostics()
{
    FDiagnosticsScheduled = false;
    const QSet<QString> due = std::exchange(FDiagnosticsDue, {});
    for (const QString& uri : due) {
        const auto found = FDocuments.find(uri);
        if (found == FDocuments.end())
            continue;
        TLspDocument& document = *found->second;
        TProblemList problems = document.Problems(FCatalogue);
        MergeCompilerProblems(problems, FCompilerProblems.value(uri));
        PublishProblems(uri, problems, document.Version());
    }
}

void TLanguageServer::PublishProblems(const QString& uri, const TProblemList& problems, int version)
{
    const auto found = FDocuments.find(uri);
    const QString ownFile = found != FDocuments.end() ? found->second->FileName() : QString();
    // The problems of each file: the document's own, and those of the include files it reads.
    QHash<QString, QJsonArray> byUri;
    byUri.insert(uri, {});
    for (const TProblem& p : problems) {
        const bool own = p.file.isEmpty() || p.file == ownFile;
        const int line = std::max(0, p.line - 1);
        const int start = std::max(0, p.column - 1);
        int end = std::max(start, p.endColumn - 1);
        // The compiler names a place, not a stretch: its mark runs to the end of the line.
        if (end == start && own && found != FDocuments.end() && line < found->second->Lines().count())
            end = std::max(start, int(found->second->Lines().at(line).size()));
        const QJsonObject diagnostic{{QStringLiteral("range"), Range(line, start, line, end)},
                                     {QStringLiteral("severity"), p.IsError() ? 1 : 2},
                                     {QStringLiteral("source"), p.fromCompiler ? QStringLiteral("Inno Setup compiler") : QStringLiteral("corvane")},
                                     {QStringLiteral("message"), p.message}};
        byUri[own ? uri : UriOfFile(p.file)].append(diagnostic);
    }
    QSet<QString> includes;
    for (auto it = byUri.cbegin(); it != byUri.cend(); ++it) {
        if (it.key() != uri)
            includes.insert(it.key());
    }
    // Include files whose problems went get an empty list.
    for (const QString& gone : FPublishedIncludes.value(uri)) {
        if (!byUri.contains(gone))
            byUri.insert(gone, {});
    }
    FPublishedIncludes.insert(uri, includes);
    for (auto it = byUri.cbegin(); it != byUri.cend(); ++it) {
        QJsonObject params{{QStringLiteral("uri"), it.key()}, {QStringLiteral("diagnostics"), it.value()}};
        if (it.key() == uri && version >= 0)
            params.insert(QStringLiteral("version"), version);
        Notify(QStringLiteral("textDocument/publishDiagnostics"), params);
    }
}
