#pragma once

#include "checks/Problem.h"
#include "lsp/JsonRpcFraming.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <map>
#include <optional>

class QTimer;
class TBackgroundCheck;
class TLanguageCatalogue;
class TLspDocument;
struct TReference;
struct TLspPosition;

// The Language Server Protocol over the script engine: the documents the client opens, kept from
// its full and incremental changes; completion, hover and signature help from the assistance;
// document symbols from the outline; definition, references and rename from the reference index;
// diagnostics from the local checks, published after each
// change. Widget-free: messages come in through Receive and go out through the send function.
class TLanguageServer final : public QObject {
    Q_OBJECT
public:
    using Send = std::function<void(const QJsonObject& message)>;

    // compilerDir: the compiler folder the catalogue was read from (for "compiler:" paths).
    TLanguageServer(const TLanguageCatalogue& catalogue, QString compilerDir, Send send, QObject* parent = nullptr);
    ~TLanguageServer() override;

    // The real compiler checks each document too (a second after typing stops, on open and on
    // save), on a kept host of its own; its problems join the local ones. Nothing happens when the
    // compiler folder holds no compiler; hostCommand empty: the host that ships with Corvane.
    void EnableCompilerCheck(const QStringList& hostCommand = {});

    void Receive(const TJsonRpcIncoming& incoming);
    // The client's input ended without "exit": the code the program ends with.
    int ExitCodeAtEndOfInput() const { return FShutDown ? 0 : 1; }

Q_SIGNALS:
    // "exit" came: 0 after a shutdown, 1 without one.
    void ExitRequested(int code);

private:
    // A request's failure, answered as an error response.
    struct TRequestError {
        int code;
        QString message;
    };

    void Request(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void Notification(const QString& method, const QJsonObject& params);
    QJsonValue Answer(const QString& method, const QJsonObject& params);
    void Respond(const QJsonValue& id, const QJsonValue& result);
    void RespondError(const QJsonValue& id, int code, const QString& message);
    void Notify(const QString& method, const QJsonObject& params);
    // What went wrong with a notification, for the client's log.
    void LogError(const QString& method, const QString& message);

    QJsonObject Initialize(const QJsonObject& params);
    void DidOpen(const QJsonObject& params);
    void DidChange(const QJsonObject& params);
    void DidClose(const QJsonObject& params);
    void DidSave(const QJsonObject& params);
    // The compiler checks the document after the pause (0: at once).
    void CompilerCheckSoon(const QString& uri, int pause);
    void StartCompilerCheck();
    void CompilerFinished(quint64 ticket, const TProblemList& problems, const QString& failure);
    QJsonValue Completion(const QJsonObject& params);
    QJsonValue Hover(const QJsonObject& params);
    QJsonValue SignatureHelp(const QJsonObject& params);
    QJsonValue DocumentSymbols(const QJsonObject& params);
    QJsonValue Definition(const QJsonObject& params);
    QJsonValue References(const QJsonObject& params);
    QJsonValue PrepareRename(const QJsonObject& params);
    QJsonValue Rename(const QJsonObject& params);
    // The place of a reference, in the document's file or another one (an include).
    QJsonObject Location(const TLspDocument& document, const TReference& reference) const;

    // The open document of the request's textDocument.uri; throws TRequestError when none is open.
    TLspDocument& DocumentOf(const QJsonObject& params) const;
    static TLspPosition PositionOf(const QJsonValue& position);
    // The request's "position".
    static TLspPosition CaretOf(const QJsonObject& params);
    // The name written at the request's position, as the document's reference index resolves it.
    static std::optional<TReference> NameAtCaret(TLspDocument& document, const QJsonObject& params);
    // Diagnostics are published once the messages read so far are handled, so that a burst of
    // changes is checked once.
    void ScheduleDiagnostics(const QString& uri);
    void PublishDiagnostics();
    void PublishProblems(const QString& uri, const TProblemList& problems, int version);

    const TLanguageCatalogue& FCatalogue;
    QString FCompilerDir;
    Send FSend;
    bool FInitialized = false;
    bool FShutDown = false;
    std::map<QString, std::unique_ptr<TLspDocument>> FDocuments;
    QSet<QString> FDiagnosticsDue;
    bool FDiagnosticsScheduled = false;
    // The include files each document's diagnostics were last published to, so that they are
    // cleared when their problems go.
    QHash<QString, QSet<QString>> FPublishedIncludes;

    TBackgroundCheck* FCompiler = nullptr; // null while the compiler does not check
    QTimer* FCompilerPause = nullptr;
    QString FCompilerUri;     // the document the next or running check is of
    int FCompilerVersion = 0; // its version when the check started
    quint64 FCompilerTicket = 0;
    QHash<QString, TProblemList> FCompilerProblems; // by document, kept until its next check
};
