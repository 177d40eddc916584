// Writing files on a really full file system: the old file stays whole and the failure is told.
#include "FullFileSystem.h"

#include "platform/CorvaneError.h"
#include "platform/FileWriting.h"
#include "platform/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the marker text "(unreadable)" when the file cannot be opened, so a failed comparison
// shows that the file could not be read rather than showing empty contents.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Succeeds only if the file opens, every byte is written and the flush goes through; the tests use
// it to lay down the old file before the disk is filled.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestFileWriting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh temporary folder and a new full file system on its "disk" subfolder,
    // so no test sees files left by another.
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        FDisk = std::make_unique<TFullFileSystem>(FDir->filePath(QStringLiteral("disk")));
    }
    void cleanup()
    {
        // FDisk was made on a folder inside FDir, so it is released before the folder that holds
        // it is removed.
        FDisk.reset();
        FDir.reset();
    }

    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void iniDocumentOnFullDiskThrows();
    void writesWhenThereIsRoom();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TFullFileSystem> FDisk;
};

void TestFileWriting::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("existing");
    // Qt buffers up to 16 KiB and wrote nothing of such a text before its commit.
    QTest::newRow("small text over an old file") << 300 << true;
    // 40 × 1024 = 40960 bytes is more than the 16 KiB buffer, so part of this text reaches the
    // disk before the commit and must still be undone.
    QTest::newRow("text larger than the write buffer") << 40 * 1024 << true;
    QTest::newRow("small text as a new file") << 300 << false;
}

void TestFileWriting::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, existing);
    REQUIRE_MOUNTED(*FDisk);
    const QString path = FDisk->Folder() + QStringLiteral("/setup.iss");
    const QByteArray old = "[Setup]\r\nAppName=Old\r\n";
    if (existing)
        QVERIFY(writeFile(path, old));
    // Filled only after the old file is in place, so the old file fits and the new text has no
    // room.
    QVERIFY(FDisk->Fill());

    // Returns an error text, which is empty on success (see writesWhenThereIsRoom).
    const QString error = platform::WriteWholeFile(path, QByteArray(size, 'n'));
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
    // The closing sentence depends on whether an old file was there to keep.
    QVERIFY2(error.endsWith(existing ? QLatin1String("The file on disk was left as it was.") : QLatin1String("Nothing was written.")),
             qPrintable(error));
    if (existing)
        QCOMPARE(readFile(path), old);
    // No temporary file is left behind either.
    const QStringList expected = existing ? QStringList{QStringLiteral("filler"), QStringLiteral("setup.iss")}
                                          : QStringList{QStringLiteral("filler")};
    // QDir::Hidden is included so that a leftover temporary file with a dot name would also be
    // listed and fail the comparison.
    QCOMPARE(QDir(FDisk->Folder()).entryList(QDir::Files | QDir::Hidden), expected);
}

// Preferences, highlighter colours, window places and exported preferences are INI documents.
void TestFileWriting::iniDocumentOnFullDiskThrows()
{
    REQUIRE_MOUNTED(*FDisk);
    const QString path = FDisk->Folder() + QStringLiteral("/settings.ini");
    const QByteArray old = "[settings]\nAutoSave=1\n";
    QVERIFY(writeFile(path, old));
    // The document is read and changed in memory before the disk fills, so only the save meets the
    // full disk.
    TIniDocument ini = TIniDocument::FromFile(path);
    ini.SetValue(QStringLiteral("settings"), QStringLiteral("Recent0"), QStringLiteral("/home/me/setup.iss"));
    QVERIFY(FDisk->Fill());
    // A failed save must raise ECorvaneError; the QFAIL is reached only if SaveToFile returns
    // normally.
    try {
        ini.SaveToFile(path);
        QFAIL("A save on a full disk passed for success");
    } catch (const ECorvaneError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot write file \"%1\". No space left on device").arg(path)),
                 qPrintable(e.message()));
    }
    // The failed save must not have truncated or replaced the old bytes.
    QCOMPARE(readFile(path), old);
}

void TestFileWriting::writesWhenThereIsRoom()
{
    REQUIRE_MOUNTED(*FDisk);
    const QString path = FDisk->Folder() + QStringLiteral("/setup.iss");
    QVERIFY(writeFile(path, "old"));
    // 20 KiB is more than the 16 KiB buffer, so a successful write is checked past the buffered
    // part too.
    const QByteArray text(20 * 1024, 'n');
    QCOMPARE(platform::WriteWholeFile(path, text), QString());
    QCOMPARE(readFile(path), text);
    // The disk was never filled here, so no "filler" file exists, and no temporary file may remain
    // beside the result.
    QCOMPARE(QDir(FDisk->Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("setup.iss")});
}

QTEST_GUILESS_MAIN(TestFileWriting)
#include "test_file_writing.moc"
