// Registry export files read as [Registry] entries: the value kinds, continuation lines, the
// default value, deletions, both file formats, and damaged input.
#include "model/RegistryImport.h"
#include "platform/TextFileCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Header of a version 5 export followed by its blank line; most rows prefix it so that only the
// body differs.
const QString kV5 = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n");

// Renders each parsed entry as its script line via AsText, in parse order, so the rows can compare
// plain string lists.
QStringList linesOf(const TRegistryImport& import)
{
    QStringList lines;
    for (const auto& entry : import.entries)
        lines.append(entry->AsText());
    return lines;
}

} // namespace

class TestRegistryImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row holds export text, the expected entry lines and a problem count. The expected lines
    // show the conversions: export escapes are undone, and a "{" in data or subkey is doubled. A
    // double quote inside quoted data is doubled, and data with spaces is quoted. "@" gives an
    // entry without ValueName, and a dword becomes "$" plus its eight hex digits.
    void values_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("problems");
        QTest::newRow("string with spaces, escapes and braces")
            << kV5 + "[HKEY_CURRENT_USER\\Software\\My App]\r\n\"Path\"=\"C:\\\\Program Files\\\\{x} \\\"q\\\"\"\r\n"
            << QStringList{"Root: HKCU; SubKey: \"Software\\My App\"; ValueName: Path; "
                           "ValueData: \"C:\\Program Files\\{{x} \"\"q\"\"\"; ValueType: string; "}
            << 0;
        QTest::newRow("dword and the default value")
            << kV5 + "[HKEY_LOCAL_MACHINE\\Software\\A]\r\n@=\"default\"\r\n\"Count\"=dword:0000000a\r\n"
            << QStringList{"Root: HKLM; SubKey: Software\\A; ValueData: default; ValueType: string; ",
                           "Root: HKLM; SubKey: Software\\A; ValueName: Count; ValueData: $0000000a; ValueType: dword; "}
            << 0;
        // A trailing backslash continues the hex list on the next line; the continuation's leading
        // spaces are dropped, and the bytes are joined with spaces into quoted binary data.
        QTest::newRow("binary continued over lines")
            << kV5 + "[HKEY_CLASSES_ROOT\\.abc]\r\n\"Bin\"=hex:01,02,\\\r\n  03,ff\r\n"
            << QStringList{"Root: HKCR; SubKey: .abc; ValueName: Bin; ValueData: \"01 02 03 ff\"; ValueType: binary; "} << 0;
        // These hex kinds are decoded as UTF-16 text or little-endian numbers. The qword's eight
        // bytes appear reversed as $8000000000000001, and the multi-string parts are joined with
        // {break}.
        QTest::newRow("expandable, multi-string and qword in UTF-16")
            << kV5 + "[HKEY_CURRENT_USER\\K]\r\n\"E\"=hex(2):25,00,54,00,25,00,00,00\r\n"
                     "\"M\"=hex(7):61,00,00,00,7b,00,00,00,00,00\r\n\"Q\"=hex(b):01,00,00,00,00,00,00,80\r\n"
            << QStringList{"Root: HKCU; SubKey: K; ValueName: E; ValueData: %T%; ValueType: expandsz; ",
                           "Root: HKCU; SubKey: K; ValueName: M; ValueData: a{break}{{; ValueType: multisz; ",
                           "Root: HKCU; SubKey: K; ValueName: Q; ValueData: $8000000000000001; ValueType: qword; "}
            << 0;
        // Under the REGEDIT4 header the same hex(2) form is read one byte per character rather
        // than as UTF-16.
        QTest::newRow("REGEDIT4 expandable string in ANSI")
            << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"E\"=hex(2):25,54,e9,00\r\n"
            << QStringList{"Root: HKCU; SubKey: K; ValueName: E; ValueData: %T\u00e9; ValueType: expandsz; "} << 0;
        // "[-" deletes a whole key and "=-" deletes one value; both become ValueType none with the
        // matching flag and no data.
        QTest::newRow("deleted key and deleted value")
            << kV5 + "[-HKEY_CURRENT_USER\\Old]\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"Gone\"=-\r\n"
            << QStringList{"Root: HKCU; SubKey: Old; ValueType: none; Flags: deletekey; ",
                           "Root: HKCU; SubKey: K; ValueName: Gone; ValueType: none; Flags: deletevalue; "}
            << 0;
        QTest::newRow("GUID key keeps its braces as the compiler reads them")
            << kV5 + "[HKEY_CLASSES_ROOT\\CLSID\\{0A-1B}]\r\n@=\"x\"\r\n"
            << QStringList{"Root: HKCR; SubKey: CLSID\\{{0A-1B}; ValueData: x; ValueType: string; "} << 0;
        // Damaged values are named; the values around them are still read.
        QTest::newRow("bad escape") << kV5 + "[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\\qy\"\r\n\"B\"=\"ok\"\r\n"
                                    << QStringList{"Root: HKCU; SubKey: K; ValueName: B; ValueData: ok; ValueType: string; "}
                                    << 1;
        // A byte written with one digit rejects the whole value, leaving no entries and one
        // problem.
        QTest::newRow("odd-length hex byte") << kV5 + "[HKEY_CURRENT_USER\\K]\r\n\"A\"=hex:01,2,03\r\n" << QStringList{} << 1;
        // Values under an unrecognised root are not emitted, while the next key with a known root
        // reads normally; this row expects two problems.
        QTest::newRow("unknown root skips the key's values")
            << kV5 + "[HKEY_NOWHERE\\K]\r\n\"A\"=\"x\"\r\n[HKEY_USERS\\K]\r\n\"B\"=\"y\"\r\n"
            << QStringList{"Root: HKU; SubKey: K; ValueName: B; ValueData: y; ValueType: string; "} << 2;
        // Without a header line nothing is read, and exactly one problem is reported.
        QTest::newRow("no header") << "[HKEY_CURRENT_USER\\K]\r\n\"B\"=\"y\"\r\n" << QStringList{} << 1;
        // A string with CR LF (exported as hex(1) or hex(2)) cannot be one entry line.
        QTest::newRow("a string value holding CR LF is left out")
            << kV5 + "[HKEY_CURRENT_USER\\K]\r\n\"Two\"=hex(1):61,00,0d,00,0a,00,62,00,00,00\r\n"
                     "\"E\"=hex(2):61,00,0a,00,00,00\r\n\"B\"=\"y\"\r\n"
            << QStringList{"Root: HKCU; SubKey: K; ValueName: B; ValueData: y; ValueType: string; "} << 2;
    }
    // Beyond the count, each problem must be a non-empty sentence ending in a full stop; QVERIFY2
    // prints the offending message on failure.
    void values()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(int, problems);
        const TRegistryImport import = ImportRegistryText(text);
        QCOMPARE(linesOf(import), entries);
        QCOMPARE(import.problems.size(), problems);
        for (const QString& problem : import.problems)
            QVERIFY2(!problem.isEmpty() && problem.endsWith(QLatin1Char('.')), qPrintable(problem));
    }

    // These rows go through ImportRegistryFile, which must work out the encoding from the raw
    // bytes themselves.
    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("problem");
        const QString text = kV5 + "[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"x\"\r\n\"B\"=\"y\"\r\n";
        // The same text encoded as UTF-16 little-endian with its byte order mark, as the row name
        // says.
        QByteArray utf16 = platform::EncodeTextFile(text, TTextFormat::Utf16LE);
        QTest::newRow("UTF-16 with its mark") << utf16 << 2 << false;
        // The last line, "B"="y" plus CR LF, is nine characters or 18 bytes. Cutting 9 bytes
        // leaves an odd byte count and half of that line, so only A is read and a problem is
        // reported.
        QTest::newRow("truncated UTF-16") << utf16.left(utf16.size() - 9) << 1 << true;
        QTest::newRow("ANSI REGEDIT4") << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"A\"=\"\xe9\"\r\n") << 1 << false;
        // char(i * 7) is zero at i = 0, 256 and 512 and follows no text header, so no entry is
        // read and a problem is reported.
        QByteArray binary(600, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7);
        QTest::newRow("a binary file named .reg") << binary << 0 << true;
    }
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, entries);
        QFETCH(bool, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("export.reg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const TRegistryImport import = ImportRegistryFile(path);
        // The size is cast because QCOMPARE needs both sides to have the same type.
        QCOMPARE(int(import.entries.size()), entries);
        QCOMPARE(!import.problems.isEmpty(), problem);
        // A missing file is reported as one problem rather than thrown.
        QCOMPARE(ImportRegistryFile(dir.filePath(QStringLiteral("missing.reg"))).problems.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRegistryImport)
#include "test_registry_import.moc"
