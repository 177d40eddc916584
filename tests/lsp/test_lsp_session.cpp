// corvane-cli lsp as an editor meets it: a client writes framed JSON-RPC messages to the program's
// standard input and reads its answers and notifications from its standard output.
#include "tests/Prerequisite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// A language client over the program's pipes.
class TLspClient {
public:
    // Without the compiler's check unless asked: its diagnostics come whenever it is done.
    explicit TLspClient(const QString& dataDir, bool compiler = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataDir);
        FProcess.setProcessEnvironment(environment);
        FProcess.start(QStringLiteral(CORVANE_CLI), compiler ? QStringList{QStringLiteral("lsp")}
                                                             : QStringList{QStringLiteral("lsp"), QStringLiteral("--no-compiler")});
    }
    ~TLspClient()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }

    void Write(const QByteArray& bytes) { FProcess.write(bytes); }
    void Send(const QJsonObject& message)
    {
        QJsonObject full = message;
        full.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
        const QByteArray body = QJsonDocument(full).toJson(QJsonDocument::Compact);
        Write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    int Request(const QString& method, const QJsonObject& params = {})
    {
        const int id = ++FLastId;
        Send({{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        return id;
    }
    void Notify(const QString& method, const QJsonObject& params)
    {
        Send({{QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
    }

    // The first message (in order of arrival, not taken before) that fits; empty after 20 s.
    QJsonObject Take(const std::function<bool(const QJsonObject&)>& fits)
    {
        QElapsedTimer timer;
        timer.start();
        while (true) {
            for (qsizetype i = 0; i < FReceived.size(); ++i) {
                if (fits(FReceived[i]))
                    return FReceived.takeAt(i);
            }
            if (timer.elapsed() > 20000 || (!FProcess.waitForReadyRead(200) && FProcess.state() == QProcess::NotRunning))
                return {};
            ReadMessages();
        }
    }
    QJsonObject Response(int id)
    {
        return Take([id](const QJsonObject& m) { return m.value(QStringLiteral("id")).toInt(-1) == id && !m.contains(QStringLiteral("method")); });
    }
    QJsonValue Result(const QString& method, const QJsonObject& params) { return Response(Request(method, params)).value(QStringLiteral("result")); }
    // The next diagnostics published for the address.
    QJsonObject Diagnostics(const QString& uri)
    {
        return Take([&](const QJsonObject& m) {
                   return m.value(QStringLiteral("method")).toString() == QLatin1String("textDocument/publishDiagnostics")
                       && m.value(QStringLiteral("params")).toObject().value(QStringLiteral("uri")).toString() == uri;
               })
            .value(QStringLiteral("params"))
            .toObject();
    }
    // Messages not yet taken (after waiting a moment for more).
    QList<QJsonObject> Pending()
    {
        FProcess.waitForReadyRead(300);
        ReadMessages();
        return FReceived;
    }
    // The exit code once the program ends by itself; -1 when it does not within 10 s.
    int ExitCode()
    {
        if (!FProcess.waitForFinished(10000))
            return -1;
        return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -2;
    }
    void CloseInput() { FProcess.closeWriteChannel(); }

private:
    void ReadMessages()
    {
        FBuffer += FProcess.readAllStandardOutput();
        while (true) {
            const qsizetype end = FBuffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray header = FBuffer.left(end);
            QVERIFY2(header.startsWith("Content-Length: "), header.constData());
            const qsizetype length = header.mid(16).toLongLong();
            if (FBuffer.size() < end + 4 + length)
                return;
            FReceived.append(QJsonDocument::fromJson(FBuffer.mid(end + 4, length)).object());
            FBuffer.remove(0, end + 4 + length);
        }
    }

    QProcess FProcess;
    QByteArray FBuffer;
    QList<QJsonObject> FReceived;
    int FLastId = 0;
};

QJsonObject Position(int line, int character)
{
    return {{QStringLiteral("line"), line}, {QStringLiteral("character"), character}};
}

QJsonObject At(const QString& uri, int line, int character)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}, {QStringLiteral("position"), Position(line, character)}};
}

QJsonObject Change(const QString& uri, int version, QJsonArray changes)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), version}}},
            {QStringLiteral("contentChanges"), changes}};
}

// The parameters of didOpen: the text as version 1.
QJsonObject Opened(const QString& uri, const QString& text)
{
    return {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri},
                                                         {QStringLiteral("languageId"), QStringLiteral("innosetup")},
                                                         {QStringLiteral("version"), 1},
                                                         {QStringLiteral("text"), text}}}};
}

QJsonObject RangeChange(int line, int character, int endLine, int endCharacter, const QString& text)
{
    return {{QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), Position(line, character)},
                                                  {QStringLiteral("end"), Position(endLine, endCharacter)}}},
            {QStringLiteral("text"), text}};
}

// Diagnostics as "line:start-end message" (0-based), in order.
QStringList Shown(const QJsonObject& diagnostics)
{
    QStringList shown;
    for (const QJsonValue& value : diagnostics.value(QStringLiteral("diagnostics")).toArray()) {
        const QJsonObject d = value.toObject();
        const QJsonObject start = d[QStringLiteral("range")][QStringLiteral("start")].toObject();
        const QJsonObject end = d[QStringLiteral("range")][QStringLiteral("end")].toObject();
        shown.append(QStringLiteral("%1:%2-%3 %4 %5")
                         .arg(start[QStringLiteral("line")].toInt())
                         .arg(start[QStringLiteral("character")].toInt())
                         .arg(end[QStringLiteral("character")].toInt())
                         .arg(d[QStringLiteral("severity")].toInt() == 1 ? QStringLiteral("E") : QStringLiteral("W"),
                              d[QStringLiteral("message")].toString()));
    }
    return shown;
}

// Document symbols as "name kind line", children indented.
void Flatten(const QJsonArray& symbols, QStringList& into, const QString& indent = {})
{
    for (const QJsonValue& value : symbols) {
        const QJsonObject s = value.toObject();
        into.append(QStringLiteral("%1%2 %3 %4")
                        .arg(indent, s[QStringLiteral("name")].toString())
                        .arg(s[QStringLiteral("kind")].toInt())
                        .arg(s[QStringLiteral("selectionRange")][QStringLiteral("start")][QStringLiteral("line")].toInt()));
        Flatten(s[QStringLiteral("children")].toArray(), into, indent + QStringLiteral("  "));
    }
}

const QString kScript = QStringLiteral("[Setup]\n"
                                       "AppName=T\n"
                                       "AppVersion=1\n"
                                       "DefaultDirName={autopf}\\T\n"
                                       "Fooo=1\n"
                                       "[Dirs]\n"
                                       "Name: \"{app}\\d\"; Fl\n"
                                       "[Code]\n"
                                       "var Counter: Integer;\n"
                                       "procedure Show;\n"
                                       "begin\n"
                                       "  MsgBox('x', \n"
                                       "end;\n"
                                       "function IsReady: Boolean;\n"
                                       "begin\n"
                                       "  Result := Counter > 0;\n"
                                       "end;\n"
                                       "[Components]\n"
                                       "Name: main; Description: \"Main\"\n"
                                       "[Icons]\n"
                                       "Name: \"{group}\\T\"; Filename: \"{app}\\t.exe\"; Components: main; Check: IsReady\n");

// The 0-based column of a word in a line of the script.
int ColumnOf(int line, const char* word)
{
    return int(kScript.split(QLatin1Char('\n'))[line].indexOf(QLatin1String(word)));
}

// A location as "line:start-end" (0-based), with its address when it is another one.
QString Shown(const QJsonValue& location, const QString& uri)
{
    const QJsonObject range = location[QStringLiteral("range")].toObject();
    const QString at = location[QStringLiteral("uri")].toString();
    return QStringLiteral("%1%2:%3-%4")
        .arg(at.isEmpty() || at == uri ? QString() : at + QLatin1Char(' '))
        .arg(range[QStringLiteral("start")][QStringLiteral("line")].toInt())
        .arg(range[QStringLiteral("start")][QStringLiteral("character")].toInt())
        .arg(range[QStringLiteral("end")][QStringLiteral("character")].toInt());
}

} // namespace

class TestLspSession : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString FUri;

    QString DataDir() const { return FDir.filePath(QStringLiteral("data")); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR "ISetup.chm")))
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        FUri = QUrl::fromLocalFile(FDir.filePath(QStringLiteral("setup.iss"))).toString();
    }

    void session();
    void includesNotOpened();
    void compilerDiagnostics();
    void savedIncludeIsReadAgain();
    void badInput();
    void exitCodes_data();
    void exitCodes();
};

// One editing session: initialize, open, the requests, changes, shutdown and exit.
void TestLspSession::session()
{
    TLspClient client(DataDir());

    // A request before initialize is refused; initialize tells what the server does.
    QCOMPARE(client.Response(client.Request(QStringLiteral("textDocument/hover"), At(FUri, 0, 0)))[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32002);
    const QJsonObject capabilities = client.Result(QStringLiteral("initialize"), {{QStringLiteral("capabilities"), QJsonObject{}}})
                                         .toObject()[QStringLiteral("capabilities")]
                                         .toObject();
    QCOMPARE(capabilities[QStringLiteral("textDocumentSync")][QStringLiteral("change")].toInt(), 2); // incremental
    QVERIFY(capabilities[QStringLiteral("completionProvider")][QStringLiteral("triggerCharacters")].toArray().contains(QStringLiteral("{")));
    QVERIFY(capabilities[QStringLiteral("hoverProvider")].toBool());
    QVERIFY(capabilities[QStringLiteral("documentSymbolProvider")].toBool());
    QVERIFY(capabilities[QStringLiteral("signatureHelpProvider")].isObject());
    QVERIFY(capabilities[QStringLiteral("definitionProvider")].toBool());
    QVERIFY(capabilities[QStringLiteral("referencesProvider")].toBool());
    QVERIFY(capabilities[QStringLiteral("renameProvider")][QStringLiteral("prepareProvider")].toBool());
    client.Notify(QStringLiteral("initialized"), {});

    // Opening publishes the local checks' problems.
    client.Notify(QStringLiteral("textDocument/didOpen"), Opened(FUri, kScript));
    QJsonObject diagnostics = client.Diagnostics(FUri);
    QCOMPARE(diagnostics[QStringLiteral("version")].toInt(), 1);
    QVERIFY2(Shown(diagnostics).contains(QStringLiteral("4:0-4 E Unrecognized [Setup] section directive \"Fooo\"")), qPrintable(Shown(diagnostics).join('\n')));

    // Completion of a parameter name replaces the word typed so far.
    const QJsonObject completion = client.Result(QStringLiteral("textDocument/completion"), At(FUri, 6, 19)).toObject();
    QJsonObject flags;
    for (const QJsonValue& item : completion[QStringLiteral("items")].toArray()) {
        if (item[QStringLiteral("label")].toString() == QLatin1String("Flags"))
            flags = item.toObject();
    }
    QCOMPARE(flags[QStringLiteral("textEdit")][QStringLiteral("range")][QStringLiteral("start")].toObject(), Position(6, 17));
    QCOMPARE(flags[QStringLiteral("textEdit")][QStringLiteral("range")][QStringLiteral("end")].toObject(), Position(6, 19));

    // Hover over a directive; nothing over an empty place.
    const QString hover = client.Result(QStringLiteral("textDocument/hover"), At(FUri, 1, 3))[QStringLiteral("contents")][QStringLiteral("value")].toString();
    QVERIFY2(hover.startsWith(QLatin1String("AppName")), qPrintable(hover));
    QVERIFY(client.Result(QStringLiteral("textDocument/hover"), At(FUri, 6, 16)).isNull());

    // Signature help inside a call: every parameter, the second one active after the comma.
    const QJsonObject help = client.Result(QStringLiteral("textDocument/signatureHelp"), At(FUri, 11, 14)).toObject();
    const QJsonObject signature = help[QStringLiteral("signatures")][0].toObject();
    const QString label = signature[QStringLiteral("label")].toString();
    QVERIFY2(label.contains(QLatin1String("MsgBox(")), qPrintable(label));
    const QJsonArray parameters = signature[QStringLiteral("parameters")].toArray();
    QCOMPARE(parameters.size(), 3);
    QCOMPARE(help[QStringLiteral("activeParameter")].toInt(), 1);
    const QJsonArray active = parameters[1][QStringLiteral("label")].toArray();
    QVERIFY2(label.mid(active[0].toInt(), active[1].toInt() - active[0].toInt()).contains(QLatin1String("Typ")), qPrintable(label));

    // Document symbols from the outline.
    QStringList symbols;
    Flatten(client.Result(QStringLiteral("textDocument/documentSymbol"), At(FUri, 0, 0)).toArray(), symbols);
    QCOMPARE(symbols, (QStringList{QStringLiteral("[Setup] 3 0"), QStringLiteral("  AppName 7 1"), QStringLiteral("  AppVersion 7 2"),
                                   QStringLiteral("  DefaultDirName 7 3"), QStringLiteral("  Fooo 7 4"), QStringLiteral("[Dirs] 3 5"),
                                   QStringLiteral("  {app}\\d 19 6"), QStringLiteral("[Code] 3 7"), QStringLiteral("  Counter 13 8"),
                                   QStringLiteral("  Show 12 9"), QStringLiteral("  IsReady 12 13"), QStringLiteral("[Components] 3 17"),
                                   QStringLiteral("  main 19 18"), QStringLiteral("[Icons] 3 19"), QStringLiteral("  {group}\\T 19 20")}));

    // Definition: from an entry's Check into [Code], from a use in [Code] to the global variable.
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(FUri, 20, ColumnOf(20, "IsReady") + 2)), FUri),
             QStringLiteral("13:9-16"));
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(FUri, 15, ColumnOf(15, "Counter"))), FUri),
             QStringLiteral("8:4-11"));
    QVERIFY(client.Result(QStringLiteral("textDocument/definition"), At(FUri, 10, 0)).isNull()); // "begin"

    // References of a component, with and without its definition.
    QJsonObject references = At(FUri, 20, ColumnOf(20, "main"));
    references.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}});
    QStringList places;
    for (const QJsonValue& location : client.Result(QStringLiteral("textDocument/references"), references).toArray())
        places.append(Shown(location, FUri));
    QCOMPARE(places, (QStringList{QStringLiteral("18:6-10"), QStringLiteral("20:%1-%2").arg(ColumnOf(20, "main")).arg(ColumnOf(20, "main") + 4)}));
    references.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), false}});
    QCOMPARE(client.Result(QStringLiteral("textDocument/references"), references).toArray().size(), 1);

    // Rename: the name's range first, then one edit per place; a refused name gets a word.
    const QJsonObject prepared = client.Result(QStringLiteral("textDocument/prepareRename"), At(FUri, 13, 10)).toObject();
    QCOMPARE(prepared[QStringLiteral("placeholder")].toString(), QStringLiteral("IsReady"));
    QCOMPARE(Shown(prepared, FUri), QStringLiteral("13:9-16"));
    QJsonObject rename = At(FUri, 13, 10);
    rename.insert(QStringLiteral("newName"), QStringLiteral("IsSet"));
    const QJsonArray edits = client.Result(QStringLiteral("textDocument/rename"), rename)[QStringLiteral("changes")][FUri].toArray();
    places.clear();
    for (const QJsonValue& edit : edits) {
        QCOMPARE(edit[QStringLiteral("newText")].toString(), QStringLiteral("IsSet"));
        places.append(Shown(edit, FUri));
    }
    QCOMPARE(places, (QStringList{QStringLiteral("13:9-16"), QStringLiteral("20:%1-%2").arg(ColumnOf(20, "IsReady")).arg(ColumnOf(20, "IsReady") + 7)}));
    rename.insert(QStringLiteral("newName"), QStringLiteral("Counter"));
    const QJsonObject refused = client.Response(client.Request(QStringLiteral("textDocument/rename"), rename));
    QCOMPARE(refused[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32803);
    QVERIFY2(refused[QStringLiteral("error")][QStringLiteral("message")].toString().contains(QLatin1String("already defined")),
             qPrintable(refused[QStringLiteral("error")][QStringLiteral("message")].toString()));

    // An incremental change that mends the directive: the problem goes, with the new version.
    client.Notify(QStringLiteral("textDocument/didChange"), Change(FUri, 2, {RangeChange(4, 0, 4, 4, QStringLiteral("AppPublisher"))}));
    diagnostics = client.Diagnostics(FUri);
    QCOMPARE(diagnostics[QStringLiteral("version")].toInt(), 2);
    QVERIFY2(!Shown(diagnostics).join('\n').contains(QLatin1String("Fooo")), qPrintable(Shown(diagnostics).join('\n')));

    // A line with characters outside the BMP: positions count UTF-16 units both ways. The "-"
    // typed after the first "😀" (two units) lands between the two, and the problem's columns
    // count two units for each.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    client.Notify(QStringLiteral("textDocument/didChange"),
                  Change(FUri, 3, {RangeChange(6, 0, 6, 19, QStringLiteral("Name: \"%1%1\"; Flags: x").arg(smile)),
                                   RangeChange(6, 9, 6, 9, QStringLiteral("-"))}));
    diagnostics = client.Diagnostics(FUri);
    QCOMPARE(diagnostics[QStringLiteral("version")].toInt(), 3);
    QVERIFY2(Shown(diagnostics).contains(QStringLiteral("6:22-23 E Parameter \"Flags\" includes an unknown flag \"x\"")), qPrintable(Shown(diagnostics).join('\n')));
    symbols.clear();
    Flatten(client.Result(QStringLiteral("textDocument/documentSymbol"), At(FUri, 0, 0)).toArray(), symbols);
    QVERIFY2(symbols.contains(QStringLiteral("  %1-%1 19 6").arg(smile)), qPrintable(symbols.join('\n')));

    // A whole-text change.
    client.Notify(QStringLiteral("textDocument/didChange"),
                  Change(FUri, 4, {QJsonObject{{QStringLiteral("text"), QStringLiteral("[Setup]\nAppName=T\nBogus=1\n")}}}));
    diagnostics = client.Diagnostics(FUri);
    QVERIFY2(Shown(diagnostics).contains(QStringLiteral("2:0-5 E Unrecognized [Setup] section directive \"Bogus\"")), qPrintable(Shown(diagnostics).join('\n')));

    // Closing clears what was published.
    client.Notify(QStringLiteral("textDocument/didClose"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), FUri}}}});
    QVERIFY(client.Diagnostics(FUri)[QStringLiteral("diagnostics")].toArray().isEmpty());
    QCOMPARE(client.Response(client.Request(QStringLiteral("textDocument/hover"), At(FUri, 0, 0)))[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32602);

    // Shutdown answers null; after it requests are refused; exit ends the program with 0.
    const QJsonObject shutdown = client.Response(client.Request(QStringLiteral("shutdown")));
    QVERIFY(shutdown.contains(QStringLiteral("result")) && shutdown[QStringLiteral("result")].isNull());
    QCOMPARE(client.Response(client.Request(QStringLiteral("textDocument/hover"), At(FUri, 0, 0)))[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32600);
    client.Notify(QStringLiteral("exit"), {});
    QCOMPARE(client.ExitCode(), 0);
}

// Definition, references and rename reach into an include file the client never opened: the
// server reads it from the disk, again once it is saved, and follows the #include line's edits.
void TestLspSession::includesNotOpened()
{
    const auto write = [this](const QString& relative, const QByteArray& bytes) {
        const QString path = FDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("inc/Lib/Code.iss"), "function IsReady: Boolean;\r\nbegin\r\n  Result := True;\r\nend;\r\n"
                                              "function Helper: Boolean;\r\nbegin\r\n  Result := IsReady;\r\nend;\r\n");
    write(QStringLiteral("inc/Lib/other.iss"), "\r\nfunction IsReady: Boolean;\r\nbegin\r\nend;\r\n");
    const QString script = QStringLiteral("[Setup]\nAppName=T\n[Files]\nSource: \"a.txt\"; DestDir: \"{app}\"; Check: IsReady\n"
                                          "[Code]\n#include \"lib\\code.iss\"\n");
    const QString uri = QUrl::fromLocalFile(FDir.filePath(QStringLiteral("inc/main.iss"))).toString();
    const auto uriOf = [this](const char* relative) {
        return QUrl::fromLocalFile(QFileInfo(FDir.filePath(QLatin1String(relative))).canonicalFilePath()).toString();
    };
    const QString code = uriOf("inc/Lib/Code.iss");
    const int check = int(script.split(QLatin1Char('\n'))[3].indexOf(QLatin1String("IsReady")));

    TLspClient client(DataDir());
    client.Result(QStringLiteral("initialize"), {{QStringLiteral("capabilities"), QJsonObject{}}});
    client.Notify(QStringLiteral("initialized"), {});
    client.Notify(QStringLiteral("textDocument/didOpen"), Opened(uri, script));

    // Go to Definition of the Check into the include, found in the disk's letter case.
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(uri, 3, check + 1)), uri), code + QStringLiteral(" 0:9-16"));

    // References cover the include: its definition and the call inside it.
    QJsonObject references = At(uri, 3, check);
    references.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}});
    QStringList places;
    for (const QJsonValue& location : client.Result(QStringLiteral("textDocument/references"), references).toArray())
        places.append(Shown(location, uri));
    QCOMPARE(places, (QStringList{code + QStringLiteral(" 0:9-16"), QStringLiteral("3:%1-%2").arg(check).arg(check + 7),
                                  code + QStringLiteral(" 6:12-19")}));

    // Rename edits the script and the include, each under its own address.
    QJsonObject rename = At(uri, 3, check);
    rename.insert(QStringLiteral("newName"), QStringLiteral("CanInstall"));
    const QJsonObject changes = client.Result(QStringLiteral("textDocument/rename"), rename)[QStringLiteral("changes")].toObject();
    QCOMPARE(changes.keys().size(), 2);
    const auto edited = [&](const QString& at) {
        QStringList shown;
        for (const QJsonValue& edit : changes[at].toArray())
            shown.append(Shown(edit, at) + QLatin1Char(' ') + edit[QStringLiteral("newText")].toString());
        return shown;
    };
    QCOMPARE(edited(uri), QStringList{QStringLiteral("3:%1-%2 CanInstall").arg(check).arg(check + 7)});
    QCOMPARE(edited(code), (QStringList{QStringLiteral("0:9-16 CanInstall"), QStringLiteral("6:12-19 CanInstall")}));

    // The include changes on the disk: the index keeps what it read until the file is saved.
    write(QStringLiteral("inc/Lib/Code.iss"), "; moved\r\n\r\nfunction IsReady: Boolean;\r\nbegin\r\nend;\r\n");
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(uri, 3, check)), uri), code + QStringLiteral(" 0:9-16"));
    client.Notify(QStringLiteral("textDocument/didOpen"), Opened(code, QString()));
    client.Notify(QStringLiteral("textDocument/didSave"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), code}}}});
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(uri, 3, check)), uri), code + QStringLiteral(" 2:9-16"));

    // The #include line names another file: the definition follows it.
    client.Notify(QStringLiteral("textDocument/didChange"), Change(uri, 2, {RangeChange(5, 14, 5, 18, QStringLiteral("other"))}));
    QCOMPARE(Shown(client.Result(QStringLiteral("textDocument/definition"), At(uri, 3, check)), uri),
             uriOf("inc/Lib/other.iss") + QStringLiteral(" 1:9-16"));
}

// The real compiler's check under Wine: its error joins the diagnostics after the local ones, a
// change that mends it takes it away once the compiler checked again, and no setup is written.
void TestLspSession::compilerDiagnostics()
{
    const QByteArray prefix = qgetenv("CORVANE_TEST_WINEPREFIX");
    if (prefix.isEmpty() || !QFile::exists(QFileInfo(QStringLiteral(CORVANE_CLI)).absolutePath() + QStringLiteral("/iscmplr-host.exe")))
        CORVANE_MISSING_PREREQUISITE("the compiler host or CORVANE_TEST_WINEPREFIX is missing; scripts/test sets both");
    qputenv("WINEPREFIX", prefix);
    const QString folder = FDir.filePath(QStringLiteral("compiled"));
    QVERIFY(QDir().mkpath(folder));
    const QString uri = QUrl::fromLocalFile(folder + QStringLiteral("/setup.iss")).toString();
    TLspClient client(DataDir(), true);
    client.Result(QStringLiteral("initialize"), {});
    const QString text = QStringLiteral("[Setup]\nAppName=T\nAppVersion=1\nDefaultDirName={autopf}\\T\n"
                                        "[Code]\nprocedure A;\nbegin\n  Foo(1);\nend;\n");
    client.Notify(QStringLiteral("textDocument/didOpen"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), text}}}});
    QCOMPARE(Shown(client.Diagnostics(uri)), QStringList{}); // the local checks leave [Code] calls to the compiler
    const QJsonObject compiled = client.Diagnostics(uri);
    QCOMPARE(Shown(compiled), QStringList{QStringLiteral("7:2-9 E Unknown identifier 'Foo'")});
    QCOMPARE(compiled[QStringLiteral("diagnostics")][0][QStringLiteral("source")].toString(), QStringLiteral("Inno Setup compiler"));

    client.Notify(QStringLiteral("textDocument/didChange"), Change(uri, 2, {RangeChange(7, 2, 7, 9, QStringLiteral("Log('x');"))}));
    QCOMPARE(client.Diagnostics(uri)[QStringLiteral("version")].toInt(), 2); // at once: the compiler's error still shown
    QCOMPARE(Shown(client.Diagnostics(uri)), QStringList{});                  // after its next check
    client.Result(QStringLiteral("shutdown"), {});
    client.Notify(QStringLiteral("exit"), {});
    QCOMPARE(client.ExitCode(), 0);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// The checks follow the open text line by line and keep the include files they read; a save
// (of any document) has them read the files again.
void TestLspSession::savedIncludeIsReadAgain()
{
    const QString folder = FDir.filePath(QStringLiteral("included"));
    QVERIFY(QDir().mkpath(folder));
    const auto writeInclude = [&](const QByteArray& text) {
        QFile include(folder + QStringLiteral("/tasks.iss"));
        QVERIFY(include.open(QIODevice::WriteOnly));
        include.write(text);
    };
    writeInclude("[Tasks]\nName: other; Description: x\n");
    const QString uri = QUrl::fromLocalFile(folder + QStringLiteral("/setup.iss")).toString();
    TLspClient client(DataDir());
    client.Result(QStringLiteral("initialize"), {});
    const QString text = QStringLiteral("[Setup]\nAppName=T\nAppVersion=1\nDefaultDirName={autopf}\\T\n"
                                        "#include \"tasks.iss\"\n[Dirs]\nName: \"{app}\\d\"; Tasks: desk\n");
    client.Notify(QStringLiteral("textDocument/didOpen"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), text}}}});
    QCOMPARE(Shown(client.Diagnostics(uri)), QStringList{QStringLiteral("6:24-28 E Parameter \"Tasks\" includes an unknown task \"desk\"")});

    writeInclude("[Tasks]\nName: desk; Description: x\n");
    client.Notify(QStringLiteral("textDocument/didChange"), Change(uri, 2, {RangeChange(6, 0, 6, 0, QStringLiteral(" "))}));
    QCOMPARE(Shown(client.Diagnostics(uri)), QStringList{QStringLiteral("6:25-29 E Parameter \"Tasks\" includes an unknown task \"desk\"")});
    client.Notify(QStringLiteral("textDocument/didSave"), {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), uri}}}});
    QCOMPARE(Shown(client.Diagnostics(uri)), QStringList{});
    client.Result(QStringLiteral("shutdown"), {});
    client.Notify(QStringLiteral("exit"), {});
    QCOMPARE(client.ExitCode(), 0);
}

// Broken messages get the protocol's errors and the session goes on.
void TestLspSession::badInput()
{
    TLspClient client(DataDir());
    client.Result(QStringLiteral("initialize"), {});
    const QByteArray bad = "{\"jsonrpc\": \"2.0\", \"id\": 5, \"method\"";
    client.Write("Content-Length: " + QByteArray::number(bad.size()) + "\r\n\r\n" + bad);
    QCOMPARE(client.Take([](const QJsonObject& m) { return m.contains(QStringLiteral("error")); })[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32700);

    QCOMPARE(client.Response(client.Request(QStringLiteral("workspace/unknownThing")))[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32601);
    // An unknown notification is ignored; a request about an unopened document is refused with
    // invalid params; a position that is no position too.
    client.Notify(QStringLiteral("$/unknownNotification"), {});
    QCOMPARE(client.Response(client.Request(QStringLiteral("textDocument/completion"), At(QStringLiteral("file:///nowhere.iss"), 0, 0)))[QStringLiteral("error")][QStringLiteral("code")].toInt(), -32602);
    client.Notify(QStringLiteral("textDocument/didOpen"),
                  {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), FUri}, {QStringLiteral("version"), 1}, {QStringLiteral("text"), kScript}}}});
    QCOMPARE(client.Response(client.Request(QStringLiteral("textDocument/hover"),
                                            {{QStringLiteral("textDocument"), QJsonObject{{QStringLiteral("uri"), FUri}}},
                                             {QStringLiteral("position"), QStringLiteral("here")}}))[QStringLiteral("error")][QStringLiteral("code")]
                 .toInt(),
             -32602);
    // The server still answers.
    QVERIFY(client.Result(QStringLiteral("textDocument/hover"), At(FUri, 1, 3)).isObject());
    for (const QJsonObject& message : client.Pending())
        QVERIFY2(message.value(QStringLiteral("method")).toString() == QLatin1String("textDocument/publishDiagnostics"),
                 QJsonDocument(message).toJson().constData());
}

void TestLspSession::exitCodes_data()
{
    QTest::addColumn<bool>("shutdown");
    QTest::addColumn<bool>("exitMessage"); // else the input is closed
    QTest::addColumn<int>("code");
    QTest::newRow("exit after shutdown") << true << true << 0;
    QTest::newRow("exit without shutdown") << false << true << 1;
    QTest::newRow("input closed after shutdown") << true << false << 0;
    QTest::newRow("input closed without shutdown") << false << false << 1;
}

void TestLspSession::exitCodes()
{
    QFETCH(bool, shutdown);
    QFETCH(bool, exitMessage);
    QFETCH(int, code);
    TLspClient client(DataDir());
    client.Result(QStringLiteral("initialize"), {});
    if (shutdown)
        client.Result(QStringLiteral("shutdown"), {});
    if (exitMessage)
        client.Notify(QStringLiteral("exit"), {});
    else
        client.CloseInput();
    QCOMPARE(client.ExitCode(), code);
}

QTEST_GUILESS_MAIN(TestLspSession)
#include "test_lsp_session.moc"
