// Decoding and encoding script files: what the user sees, and an unchanged save writing the same bytes.
#include "platform/TextFileCodec.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// QByteArray built from a plain char pointer stops at the first NUL, so the size is passed to keep
// embedded NUL bytes.
QByteArray bytesOf(const char* data, qsizetype size)
{
    return QByteArray(data, size);
}

// Builds text holding lone surrogates, which a string literal cannot spell.
QString withUnit(const char* before, char16_t unit, const char* after)
{
    // fromLatin1 turns each byte into the code point of the same value, so "\xE9" in before or
    // after stands for "é".
    return QString::fromLatin1(before) + QChar(unit) + QString::fromLatin1(after);
}

// Bytes mixing ASCII, well-formed UTF-8 of every length and stray bytes, so that kept invalid
// bytes sit next to real characters.
QByteArray mixedBytes(QRandomGenerator& random)
{
    // bounded(12) gives 0 to 11 pieces, so the data ranges from empty to eleven pieces.
    QByteArray bytes;
    const int pieces = random.bounded(12);
    for (int i = 0; i < pieces; ++i) {
        switch (random.bounded(3)) {
        case 0:
            bytes += char(random.bounded(0x80));
            break;
        case 1: {
            // Any code point from 0x80 up to the last one, giving UTF-8 sequences of two, three
            // and four bytes.
            char32_t c = random.bounded(0x80, 0x110000);
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFEFF;
            bytes += QString::fromUcs4(&c, 1).toUtf8();
            break;
        }
        default:
            // A lone byte from 0x80 to 0xFF, which is seldom valid UTF-8 on its own.
            bytes += char(random.bounded(0x80, 0x100));
        }
    }
    return bytes;
}

} // namespace

class TestTextFileCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Binary data is told from text by its share of control bytes, so that a stray NUL byte in
    // a script does not make it binary.
    void binaryDataIsToldFromText_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("binary");
        // A 16-byte block repeated 8 times gives 128 bytes, many of them NUL or other control
        // bytes.
        const QByteArray exe = QByteArray("MZ\x90\0\3\0\0\0\4\0\0\0\xFF\xFF\0\0", 16).repeated(8);
        QTest::newRow("program header") << exe << true;
        // One NUL in a short line of text must not make the file binary.
        QTest::newRow("short text with a NUL byte") << QByteArray("a\0b\r\n", 5) << false;
        QTest::newRow("long text with a few NUL bytes")
            << (QByteArray("Source: a.txt; DestDir: {app}\r\n").repeated(20) + QByteArray("\0\0\0", 3)) << false;
        QTest::newRow("tabs, form feeds, escape, end-of-file mark") << QByteArray("\t\f\x1B\x1A\v\r\n").repeated(40) << false;
        QTest::newRow("UTF-16 with its mark") << QByteArray("\xFF\xFE" "a\0b\0c\0\r\0\n\0", 12).repeated(30) << false;
        // The same units as the row before, but without the mark half the bytes are NUL, so it
        // counts as binary.
        QTest::newRow("UTF-16 without a mark") << QByteArray("a\0b\0c\0\r\0\n\0", 10).repeated(30) << true;
        // Empty data is not binary.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void binaryDataIsToldFromText()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, binary);
        QCOMPARE(platform::LooksBinary(head), binary);
    }

    void unchangedTextIsWrittenBackAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved"); // empty: the bytes themselves

        // An empty "saved" column means the encoder must give back the input bytes themselves.
        const QByteArray same;

        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D come back as the code points of the same value, while
        // 0x80 and 0x9F become other characters, so every byte has a form that encodes back to it.
        QTest::newRow("ansi, bytes 0x80-0x9f")
            << QByteArray("a=\x80\x81\x8D\x8F\x90\x9D\x9F\r\n") << int(TTextFormat::Ansi) << true
            << QStringLiteral(u"a=\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\r\n") << same;
        QTest::newRow("ansi, latin accent") << QByteArray("AppName=Caf\xE9\r\n") << int(TTextFormat::Ansi) << true
                                            << QStringLiteral(u"AppName=Caf\u00E9\r\n") << same;
        QTest::newRow("pure ascii is ansi") << QByteArray("[Setup]\r\nAppName=x\r\n") << int(TTextFormat::Ansi)
                                            << true << QStringLiteral("[Setup]\r\nAppName=x\r\n") << same;

        QTest::newRow("utf-8 without mark, accent")
            << QByteArray("AppName=Caf\xC3\xA9\r\n") << int(TTextFormat::Utf8) << true
            << QStringLiteral(u"AppName=Caf\u00E9\r\n") << same;
        QTest::newRow("utf-8 without mark, four-byte character")
            << QByteArray("a=\xF0\x9F\x98\x80 \xE2\x82\xAC\n") << int(TTextFormat::Utf8) << true
            << QStringLiteral(u"a=\U0001F600 \u20AC\n") << same;
        // Without a mark, one invalid byte makes the whole file ANSI, so even the valid pair C3 A9
        // reads as two characters.
        QTest::newRow("no mark, invalid utf-8 is ansi")
            << QByteArray("a=\xC3\xA9\xFF\r\n") << int(TTextFormat::Ansi) << true
            << QStringLiteral(u"a=\u00C3\u00A9\u00FF\r\n") << same;
        QTest::newRow("no mark, overlong utf-8 is ansi")
            << QByteArray("a=\xC0\xAF") << int(TTextFormat::Ansi) << true << QStringLiteral(u"a=\u00C0\u00AF") << same;
        // In ANSI the three bytes read as U+00ED, U+00A0 and U+20AC, the last one as in the 0x80
        // row above.
        QTest::newRow("no mark, utf-8 encoded surrogate is ansi")
            << QByteArray("\xED\xA0\x80") << int(TTextFormat::Ansi) << true << QStringLiteral(u"\u00ED\u00A0\u20AC")
            << same;
        QTest::newRow("no mark, truncated utf-8 at the end is ansi")
            << QByteArray("a\xE2\x82") << int(TTextFormat::Ansi) << true << QStringLiteral(u"a\u00E2\u201A") << same;

        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF[Setup]\r\nAppName=Caf\xC3\xA9\r\n")
                                    << int(TTextFormat::Utf8Bom) << true
                                    << QStringLiteral(u"[Setup]\r\nAppName=Caf\u00E9\r\n") << same;
        // Only a mark gives empty text, yet the format stays Utf8Bom, so saving writes the mark
        // back.
        QTest::newRow("utf-8 mark, nothing after it")
            << QByteArray("\xEF\xBB\xBF") << int(TTextFormat::Utf8Bom) << true << QString() << same;
        // Only the first mark is removed; the second one stays in the text as U+FEFF.
        QTest::newRow("utf-8 mark doubled") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n")
                                            << int(TTextFormat::Utf8Bom) << true << QStringLiteral(u"\uFEFFa\r\n")
                                            << same;
        QTest::newRow("utf-16 le mark doubled")
            << bytesOf("\xFF\xFE\xFF\xFE" "a\0\r\0\n\0", 10) << int(TTextFormat::Utf16LE) << true
            << QStringLiteral(u"\uFEFFa\r\n") << same;
        QTest::newRow("utf-16 be mark doubled")
            << bytesOf("\xFE\xFF\xFE\xFF" "\0a\0\r\0\n", 10) << int(TTextFormat::Utf16BE) << true
            << QStringLiteral(u"\uFEFFa\r\n") << same;

        // With a mark, invalid bytes do not switch the file to ANSI: each one is kept as the unit
        // 0xDC00 plus the byte, so 0xFF becomes U+DCFF, and the decode reports that it was not
        // clean.
        QTest::newRow("utf-8 mark, invalid byte")
            << QByteArray("\xEF\xBB\xBF[Files]\r\nSource: a\xFF\xC3\xA9.txt\r\n") << int(TTextFormat::Utf8Bom) << false
            << withUnit("[Files]\r\nSource: a", 0xDCFF, "\xE9.txt\r\n") << same;
        // An encoded surrogate is kept byte by byte as three units: ED, A0 and 80 become U+DCED,
        // U+DCA0 and U+DC80.
        QTest::newRow("utf-8 mark, encoded surrogate")
            << QByteArray("\xEF\xBB\xBF" "a\xED\xA0\x80") << int(TTextFormat::Utf8Bom) << false
            << withUnit("a", 0xDCED, "") + QChar(0xDCA0) + QChar(0xDC80) << same;
        QTest::newRow("utf-8 mark, truncated character at the end")
            << QByteArray("\xEF\xBB\xBF" "a\xF0\x9F\x98") << int(TTextFormat::Utf8Bom) << false
            << withUnit("a", 0xDCF0, "") + QChar(0xDC9F) + QChar(0xDC98) << same;

        // Bytes 01 04 give U+0401, and the pair 3D D8 00 DE gives the units D83D DE00, which make
        // U+1F600.
        QTest::newRow("utf-16 le") << bytesOf("\xFF\xFE[\0S\0]\0\r\0\n\0\x01\x04\x3D\xD8\x00\xDE", 18)
                                   << int(TTextFormat::Utf16LE) << true << QStringLiteral(u"[S]\r\n\u0401\U0001F600")
                                   << same;
        QTest::newRow("utf-16 be") << bytesOf("\xFE\xFF\0[\0S\0]\0\r\0\n\x04\x01\xD8\x3D\xDE\x00", 18)
                                   << int(TTextFormat::Utf16BE) << true << QStringLiteral(u"[S]\r\n\u0401\U0001F600")
                                   << same;
        // A lone surrogate stays in the text as it is, and the decode reports it.
        QTest::newRow("utf-16 le, lone high surrogate")
            << bytesOf("\xFF\xFE" "a\0\x00\xD8" "b\0", 8) << int(TTextFormat::Utf16LE) << false
            << withUnit("a", 0xD800, "b") << same;
        QTest::newRow("utf-16 be, lone low surrogate")
            << bytesOf("\xFE\xFF" "\0a\xDC\x00\0b", 8) << int(TTextFormat::Utf16BE) << false
            << withUnit("a", 0xDC00, "b") << same;
        QTest::newRow("utf-16 le, high surrogate at the end")
            << bytesOf("\xFF\xFE" "a\0\x3D\xD8", 6) << int(TTextFormat::Utf16LE) << false
            << withUnit("a", 0xD83D, "") << same;
        // Seven bytes are the mark, two units and one byte left over; that byte is dropped, so the
        // save is six bytes, yet encoding the decoded text is still exact.
        QTest::newRow("utf-16 le, odd final byte")
            << bytesOf("\xFF\xFE" "a\0b\0c", 7) << int(TTextFormat::Utf16LE) << false << QStringLiteral("ab")
            << bytesOf("\xFF\xFE" "a\0b\0", 6);
        QTest::newRow("utf-16 be, odd final byte")
            << bytesOf("\xFE\xFF" "\0a\0", 5) << int(TTextFormat::Utf16BE) << false << QStringLiteral("a")
            << bytesOf("\xFE\xFF" "\0a", 4);

        // NUL bytes stay in the text as U+0000 in each encoding.
        QTest::newRow("nul bytes, ansi") << bytesOf("\0a=\0\xE9\r\n\0", 8) << int(TTextFormat::Ansi) << true
                                         << QString::fromUtf16(u"\0a=\0\u00E9\r\n\0", 8) << same;
        QTest::newRow("nul bytes, utf-8 without mark")
            << bytesOf("\0a=\xC3\xA9\0", 6) << int(TTextFormat::Utf8) << true
            << QString::fromUtf16(u"\0a=\u00E9\0", 5) << same;
        QTest::newRow("nul bytes, utf-8 mark") << bytesOf("\xEF\xBB\xBF\0a\0", 6) << int(TTextFormat::Utf8Bom)
                                               << true << QString::fromUtf16(u"\0a\0", 3) << same;
        QTest::newRow("nul units, utf-16 le") << bytesOf("\xFF\xFE\0\0a\0\0\0", 8) << int(TTextFormat::Utf16LE)
                                              << true << QString::fromUtf16(u"\0a\0", 3) << same;
    }
    void unchangedTextIsWrittenBackAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, clean);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);

        QString decoded;
        TTextFormat format;
        QString problem;
        // The result tells whether the decode was clean, and the problem text is set exactly when
        // it was not.
        QCOMPARE(platform::DecodeTextFile(bytes, decoded, format, &problem), clean);
        QCOMPARE(int(format.encoding), encoding);
        QCOMPARE(decoded, text);
        QCOMPARE(problem.isEmpty(), clean);

        bool lossless = false;
        // Every row, clean or not, must encode back without loss.
        QCOMPARE(platform::EncodeTextFile(decoded, format.encoding, &lossless), saved.isEmpty() ? bytes : saved);
        QVERIFY(lossless);
    }

    void anyBytesAreWrittenBackAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::newRow("no mark") << QByteArray();
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("utf-16 le mark") << QByteArray("\xFF\xFE");
        QTest::newRow("utf-16 be mark") << QByteArray("\xFE\xFF");
    }
    void anyBytesAreWrittenBackAsTheyWere()
    {
        QFETCH(QByteArray, mark);
        // A fixed seed makes the 2000 cases the same on each run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (int i = 0; i < 2000; ++i) {
            QByteArray bytes = mark + mixedBytes(random);
            // With a UTF-16 mark the length is cut to even, because an odd final byte is dropped
            // on decode and could not be written back.
            if (mark.startsWith('\xFF') || mark.startsWith('\xFE'))
                bytes.chop(bytes.size() % 2);
            else if (mark.isEmpty() && (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
                                        || bytes.startsWith("\xFE\xFF")))
                continue;
            QString text;
            TTextFormat format;
            // The result is ignored: unclean decodes must round-trip as well.
            platform::DecodeTextFile(bytes, text, format);
            bool lossless = false;
            QCOMPARE(platform::EncodeTextFile(text, format.encoding, &lossless), bytes);
            QVERIFY(lossless);
        }
    }

    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lossless");

        QTest::newRow("utf-8 without mark writes no mark")
            << QStringLiteral(u"Caf\u00E9") << int(TTextFormat::Utf8) << QByteArray("Caf\xC3\xA9") << true;
        // U+DC80 is a kept byte and is written back as the single byte 0x80.
        QTest::newRow("kept invalid byte, utf-8 without mark")
            << withUnit("a", 0xDC80, "b") << int(TTextFormat::Utf8) << QByteArray("a\x80" "b") << true;
        // A lone high surrogate has no UTF-8 form and no kept byte, so it is written as "?" and
        // the result is not lossless.
        QTest::newRow("lone high surrogate has no utf-8 form")
            << withUnit("a", 0xD800, "") << int(TTextFormat::Utf8) << QByteArray("a?") << false;
        // Kept bytes run from U+DC80 to U+DCFF, so U+DC7F is no kept byte and becomes "?".
        QTest::newRow("lone low surrogate below the kept bytes has no utf-8 form")
            << withUnit("a", 0xDC7F, "") << int(TTextFormat::Utf8Bom) << QByteArray("\xEF\xBB\xBF" "a?")
            << false;
        // A full surrogate pair is encoded as one four-byte character, and the kept unit after it
        // as its byte 0xFF.
        QTest::newRow("surrogate pair before a kept byte, utf-8")
            << QStringLiteral(u"\U0001F600") + QChar(0xDCFF) << int(TTextFormat::Utf8)
            << QByteArray("\xF0\x9F\x98\x80\xFF") << true;
        // In ANSI a kept byte is not written back as the byte; it becomes "?".
        QTest::newRow("kept invalid byte has no ansi form")
            << withUnit("a", 0xDCFF, "") << int(TTextFormat::Ansi) << QByteArray("a?") << false;
        // U+0416 has no ANSI form, so it is written as "?".
        QTest::newRow("character outside ansi") << QStringLiteral(u"\u0416") << int(TTextFormat::Ansi)
                                                << QByteArray("?") << false;
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lossless);

        // Starts opposite to the expected flag, so the test shows that EncodeTextFile sets it.
        bool wasLossless = !lossless;
        QCOMPARE(platform::EncodeTextFile(text, TTextFormat::Encoding(encoding), &wasLossless), bytes);
        QCOMPARE(wasLossless, lossless);
    }

    void lineBreakOfMostBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineBreak");

        // Text without breaks gets CRLF.
        QTest::newRow("no breaks") << QStringLiteral("abc") << QStringLiteral("\r\n");
        QTest::newRow("crlf only") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("\r\n");
        QTest::newRow("lf only") << QStringLiteral("a\nb\n") << QStringLiteral("\n");
        QTest::newRow("cr only") << QStringLiteral("a\rb\r") << QStringLiteral("\r");
        QTest::newRow("crlf majority with a lone cr") << QStringLiteral("a\r\nb\r\nc\rd") << QStringLiteral("\r\n");
        QTest::newRow("lf majority with a crlf") << QStringLiteral("a\nb\nc\r\n") << QStringLiteral("\n");
        QTest::newRow("cr majority with an lf") << QStringLiteral("a\rb\rc\n") << QStringLiteral("\r");
        // LF then CR is read as two breaks, LF and a lone CR: here LF counts 2, CR 1 and CRLF 1,
        // so LF wins.
        QTest::newRow("lf cr counts as two breaks") << QStringLiteral("a\n\rb\nc\r\n") << QStringLiteral("\n");
        QTest::newRow("lf and crlf tie") << QStringLiteral("a\nb\r\n") << QStringLiteral("\r\n");
        // A tie goes to CRLF even when neither tied break is CRLF.
        QTest::newRow("lf and cr tie") << QStringLiteral("a\nb\r") << QStringLiteral("\r\n");
    }
    void lineBreakOfMostBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineBreak);
        QCOMPARE(platform::DetectLineBreak(text), lineBreak);
    }
};

QTEST_GUILESS_MAIN(TestTextFileCodec)
#include "test_text_file_codec.moc"
