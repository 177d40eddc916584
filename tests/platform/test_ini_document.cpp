// INI documents (value rules, rewrite layout, files), the comma list form and the version text.
#include "platform/AppVersion.h"
#include "platform/CommaText.h"
#include "platform/CorvaneError.h"
#include "platform/IniDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every section name, each followed by its keys.
QStringList layout(const TIniDocument& ini)
{
    QStringList result;
    for (const TIniDocument::Section& section : ini.Sections()) {
        result.append(QLatin1Char('[') + section.name + QLatin1Char(']'));
        for (const TIniDocument::Entry& entry : section.entries)
            result.append(entry.key);
    }
    return result;
}

// UTF-16 with its mark, each code unit as it is (lone surrogates too).
QByteArray utf16File(const QString& text, bool bigEndian)
{
    // The bytes are built by hand for each code unit rather than through an encoder, so a lone
    // surrogate reaches the file unchanged; FE FF marks big-endian and FF FE marks little-endian.
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        // For example, unit 0xD800 gives a high byte of 0xD8 and a low byte of 0x00, which is
        // written as 00 D8 in little-endian order.
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

class TestIniDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // -99 is the default passed to ReadInteger, so each row expecting -99 is a value rejected as a
    // whole rather than partly read or cut to 32 bits.
    void readsIntegers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "12" << 12;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("hexadecimal") << "0x10" << 16;
        QTest::newRow("hexadecimal capital X, mixed digits") << "0XfF" << 255;
        // Hexadecimal is read as 32 bits and taken as signed: 0xFF000005 = 4278190085, and
        // 4278190085 − 4294967296 = -16777211.
        QTest::newRow("system colour in hexadecimal is negative") << "0xFF000005" << -16777211;
        QTest::newRow("prefix without digits") << "0x" << -99;
        QTest::newRow("hexadecimal beyond 32 bits") << "0x1FFFFFFFF" << -99;
        QTest::newRow("prefix twice") << "0x0x5" << -99;
        // One more than the largest 32-bit int, so it is rejected rather than wrapped.
        QTest::newRow("decimal beyond 32 bits") << "2147483648" << -99;
        QTest::newRow("words") << "yes" << -99;
        QTest::newRow("empty") << "" << -99;
        // A million digits must still end in the default, with no overflow into some other number.
        QTest::newRow("a million digits") << QString(1000000, QLatin1Char('9')) << -99;
    }
    void readsIntegers()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        // The file spells the section and key in lower case while the query spells them in upper
        // case, so a match shows that lookups ignore case.
        const TIniDocument ini = TIniDocument::FromText(QStringLiteral("[s]\nkey=") + value + QLatin1Char('\n'));
        QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("KEY"), -99), expected);
    }

    // ReadBool reads the value as an integer: nonzero is true, zero is false, and text that is not
    // an integer gives the default, so words such as "yes" and "true" are not understood.
    void readsBooleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("two is true") << "[s]\nkey=2" << false << true;
        QTest::newRow("zero is false") << "[s]\nkey=0" << true << false;
        QTest::newRow("hexadecimal zero is false") << "[s]\nkey=0x0" << true << false;
        QTest::newRow("yes is not a number: default false") << "[s]\nkey=yes" << false << false;
        // Gives true only because the default is true, as the row before shows with the default
        // false.
        QTest::newRow("true is not a number: default true") << "[s]\nkey=true" << true << true;
        QTest::newRow("absent key: default") << "[s]\nother=0" << true << true;
    }
    void readsBooleans()
    {
        QFETCH(QString, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        QCOMPARE(TIniDocument::FromText(text).ReadBool(QStringLiteral("s"), QStringLiteral("key"), defaultValue), expected);
    }

    void rewriteKeepsSectionsAndKeysInPlace()
    {
        // The input mixes a key outside any section, a comment, padded names and values, a line
        // without "=", a blank line, CRLF breaks and two keys that differ only in case.
        TIniDocument ini = TIniDocument::FromText(QStringLiteral(
            "outside=dropped\r\n"
            "; a comment\r\n"
            "[Extra]\r\n"
            "  name  =  spaced value  \r\n"
            "garbage line without equals\r\n"
            "\r\n"
            "[settings]\r\n"
            "font_size=12\r\n"
            "FONT_SIZE=13\r\n"
            "  loose words \r\n"
            "tail=kept\r\n"));
        // Matches "font_size" regardless of case, so the first of the two duplicates gets the new
        // value and keeps its own spelling, while "FONT_SIZE=13" stays as it was.
        ini.SetValue(QStringLiteral("SETTINGS"), QStringLiteral("Font_Size"), QStringLiteral("14"));
        ini.SetValue(QStringLiteral("settings"), QStringLiteral("new_key"), QStringLiteral("n"));
        // The section does not exist yet, so it is appended at the end; WriteBool stores true as
        // "1".
        ini.WriteBool(QStringLiteral("proxy"), QStringLiteral("basic_auth"), true);
        // A new key in an existing section goes after that section's last line, before the blank
        // line that ends the section.
        ini.SetValue(QStringLiteral("Extra"), QStringLiteral("added"), QStringLiteral("a"));
        // A line without "=" is no key, yet it stays where it was, before keys added later.
        QVERIFY(!ini.HasKey(QStringLiteral("Extra"), QStringLiteral("garbage line without equals")));
        // Expected text: the key before the first section and the comment are dropped, spaces
        // around names and values are trimmed, CRLF becomes LF, and each section ends with one
        // empty line.
        QCOMPARE(ini.ToText(), QStringLiteral(
            "[Extra]\n"
            "name=spaced value\n"
            "garbage line without equals\n"
            "added=a\n"
            "\n"
            "[settings]\n"
            "font_size=14\n"
            "FONT_SIZE=13\n"
            "loose words\n"
            "tail=kept\n"
            "new_key=n\n"
            "\n"
            "[proxy]\n"
            "basic_auth=1\n"
            "\n"));
        // Of the two case variants, Value returns the first one, which now holds 14.
        QCOMPARE(ini.Value(QStringLiteral("settings"), QStringLiteral("font_size")), QStringLiteral("14"));
    }

    // A line break in a name or value must not start a section or key of its own: the value of
    // a recent file named "a\n[proxy]\nserver=..." would otherwise set a proxy on the next start.
    void lineBreaksDoNotStartSectionsOrKeys_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString payload = QStringLiteral("[proxy]\nserver=host:8080\n");
        QTest::newRow("LF in a value") << "settings" << "recent_files" << "/tmp/a\n" + payload;
        QTest::newRow("CR in a value") << "settings" << "recent_files" << "/tmp/a\r[proxy]\rserver=host:8080\r";
        QTest::newRow("CR LF in a value") << "settings" << "recent_files" << "/tmp/a\r\n[proxy]\r\nserver=host:8080\r\n";
        QTest::newRow("value ending in a line break") << "settings" << "recent_files" << "a\n";
        QTest::newRow("LF in a key") << "settings" << "k\n[proxy]\nserver" << "host:8080";
        QTest::newRow("CR LF in a key") << "settings" << "k\r\nserver" << "host:8080";
        QTest::newRow("section-looking payload in a section name") << "s\n[proxy]\nserver=x\n[t" << "k" << "v";
        // The value holds literal "%0A" and "%25" as well as real line breaks, and after the
        // reread each must come back as it was: the literal codes as text, the breaks as breaks.
        QTest::newRow("percent codes beside a line break") << "settings" << "recent_files" << "100%0A%25%\n%0D%";
    }
    void lineBreaksDoNotStartSectionsOrKeys()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TIniDocument ini = TIniDocument::FromText(QStringLiteral("[settings]\nfont_size=12\n"));
        ini.SetValue(section, key, value);
        const QString text = ini.ToText();

        // One line per section header as any INI reader splits them: nothing else looks like one.
        qsizetype headers = 0;
        // Splits on CRLF, CR or LF, so a lone CR that some readers treat as a line end is counted
        // too.
        for (QStringView line : QStringView(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            headers += line.startsWith(QLatin1Char('['));
        // Any section-looking text that got onto a line of its own would push this count above the
        // number of real sections.
        QCOMPARE(headers, ini.Sections().size());

        const TIniDocument read = TIniDocument::FromText(text);
        QVERIFY(!read.HasSection(QStringLiteral("proxy")));
        // The reread document must have the same sections and keys in the same order, so the
        // payload created no key either.
        QCOMPARE(layout(read), layout(ini));
        QCOMPARE(read.Value(section, key), value);
        QCOMPARE(read.Value(QStringLiteral("settings"), QStringLiteral("font_size")), QStringLiteral("12"));
        // Writing the reread document again gives the same text, so escaping does not grow with
        // each save.
        QCOMPARE(read.ToText(), text);
    }

    // Files without line breaks are written and read as they stand: a "%0A" from another program
    // is no line break, and percent signs are not escaped.
    void percentSignsWithoutLineBreaksStandAsTheyAre()
    {
        // The text ends in "\n\n" because ToText puts an empty line after each section; only then
        // can the output equal the input.
        const QString text = QStringLiteral("[s]\nurl=a%0Ab%25c%\n\n");
        const TIniDocument ini = TIniDocument::FromText(text);
        QCOMPARE(ini.Value(QStringLiteral("s"), QStringLiteral("url")), QStringLiteral("a%0Ab%25c%"));
        QCOMPARE(ini.ToText(), text);
    }

    void filesKeepTheirText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ini"));
        // A new document, not read from any file, must keep characters outside Latin-1 through a
        // save and a read.
        TIniDocument ini;
        ini.SetValue(QStringLiteral("s"), QStringLiteral("path"), QStringLiteral("/home/zoë/中文.iss"));
        ini.SaveToFile(path);
        QCOMPARE(TIniDocument::FromFile(path).Value(QStringLiteral("s"), QStringLiteral("path")), QStringLiteral("/home/zoë/中文.iss"));

        // A file written on Windows: ANSI bytes, not valid UTF-8.
        QFile ansi(dir.filePath(QStringLiteral("ansi.ini")));
        QVERIFY(ansi.open(QIODevice::WriteOnly));
        // The byte 0xE9 alone is not valid UTF-8, so the reader falls back to ANSI, where it reads
        // as "é".
        ansi.write("[s]\r\nname=caf\xe9\r\n");
        ansi.close();
        TIniDocument fromAnsi = TIniDocument::FromFile(ansi.fileName());
        QCOMPARE(fromAnsi.Value(QStringLiteral("s"), QStringLiteral("name")), QStringLiteral("café"));

        // A value without an ANSI form turns the file into UTF-8 rather than into '?'.
        fromAnsi.SetValue(QStringLiteral("s"), QStringLiteral("path"), QStringLiteral("/home/中文.iss"));
        // The save must hold both the old ANSI value and the new value that ANSI cannot hold.
        fromAnsi.SaveToFile(ansi.fileName());
        const TIniDocument reread = TIniDocument::FromFile(ansi.fileName());
        QCOMPARE(reread.Value(QStringLiteral("s"), QStringLiteral("name")), QStringLiteral("café"));
        QCOMPARE(reread.Value(QStringLiteral("s"), QStringLiteral("path")), QStringLiteral("/home/中文.iss"));
    }

    // A file keeps the encoding and mark it was read in: a value nobody changed keeps its bytes,
    // even a lone UTF-16 surrogate that UTF-8 cannot hold.
    void savingKeepsTheFileEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // "%1" is the size value, 1 before the save and 2 after, so only that field differs
        // between the expected bytes.
        const QString loneHigh = QStringLiteral("[s]\nodd=a") + QChar(0xD800) + QStringLiteral("b\nsize=%1\n\n");
        const QString loneLow = QStringLiteral("[s]\nodd=") + QChar(0xDC01) + QStringLiteral("\nsize=%1\n\n");
        QTest::newRow("UTF-16 LE, lone surrogate") << utf16File(loneHigh.arg(1), false) << utf16File(loneHigh.arg(2), false);
        QTest::newRow("UTF-16 BE, lone surrogate") << utf16File(loneLow.arg(1), true) << utf16File(loneLow.arg(2), true);
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF[s]\nname=zo\xC3\xAB\nsize=1\n\n")
                                         << QByteArray("\xEF\xBB\xBF[s]\nname=zo\xC3\xAB\nsize=2\n\n");
        QTest::newRow("ANSI without mark") << QByteArray("[s]\nname=caf\xE9\nsize=1\n\n")
                                           << QByteArray("[s]\nname=caf\xE9\nsize=2\n\n");
    }
    void savingKeepsTheFileEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        TIniDocument ini = TIniDocument::FromFile(path);
        // Only "size" changes; the comparison is over the whole file, mark included, so a changed
        // mark, byte order or untouched value fails the test.
        ini.WriteInteger(QStringLiteral("s"), QStringLiteral("size"), 2);
        ini.SaveToFile(path);
        // The same QFile is reopened after close(), now for reading the saved bytes.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }

    void badFiles()
    {
        QTemporaryDir dir;
        // Binary bytes and garbage around one good value.
        QFile binary(dir.filePath(QStringLiteral("binary.ini")));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        static const char bytes[] = "\x00\xff\xfe[\x01]\n=\n[s]\n\x00junk\xff\nkey=5\n[";
        // sizeof − 1 drops only the literal's terminating NUL; the NULs inside the data are
        // written too.
        binary.write(bytes, sizeof bytes - 1);
        binary.close();
        // Among NULs, stray bytes, a key line with no name and an open "[" at the end, the one
        // good value must still be read.
        QCOMPARE(TIniDocument::FromFile(binary.fileName()).ReadInteger(QStringLiteral("s"), QStringLiteral("key"), 0), 5);

        // A missing file gives an empty document rather than an error.
        QVERIFY(TIniDocument::FromFileIfExists(dir.filePath(QStringLiteral("missing.ini"))).Sections().isEmpty());
        // A path naming a folder rather than a file must throw, unlike a missing file.
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, TIniDocument::FromFileIfExists(dir.path()));
        QVERIFY_THROWS_EXCEPTION(ECorvaneError, TIniDocument().SaveToFile(dir.filePath(QStringLiteral("no/such/folder/a.ini"))));
    }

    void commaTextReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Empty, blank and quoted entries each count as an entry of their own; nothing is trimmed
        // inside quotes.
        QTest::newRow("empty and blank entries are entries")
            << "a.iss,,\" \",b.iss" << QStringList{"a.iss", "", " ", "b.iss"};
        QTest::newRow("quoted path with a space is one entry") << "\"/x y/a.iss\"" << QStringList{"/x y/a.iss"};
        // Outside quotes a space ends an entry, just as a comma does.
        QTest::newRow("unquoted path with a space is two") << "/x y/a.iss" << QStringList{"/x", "y/a.iss"};
        QTest::newRow("doubled quote") << "\"a\"\"b\",c" << QStringList{"a\"b", "c"};
        QTest::newRow("text after a closing quote is another entry") << "\"a\"b" << QStringList{"a", "b"};
        // With no closing quote, everything after the opening quote, commas included, is one
        // entry.
        QTest::newRow("unterminated quote takes the rest") << "\"open, end" << QStringList{"open, end"};
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        // Blanks, tabs included, around unquoted entries are trimmed and do not make extra
        // entries.
        QTest::newRow("blanks around commas") << "  a \t, b  " << QStringList{"a", "b"};
        // Empty text gives no entries, whereas "a," above gives an empty entry after the comma.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void commaTextReads()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(platform::FromCommaText(text), expected);
    }

    void commaTextWrites_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringList{"a.iss", "b.iss"} << "a.iss,b.iss";
        // Entries holding a space, comma, quote or control character are quoted, and an inner
        // quote is doubled.
        QTest::newRow("space, comma, quote and control character are quoted")
            << QStringList{"/x y", "a,b", "q\"q", "t\tt"} << "\"/x y\",\"a,b\",\"q\"\"q\",\"t\tt\"";
        QTest::newRow("empty list") << QStringList{} << "";
    }
    void commaTextWrites()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, expected);
        QCOMPARE(platform::ToCommaText(list), expected);
        // Reading the written text must give back the same list, so the two forms agree.
        QCOMPARE(platform::FromCommaText(expected), list);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("build");
        // The build part is padded to four digits in the text but read as the number 123.
        QTest::newRow("build padded to four digits") << "1.2.0.123" << "1.2.0.0123" << 123;
        // A version without a build part counts as build 0, written as "0000".
        QTest::newRow("no build part") << "0.1.0" << "0.1.0.0000" << 0;
        // A build longer than four digits is written in full, not cut.
        QTest::newRow("long build") << "1.2.3.45678" << "1.2.3.45678" << 45678;
    }
    void versionText()
    {
        QFETCH(QString, version);
        QFETCH(QString, text);
        QFETCH(int, build);
        QCOMPARE(TAppVersion::FromString(version).Text(), text);
        QCOMPARE(TAppVersion::FromString(version).Build, build);
    }
};

QTEST_GUILESS_MAIN(TestIniDocument)
#include "test_ini_document.moc"
