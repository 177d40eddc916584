// Imports through the real window: files and folders dropped on the files page, registry export
// files dropped on the registry page and the script editor, an INI file, Insert Files.
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "WindowFixture.h"

#include "editors/AddDirectory.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "platform/TextFileCodec.h"
#include "platform/WindowsPaths.h"
#include "widgets/Scintilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

using fixture::StartWindow;

struct Window {
    explicit Window(const QByteArray& text)
    {
        path = dir.filePath(QStringLiteral("imports.iss"));
        if (!fixture::WriteFile(path, text))
            qFatal("cannot write the script");
        window = StartWindow({path});
    }
    TSectionListView* Show(TPageId page)
    {
        window->SelectNavigationEntry(window->NavigationEntry(page));
        QCoreApplication::processEvents();
        return window->ActivePageList();
    }
    QStringList Section(const QString& header) const
    {
        QStringList lines;
        window->SelectedScript()->SectionStrings(header, lines);
        lines.removeAll(QString());
        return lines;
    }
    QString File(const QString& name, const QByteArray& bytes = "x")
    {
        const QString file = dir.filePath(name);
        fixture::WriteFile(file, bytes);
        return file;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TfrmMain> window;
};

// Drops the paths on a widget as the file manager does, then lets the queued import run.
void Drop(QWidget* target, const QStringList& paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
}

// Answers every add-directory dialog that opens with the options given, in order (Cancel when
// none is left); returns how many opened.
class TAddDirectoryAnswers final : public QObject {
public:
    explicit TAddDirectoryAnswers(QList<std::optional<TAddDirectoryOptions>> answers)
        : FAnswers(std::move(answers))
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<TfrmAddDirectory*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++opened;
            const std::optional<TAddDirectoryOptions> answer = FAnswers.isEmpty() ? std::nullopt : FAnswers.takeFirst();
            if (!answer) {
                dialog->Button1->click();
                return;
            }
            dialog->cbAddDirs->setChecked(answer->addDirs);
            dialog->cbAddSubDirs->setChecked(answer->addSubDirs);
            dialog->cbAddFiles->setChecked(answer->addFiles);
            dialog->edtWildcard->setText(answer->wildcard);
            dialog->Button2->click();
        });
        FTimer.start(5);
    }
    int opened = 0;

private:
    QList<std::optional<TAddDirectoryOptions>> FAnswers;
    QTimer FTimer;
};

} // namespace

class TestImports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void filesAndAFolderDroppedOnTheFilesPage();
    void folderOptions_data();
    void folderOptions();
    void droppedFilesFollowRelativePaths();
    void registryFilesDropped_data();
    void registryFilesDropped();
    void iniFileImported_data();
    void iniFileImported();
    void insertFiles();
};

void TestImports::filesAndAFolderDroppedOnTheFilesPage()
{
    Window w("[Setup]\r\nAppName=x\r\n\r\n[Files]\r\nSource: old.txt; DestDir: {app}\r\n");
    TSectionListView* list = w.Show(TPageId::pageFiles);
    const QString one = w.File(QStringLiteral("drop/one.txt"));
    const QString two = w.File(QStringLiteral("drop/two.dll"));
    w.File(QStringLiteral("drop/data/a.txt"));
    w.File(QStringLiteral("drop/data/img/b.png"));
    // A file from elsewhere is named as the compiler under Wine sees it; those under the script's
    // folder relative to it.
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("other.txt"));
    QVERIFY(fixture::WriteFile(other, "x"));
    TAddDirectoryAnswers answers({TAddDirectoryOptions{}});
    Drop(list->viewport(), {one, two, other, w.dir.filePath(QStringLiteral("drop/data"))});
    QTRY_COMPARE(answers.opened, 1);
    QCOMPARE(w.Section(QStringLiteral("[Files]")),
             (QStringList{"Source: old.txt; DestDir: {app}", "Source: drop\\one.txt; DestDir: {app}; ",
                          "Source: drop\\two.dll; DestDir: {app}; ",
                          "Source: " + platform::WindowsPathFromHost(other) + "; DestDir: {app}; ",
                          "Source: drop\\data\\a.txt; DestDir: {app}\\data\\; ",
                          "Source: drop\\data\\img\\b.png; DestDir: {app}\\data\\img\\; "}));
    QCOMPARE(w.Section(QStringLiteral("[Dirs]")), (QStringList{"Name: {app}\\data; ", "Name: {app}\\data\\img; "}));
    QCOMPARE(list->model()->rowCount(), 8);
    // One change of the document: the script editor undoes the drop in one step.
    w.window->SynEditInno->undo();
    QCOMPARE(w.Section(QStringLiteral("[Files]")), QStringList{"Source: old.txt; DestDir: {app}"});
}

void TestImports::folderOptions_data()
{
    QTest::addColumn<std::optional<TAddDirectoryOptions>>("options");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<int>("files");
    QTest::newRow("cancelled adds nothing") << std::optional<TAddDirectoryOptions>() << QStringList{} << 0;
    QTest::newRow("sub-folders only") << std::optional(TAddDirectoryOptions{false, true, false, "*.*"})
                                      << QStringList{"Name: {app}\\data\\img; "} << 0;
    QTest::newRow("empty wildcard is every file") << std::optional(TAddDirectoryOptions{true, false, true, ""})
                                                  << QStringList{"Name: {app}\\data; "} << 2;
}

void TestImports::folderOptions()
{
    QFETCH(std::optional<TAddDirectoryOptions>, options);
    QFETCH(QStringList, dirs);
    QFETCH(int, files);
    Window w("[Setup]\r\nAppName=x\r\n");
    TSectionListView* list = w.Show(TPageId::pageFiles);
    w.File(QStringLiteral("data/a.txt"));
    w.File(QStringLiteral("data/noext"));
    w.File(QStringLiteral("data/img/b.png"));
    const QString before = w.window->SelectedScript()->Text();
    TAddDirectoryAnswers answers({options});
    Drop(list->viewport(), {w.dir.filePath(QStringLiteral("data"))});
    QTRY_COMPARE(answers.opened, 1);
    QCOMPARE(w.Section(QStringLiteral("[Dirs]")), dirs);
    QCOMPARE(w.Section(QStringLiteral("[Files]")).size(), files);
    if (!options)
        QCOMPARE(w.window->SelectedScript()->Text(), before);
}

void TestImports::droppedFilesFollowRelativePaths()
{
    Window w("[Setup]\r\nAppName=x\r\nUseRelativePaths=true\r\n");
    TSectionListView* list = w.Show(TPageId::pageFiles);
    Drop(list->viewport(), {w.File(QStringLiteral("bin/app.exe"))});
    QCOMPARE(w.Section(QStringLiteral("[Files]")), QStringList{"Source: bin\\app.exe; DestDir: {app}; "});
}

void TestImports::registryFilesDropped_data()
{
    QTest::addColumn<bool>("onEditor");
    QTest::newRow("on the registry page") << false;
    QTest::newRow("on the script editor") << true;
}

void TestImports::registryFilesDropped()
{
    QFETCH(bool, onEditor);
    Window w("[Setup]\r\nAppName=x\r\n");
    TScriptedMessageBoxes boxes;
    QWidget* target = onEditor ? w.window->SynEditInno->viewport() : w.Show(TPageId::pageRegistry)->viewport();
    const QString good = w.File(QStringLiteral("good.reg"),
                                platform::EncodeTextFile(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                                                        "[HKEY_CURRENT_USER\\Software\\Good]\r\n"
                                                                        "\"Name\"=\"Value with spaces\"\r\n"
                                                                        "\"Bad\"=hex:1\r\n"),
                                                         TTextFormat::Utf16LE));
    const QString text = w.File(QStringLiteral("notes.txt"), "REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=\"b\"\r\n");
    Drop(target, {text, good});
    QCOMPARE(w.Section(QStringLiteral("[Registry]")),
             QStringList{"Root: HKCU; SubKey: Software\\Good; ValueName: Name; ValueData: \"Value with spaces\"; ValueType: string; "});
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.first().contains(QLatin1String("good.reg, Line 5")), qPrintable(boxes.shown.first()));
    // Only files other than registry files: nothing happens.
    const QString before = w.window->SelectedScript()->Text();
    Drop(target, {text});
    QCOMPARE(w.window->SelectedScript()->Text(), before);
    QCOMPARE(boxes.shown.size(), 1);
}

void TestImports::iniFileImported_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("added");
    QTest::newRow("two sections") << QByteArray("[A]\r\nx=1\r\ny=two words\r\n[B]\r\nz=3\r\n") << 3;
    QTest::newRow("no sections") << QByteArray("x=1\r\ny=2\r\n") << 0;
    // Section, key and value expand constants: their braces are written doubled.
    QTest::newRow("braces") << QByteArray("[A{1}]\r\nx=1\r\ny=two words\r\n[B]\r\nz={app}\r\n") << 3;
}

void TestImports::iniFileImported()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, added);
    Window w("[Setup]\r\nAppName=x\r\n");
    TScriptedMessageBoxes boxes;
    TScriptedFileDialogs dialogs;
    w.Show(TPageId::pageIniFiles);
    const QString file = w.File(QStringLiteral("config.ini"), ini);
    dialogs.answers = {file};
    w.window->Actions()->actImportIniFromFile->trigger();
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("Import Configuration File")});
    // The file the entries write on the user's machine, not the imported file's path here.
    const QString name = QStringLiteral("{app}\\config.ini");
    const QStringList lines = w.Section(QStringLiteral("[INI]"));
    QCOMPARE(lines.size(), added);
    if (added) {
        const bool braces = ini.contains('{');
        const QString a = braces ? QStringLiteral("A{{1}") : QStringLiteral("A");
        const QString z = braces ? QStringLiteral("{{app}") : QStringLiteral("3");
        QCOMPARE(lines, (QStringList{"Filename: " + name + "; Section: " + a + "; Key: x; String: 1; ",
                                     "Filename: " + name + "; Section: " + a + "; Key: y; String: \"two words\"; ",
                                     "Filename: " + name + "; Section: B; Key: z; String: " + z + "; "}));
        QVERIFY(boxes.shown.isEmpty());
    } else {
        QCOMPARE(boxes.shown.size(), 1);
    }
}

void TestImports::insertFiles()
{
    Window w("[Setup]\r\nAppName=x\r\n");
    TScriptedFileDialogs dialogs;
    w.Show(TPageId::pageFiles);
    const QString a = w.File(QStringLiteral("in/a.txt"));
    const QString b = w.File(QStringLiteral("in/b c.txt"));
    QTemporaryDir elsewhere;
    const QString c = elsewhere.filePath(QStringLiteral("c.txt"));
    QVERIFY(fixture::WriteFile(c, "c"));
    dialogs.answers = {a + QLatin1Char('\n') + b + QLatin1Char('\n') + c};
    w.window->Actions()->actAddMultipleFiles->trigger();
    // The chooser opens in the script's folder on every file.
    QCOMPARE(dialogs.folders, QStringList{QFileInfo(w.path).absolutePath()});
    QCOMPARE(dialogs.filters.value(0).section(QStringLiteral(";;"), 0, 0), QStringLiteral("All Files (*)"));
    QCOMPARE(w.Section(QStringLiteral("[Files]")),
             (QStringList{"Source: in\\a.txt; DestDir: {app}; ", "Source: \"in\\b c.txt\"; DestDir: {app}; ",
                          "Source: " + platform::WindowsPathFromHost(c) + "; DestDir: {app}; "}));
    // Cancelled: nothing.
    const QString before = w.window->SelectedScript()->Text();
    w.window->Actions()->actAddMultipleFiles->trigger();
    QCOMPARE(w.window->SelectedScript()->Text(), before);
}

QTEST_MAIN(TestImports)
#include "test_imports.moc"
