// Entries for a dropped folder tree: the order of [Dirs] and [Files] entries, their folders
// under {app}, the options, hidden folders, a folder that cannot be read and a link loop.
#include "model/FolderImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestFolderImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        const QString root = FDir.filePath(QStringLiteral("data"));
        touch(root + "/b.txt");
        touch(root + "/a.txt");
        touch(root + "/noext");
        touch(root + "/img/x.png");
        touch(root + "/img/deep/y.png");
        touch(root + "/.git/config");
        touch(root + "/.keep");
        touch(root + "/zz/z.ini");
        // A link back up the tree.
        QVERIFY(QFile::link(root, root + "/img/loop"));
    }

    void tree_data()
    {
        QTest::addColumn<bool>("dirs");
        QTest::addColumn<bool>("subDirs");
        QTest::addColumn<bool>("files");
        QTest::addColumn<QString>("wildcard");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("everything")
            << true << true << true << "*.*"
            << QStringList{"Name: {app}\\data; ", "Name: {app}\\data\\img; ", "Name: {app}\\data\\img\\deep; ",
                           "Name: {app}\\data\\zz; ", "Source: S/data/.keep; DestDir: {app}\\data\\; ",
                           "Source: S/data/a.txt; DestDir: {app}\\data\\; ",
                           "Source: S/data/b.txt; DestDir: {app}\\data\\; ", "Source: S/data/noext; DestDir: {app}\\data\\; ",
                           "Source: S/data/img/x.png; DestDir: {app}\\data\\img\\; ",
                           "Source: S/data/img/deep/y.png; DestDir: {app}\\data\\img\\deep\\; ",
                           "Source: S/data/zz/z.ini; DestDir: {app}\\data\\zz\\; "};
        QTest::newRow("sub-folders without the folder itself, no files")
            << false << true << false << "*.*"
            << QStringList{"Name: {app}\\data\\img; ", "Name: {app}\\data\\img\\deep; ", "Name: {app}\\data\\zz; "};
        // The wildcard picks files only: folders whose names do not match are still walked.
        QTest::newRow("files of the whole tree by a wildcard")
            << false << true << true << "*.png"
            << QStringList{"Name: {app}\\data\\img; ", "Name: {app}\\data\\img\\deep; ", "Name: {app}\\data\\zz; ",
                           "Source: S/data/img/x.png; DestDir: {app}\\data\\img\\; ",
                           "Source: S/data/img/deep/y.png; DestDir: {app}\\data\\img\\deep\\; "};
        QTest::newRow("the folder's own files by a wildcard")
            << true << false << true << "*.txt"
            << QStringList{"Name: {app}\\data; ", "Source: S/data/a.txt; DestDir: {app}\\data\\; ",
                           "Source: S/data/b.txt; DestDir: {app}\\data\\; "};
    }
    void tree()
    {
        QFETCH(bool, dirs);
        QFETCH(bool, subDirs);
        QFETCH(bool, files);
        QFETCH(QString, wildcard);
        QFETCH(QStringList, entries);
        const QString base = FDir.path();
        const TFolderImport import = ImportFolder(FDir.filePath(QStringLiteral("data")), {dirs, subDirs, files, wildcard},
                                                  [&base](const QString& path) { return QStringLiteral("S") + path.mid(base.size()); });
        QStringList lines;
        for (const auto& entry : import.entries)
            lines.append(entry->AsText());
        QCOMPARE(lines, entries);
        // The link back to the top is named once, and adds nothing.
        QCOMPARE(import.problems.size(), subDirs ? 1 : 0);
    }

    // Name: and DestDir: expand constants: a folder whose name holds braces is written with the
    // opening brace doubled, so the compiler reads the name as it is.
    void bracesInFolderNamesAreLiteral()
    {
        const QString root = FDir.filePath(QStringLiteral("{app}"));
        touch(root + "/x{y}/f.txt");
        const TFolderImport import = ImportFolder(root, {true, true, true, QStringLiteral("*")},
                                                  [](const QString& path) { return QFileInfo(path).fileName(); });
        QStringList lines;
        for (const auto& entry : import.entries)
            lines.append(entry->AsText());
        QCOMPARE(lines, (QStringList{"Name: {app}\\{{app}; ", "Name: {app}\\{{app}\\x{{y}; ",
                                     "Source: f.txt; DestDir: {app}\\{{app}\\x{{y}\\; "}));
    }

    void unreadableFolderIsNamed()
    {
        const QString root = FDir.filePath(QStringLiteral("locked"));
        touch(root + "/open/a.txt");
        touch(root + "/shut/b.txt");
        QFile::setPermissions(root + "/shut", QFileDevice::WriteOwner);
        const TFolderImport import = ImportFolder(root, {}, [](const QString& path) { return path; });
        QFile::setPermissions(root + "/shut", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (QFileInfo(root + "/shut").isReadable() && import.problems.isEmpty())
            QSKIP("running with rights that read every folder");
        QCOMPARE(import.problems.size(), 1);
        QVERIFY(import.problems.first().contains(QLatin1String("shut")));
        QCOMPARE(int(import.entries.size()), 4); // three folders and the readable file
    }

    // A name holding a line break would split its entry's line: the file (or the folder with
    // everything below it) is left out and named; the rest is added.
    void namesWithLineBreaksAreLeftOut()
    {
        const QString root = FDir.filePath(QStringLiteral("breaks"));
        touch(root + "/ok.txt");
        touch(root + "/two\nlines.txt");
        touch(root + "/cr\r\nlf/inner.txt");
        const TFolderImport import = ImportFolder(root, {}, [](const QString& path) { return path; });
        QStringList values;
        for (const auto& entry : import.entries)
            values.append(entry->GetParameter(entry->SectionName() == QLatin1String("[Dirs]") ? QStringLiteral("Name")
                                                                                            : QStringLiteral("Source")));
        QCOMPARE(values, (QStringList{QStringLiteral("{app}\\breaks"), root + "/ok.txt"}));
        QCOMPARE(import.problems.size(), 2);
        QVERIFY(import.problems.join(QLatin1Char(' ')).contains(QStringLiteral("two\u21B5lines.txt")));
        QVERIFY(import.problems.join(QLatin1Char(' ')).contains(QStringLiteral("cr\u21B5lf")));
    }

private:
    QTemporaryDir FDir;
};

QTEST_GUILESS_MAIN(TestFolderImport)
#include "test_folder_import.moc"
