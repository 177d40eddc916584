// The language server's two lowest parts on their own: reading framed messages from a stream
// that arrives in pieces, and a document kept from the client's ranged changes.
#include "lsp/JsonRpcFraming.h"
#include "lsp/LspDocument.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QByteArray Framed(const QByteArray& body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Each incoming message as the rows write it: its "method" or "E<code>".
QStringList Shown(const QList<TJsonRpcIncoming>& incoming)
{
    QStringList shown;
    for (const TJsonRpcIncoming& in : incoming)
        shown.append(in.errorCode != 0 ? QStringLiteral("E%1").arg(in.errorCode) : in.message.value(QStringLiteral("method")).toString());
    return shown;
}

} // namespace

class TestLspProtocol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framing_data();
    void framing();
    void frameRoundTrip();
    void replace_data();
    void replace();
};

void TestLspProtocol::framing_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("pieceSize"); // 0: all at once
    QTest::addColumn<QStringList>("expected");

    const QByteArray a = Framed(R"({"jsonrpc":"2.0","method":"a"})");
    const QByteArray b = Framed(R"({"jsonrpc":"2.0","method":"b","params":{"text":"é😀"}})");
    QTest::newRow("two messages in one read") << a + b << 0 << QStringList{"a", "b"};
    QTest::newRow("one byte at a time") << a + b << 1 << QStringList{"a", "b"};
    QTest::newRow("pieces across the header's end") << a + b << 7 << QStringList{"a", "b"};
    QTest::newRow("other header fields are ignored")
        << QByteArray("Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length: 30\r\n\r\n"
                      R"({"jsonrpc":"2.0","method":"a"})") + b
        << 0 << QStringList{"a", "b"};
    QTest::newRow("bad JSON is a parse error, the next message is read")
        << Framed("{\"jsonrpc\":") + a << 3 << QStringList{"E-32700", "a"};
    QTest::newRow("JSON that is no object is an invalid request") << Framed("[1,2]") + a << 0 << QStringList{"E-32600", "a"};
    QTest::newRow("a header without a length is dropped")
        << QByteArray("Content-Type: x\r\n\r\n") + a << 0 << QStringList{"E-32700", "a"};
    QTest::newRow("an unfinished message waits") << a + b.left(b.size() - 1) << 0 << QStringList{"a"};
}

void TestLspProtocol::framing()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, pieceSize);
    QFETCH(QStringList, expected);
    TJsonRpcReader reader;
    QList<TJsonRpcIncoming> incoming;
    const int step = pieceSize > 0 ? pieceSize : int(stream.size());
    for (qsizetype at = 0; at < stream.size(); at += step)
        incoming += reader.Feed(stream.mid(at, step));
    QCOMPARE(Shown(incoming), expected);
}

// What the server writes, the reader takes back whole, non-ASCII text included (the length
// counts bytes, not characters).
void TestLspProtocol::frameRoundTrip()
{
    const QJsonObject message{{QStringLiteral("method"), QStringLiteral("x")}, {QStringLiteral("text"), QStringLiteral("é😀\r\n")}};
    const QByteArray framed = TJsonRpcReader::Frame(message);
    QVERIFY(framed.startsWith("Content-Length: " + QByteArray::number(QJsonDocument(message).toJson(QJsonDocument::Compact).size()) + "\r\n\r\n"));
    TJsonRpcReader reader;
    const QList<TJsonRpcIncoming> incoming = reader.Feed(framed + framed);
    QCOMPARE(incoming.size(), 2);
    QCOMPARE(incoming[1].message, message);
}

void TestLspProtocol::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("range"); // start line, character, end line, character
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a character typed") << "ab\r\ncd\r\n" << QList<int>{1, 1, 1, 1} << "x" << "ab\r\ncxd\r\n";
    QTest::newRow("after a character outside the BMP (two UTF-16 units)")
        << QString::fromUtf8("a\xF0\x9F\x98\x80" "b\n") << QList<int>{0, 3, 0, 3} << "x" << QString::fromUtf8("a\xF0\x9F\x98\x80xb\n");
    QTest::newRow("a character outside the BMP deleted") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b\n") << QList<int>{0, 1, 0, 3} << ""
                                                         << "ab\n";
    QTest::newRow("a line break typed keeps the line's own break")
        << "ab\r\ncd\nef" << QList<int>{1, 1, 1, 1} << "\n" << "ab\r\nc\nd\nef";
    QTest::newRow("lines joined") << "ab\r\ncd\r\nef\r\n" << QList<int>{0, 1, 2, 1} << "-" << "a-f\r\n";
    QTest::newRow("text added after the last line break") << "ab\n" << QList<int>{1, 0, 1, 0} << "cd" << "ab\ncd";
    QTest::newRow("positions past the end stand at the end") << "ab\ncd" << QList<int>{1, 9, 7, 0} << "!" << "ab\ncd!";
    QTest::newRow("a range given backwards") << "abcd" << QList<int>{0, 3, 0, 1} << "" << "ad";
    QTest::newRow("everything replaced") << "ab\r\ncd\r\n" << QList<int>{0, 0, 2, 0} << "x\ny\n" << "x\ny\n";
    QTest::newRow("an empty document") << "" << QList<int>{0, 0, 0, 0} << "[Setup]\n" << "[Setup]\n";
}

void TestLspProtocol::replace()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, range);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);
    TLspDocument document(QStringLiteral("file:///tmp/a.iss"), text, 1);
    QCOMPARE(document.FileName(), QStringLiteral("/tmp/a.iss"));
    document.Replace({range[0], range[1]}, {range[2], range[3]}, inserted);
    QCOMPARE(document.Lines().text(), expected);
    // The outline follows the change as if read afresh.
    TLspDocument fresh(QStringLiteral("untitled:1"), expected, 1);
    QCOMPARE(document.Symbols().size(), fresh.Symbols().size());
}

QTEST_APPLESS_MAIN(TestLspProtocol)
#include "test_lsp_protocol.moc"
