#include "app/cli/CommandLineLsp.h"

#include "catalogue/CatalogueCache.h"
#include "lsp/LanguageServer.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// Writes all of the bytes to standard output, however the pipe takes them.
void WriteOut(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client is gone; its end of the input follows
        done += n;
    }
}

} // namespace

int TCommandLineLsp::Run()
{
    const TLanguageCatalogue catalogue = TCatalogueCache().Load(compilerDir);
    // Standard error is the client's log.
    if (!catalogue.IsComplete())
        std::fprintf(stderr, "%s\n", qPrintable(catalogue.missingReason));

    TLanguageServer server(catalogue, compilerDir, [](const QJsonObject& message) { WriteOut(TJsonRpcReader::Frame(message)); });
    if (useCompiler)
        server.EnableCompilerCheck();
    QObject::connect(&server, &TLanguageServer::ExitRequested, qApp, [](int code) { QCoreApplication::exit(code); });

    TJsonRpcReader reader;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &server, [&] {
        char buffer[65536];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(server.ExitCodeAtEndOfInput());
            return;
        }
        for (const TJsonRpcIncoming& incoming : reader.Feed(QByteArray(buffer, n)))
            server.Receive(incoming);
    });
    return QCoreApplication::exec();
}
