#pragma once

#include <QString>

// corvane-cli lsp: the language server (lsp/LanguageServer.h) over standard input and output.
// Runs until the client says "exit" (0 after a shutdown request, 1 without one) or closes its end
// of the input (then likewise). Nothing but protocol messages goes to standard output.
class TCommandLineLsp {
public:
    QString compilerDir; // where the help file and the messages file are read from
    bool useCompiler = true; // the real compiler checks the documents too, where one is found

    int Run();
};
