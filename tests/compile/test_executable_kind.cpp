// The console-program test reads the PE header itself.
#include "compile/ExecutableKind.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A minimal PE image: DOS header with the PE offset at 60, signature, file header, optional header.
QByteArray PeImage(quint16 subsystem, quint16 optionalSize = 224, const char* signature = "PE\0\0")
{
    // The image is 312 bytes: a 64-byte DOS header, the 4-byte signature, the 20-byte file header
    // and a 224-byte optional header, all zero-filled apart from the fields set below.
    QByteArray bytes(64 + 4 + 20 + 224, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The DOS header's field at offset 60 holds the PE header's offset, here 64, right after the
    // DOS header.
    qToLittleEndian<quint32>(64, bytes.data() + 60);
    memcpy(bytes.data() + 64, signature, 4);
    // The optional header's size sits 16 bytes into the file header; a size of 0 says there is no
    // optional header, so no subsystem can be read.
    qToLittleEndian<quint16>(optionalSize, bytes.data() + 64 + 4 + 16);
    // The subsystem field lies 68 bytes into the optional header; in the PE format 3 is the
    // console subsystem and 2 the windowed one.
    qToLittleEndian<quint16>(subsystem, bytes.data() + 64 + 4 + 20 + 68);
    return bytes;
}

} // namespace

class TestExecutableKind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePeHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("kind");
        QTest::newRow("console subsystem") << PeImage(3) << false << int(TExecutableKind::WindowsConsole);
        QTest::newRow("window subsystem") << PeImage(2) << false << int(TExecutableKind::WindowsOther);
        QTest::newRow("no optional header") << PeImage(3, 0) << false << int(TExecutableKind::WindowsOther);
        QTest::newRow("wrong signature") << PeImage(3, 224, "PX\0\0") << false << int(TExecutableKind::Document);
        // The first 70 bytes keep the DOS header and the signature but end 18 bytes short of the
        // file header's end.
        QTest::newRow("truncated") << PeImage(3).left(70) << false << int(TExecutableKind::Document);
        // The text starts with "MZ" but is far shorter than the 64-byte DOS header.
        QTest::newRow("text file") << QByteArray("MZ is not enough") << false << int(TExecutableKind::Document);
        // The only row that sets the owner's execute bit, and the only one expected to be Native:
        // a runnable file with no PE header.
        QTest::newRow("shell script") << QByteArray("#!/bin/sh\nexit 0\n") << true << int(TExecutableKind::Native);
    }
    void readsThePeHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, executable);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        QCOMPARE(int(ExecutableKindOf(path)), kind);
        // Whatever kind is found, IsConsoleExecutable must say yes for WindowsConsole and no for
        // every other kind.
        QCOMPARE(IsConsoleExecutable(path), kind == int(TExecutableKind::WindowsConsole));
    }

    void missingFile()
    {
        QCOMPARE(ExecutableKindOf(QStringLiteral("/no/such/program.exe")), TExecutableKind::Missing);
    }
};

QTEST_GUILESS_MAIN(TestExecutableKind)
#include "test_executable_kind.moc"
