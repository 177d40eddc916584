#include "WindowFixture.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "tests/Prerequisite.h"
#include "widgets/FileIcons.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two icon groups: 16x16 green with 32x32 red, then 48x48 blue (see data/make-icons-exe.sh).
const QString kIconsExe = QStringLiteral(CORVANE_TEST_DATA "/icons.exe");

QByteArray head(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

QImage rowPicture(TSectionListView* list, int row)
{
    return list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(20, 20).toImage();
}

} // namespace

class TestFileIcons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void loadFileIcons_data();
    void loadFileIcons();
    void innoSetupProgramsHaveIcons_data();
    void innoSetupProgramsHaveIcons();
    void filesRowsShowProgramIcons();
    void setupDirectoriesLeaveFilesPageEntries();
};

void TestFileIcons::loadFileIcons_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's content, or empty for the fixture itself
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QList<QColor>>("colours");
    const QByteArray exe = head(kIconsExe, 1 << 20);
    QTest::newRow("each group at its largest size")
        << exe << "app.exe" << QList<QSize>{{32, 32}, {48, 48}} << QList<QColor>{Qt::red, Qt::blue};
    QTest::newRow("a library is read the same way") << exe << "app.dll" << QList<QSize>{{32, 32}, {48, 48}}
                                                    << QList<QColor>{Qt::red, Qt::blue};
    QTest::newRow("truncated program") << exe.left(exe.size() / 2) << "cut.exe" << QList<QSize>{} << QList<QColor>{};
    QTest::newRow("headers only") << exe.left(1024) << "cut.exe" << QList<QSize>{} << QList<QColor>{};
    QTest::newRow("text named .exe") << QByteArray("MZ but not a program\r\n") << "fake.exe" << QList<QSize>{}
                                     << QList<QColor>{};
    QTest::newRow("empty file") << QByteArray() << "empty.exe" << QList<QSize>{} << QList<QColor>{};
}

void TestFileIcons::loadFileIcons()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QList<QSize>, sizes);
    QFETCH(QList<QColor>, colours);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(fixture::WriteFile(path, bytes));
    const QList<QImage> icons = LoadFileIcons(path);
    QCOMPARE(icons.size(), sizes.size());
    for (int i = 0; i < icons.size(); ++i) {
        QCOMPARE(icons[i].size(), sizes[i]);
        QCOMPARE(icons[i].pixelColor(sizes[i].width() / 2, sizes[i].height() / 2), colours[i]);
    }
    QVERIFY(LoadFileIcons(dir.filePath(QStringLiteral("missing.exe"))).isEmpty());
}

void TestFileIcons::innoSetupProgramsHaveIcons_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("Compil32.exe") << "Compil32.exe";
    QTest::newRow("ISCC.exe") << "ISCC.exe";
}

// Real programs: many images per group, PNG-compressed large sizes.
void TestFileIcons::innoSetupProgramsHaveIcons()
{
    QFETCH(QString, program);
    const QString path = QDir(QStringLiteral(CORVANE_TEST_INNOSETUP_DIR)).filePath(program);
    if (!QFile::exists(path))
        CORVANE_MISSING_PREREQUISITE("Inno Setup is not installed here; scripts/setup installs it");
    const QList<QImage> icons = LoadFileIcons(path);
    QVERIFY(!icons.isEmpty());
    for (const QImage& icon : icons)
        QVERIFY(icon.width() >= 32 && icon.height() >= 32);
    QVERIFY(!FileIcon(path).isNull());
}

void TestFileIcons::filesRowsShowProgramIcons()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kIconsExe, dir.filePath(QStringLiteral("app.exe"))));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QVERIFY(QFile::copy(kIconsExe, dir.filePath(QStringLiteral("bin/tool.exe"))));
    const QString script = dir.filePath(QStringLiteral("icons.iss"));
    QVERIFY(fixture::WriteFile(script, "[Files]\r\n"
                                       "Source: app.exe; DestDir: {app}\r\n"
                                       "Source: readme.txt; DestDir: {app}\r\n"
                                       "Source: \"bin\\tool.exe\"; DestDir: {app}\\bin\r\n"
                                       "Source: app.exe; DestDir: {app}\\copy\r\n"
                                       "Source: gone.exe; DestDir: {app}\r\n"));
    auto window = fixture::StartWindow({script});
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    TSectionListView* list = window->ActivePageList();
    QCOMPARE(list->model()->rowCount(), 5);
    // The program's small icon, 16 pixels at (2, 2) of a transparent 20 by 20 picture.
    for (int row : {0, 2}) {
        const QImage picture = rowPicture(list, row);
        QCOMPARE(picture.size(), QSize(20, 20));
        QCOMPARE(picture.pixelColor(10, 10), QColor(Qt::green));
        QCOMPARE(picture.pixelColor(2, 2), QColor(Qt::green));
        QCOMPARE(picture.pixelColor(1, 1).alpha(), 0);
        QCOMPARE(picture.pixelColor(18, 18).alpha(), 0);
    }
    // One picture per program name: the second app.exe row reuses the first one's.
    auto iconKey = [list](int row) {
        return list->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    QCOMPARE(iconKey(3), iconKey(0));
    QVERIFY(iconKey(2) != iconKey(0));
    // A program that is not there gets a picture without its icon; plain files share picture 0.
    QVERIFY(rowPicture(list, 4).pixelColor(10, 10) != QColor(Qt::green));
    QVERIFY(iconKey(1) != iconKey(0));
}

// Filling "Setup directories" reads the [Dirs] lines without rebuilding the document's list: the
// Files page keeps showing the entries it was filled with.
void TestFileIcons::setupDirectoriesLeaveFilesPageEntries()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("dirs.iss"));
    QVERIFY(fixture::WriteFile(script, "[Dirs]\r\nName: \"{app}\\data\"\r\nName: {app}\\logs\r\n"
                                       "[Files]\r\nSource: readme.txt; DestDir: {app}\r\n"));
    auto window = fixture::StartWindow({script});
    window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
    TSectionListView* list = window->ActivePageList();
    TInnoSectionListItem* shown = list->Rows()->EntryAt(1);
    QCOMPARE(window->SelectedScript()->ScriptDirs().Items(1), shown);

    window->PopupEditMenuFor(list, QPoint(10, 10)); // fills "Setup directories"
    window->popupEditWithDirs->hide();
    QStringList captions;
    for (QAction* item : window->Setupdirectories->actions())
        captions.append(item->text());
    QCOMPARE(captions, (QStringList{"{app}\\data", "{app}\\logs"}));

    QCOMPARE(window->SelectedScript()->ScriptDirs().Items(1), shown);
    QCOMPARE(list->Rows()->EntryAt(1), shown);
    QCOMPARE(fixture::RowTexts(list, 1).mid(0, 3), (QStringList{"logs", "{app}", "[Folder]"}));
    list->viewport()->repaint(); // paints every row from its entry
    QVERIFY(!window->SelectedScript()->Changed());
}

QTEST_MAIN(TestFileIcons)
#include "test_file_icons.moc"
