// The list pages follow ranged changes of the document: a change reads again only the sections
// whose lines it touched, and the rows it did not touch keep their selection and their place in
// view.
#include "WindowFixture.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/SectionListView.h"
#include "model/InnoScript.h"
#include "model/ScriptLines.h"

#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::StartWindow;

// Line numbers (0-based) noted where the cases below use them.
const QByteArray kScript = "[Setup]\r\nAppName=x\r\n\r\n" // 0-2
                           "[Registry]\r\n" // 3
                           "Root: HKCU; Subkey: \"A\"\r\n" // 4
                           "\r\n" // 5
                           "[Dirs]\r\n" // 6
                           "Name: {app}\\d1\r\n" // 7
                           "Name: {app}\\d2\r\n" // 8
                           "\r\n" // 9
                           "[Files]\r\n" // 10
                           "Source: f1; DestDir: {app}\r\n" // 11
                           "Source: f2; DestDir: {app}\r\n" // 12
                           "\r\n" // 13
                           "[Icons]\r\n" // 14
                           "Name: \"{group}\\i1\"; Filename: \"{app}\\a.exe\"\r\n"; // 15

struct Window {
    explicit Window(const QByteArray& text)
    {
        path = dir.filePath(QStringLiteral("ranges.iss"));
        if (!fixture::WriteFile(path, text))
            qFatal("cannot write the script");
        window = StartWindow({path});
        window->resize(900, 600);
        window->SelectNavigationEntry(window->NavigationEntry(TPageId::pageFiles));
        QCoreApplication::processEvents();
        list = window->ActivePageList();
    }
    TInnoScript& Script() const { return *window->SelectedScript(); }
    // The lines of the entries the page shows for one kind, in row order, read where each entry
    // says it stands.
    QStringList Rows(TRowKind kind) const
    {
        QStringList texts;
        for (int row = 0; row < list->Rows()->rowCount(); ++row)
            if (list->Rows()->KindAt(row) == kind)
                texts.append(Script().Script().at(list->Rows()->EntryAt(row)->Line()));
        return texts;
    }
    QList<quint64> Ids(TRowKind kind) const
    {
        QList<quint64> ids;
        for (int row = 0; row < list->Rows()->rowCount(); ++row)
            if (list->Rows()->KindAt(row) == kind)
                ids.append(list->Rows()->EntryAt(row)->Id());
        return ids;
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TfrmMain> window;
    TSectionListView* list = nullptr;
};

QString fileLine(int n)
{
    return QStringLiteral("Source: f%1; DestDir: {app}").arg(n);
}

} // namespace

class TestListPageChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { fixture::ClearDataFolder(); }

    void changeReadsOnlyTouchedSections_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("dirsRead");
        QTest::addColumn<bool>("filesRead");
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QStringList>("files");
        const QStringList d12{QStringLiteral("Name: {app}\\d1"), QStringLiteral("Name: {app}\\d2")};
        const QStringList f12{fileLine(1), fileLine(2)};
        QTest::newRow("typed on a [Registry] line") << 4 << 1 << QStringList{QStringLiteral("Root: HKCU; Subkey: \"Z\"")}
                                                    << false << false << d12 << f12;
        QTest::newRow("line added in [Registry]") << 5 << 0 << QStringList{QStringLiteral("Root: HKCU; Subkey: \"Y\"")}
                                                  << false << false << d12 << f12;
        QTest::newRow("[Registry] lines removed") << 3 << 2 << QStringList{} << false << false << d12 << f12;
        QTest::newRow("[Dirs] entry added") << 9 << 0 << QStringList{QStringLiteral("Name: {app}\\d3")} << true << false
                                            << (d12 + QStringList{QStringLiteral("Name: {app}\\d3")}) << f12;
        QTest::newRow("[Dirs] header removed") << 6 << 1 << QStringList{} << true << false << QStringList{} << f12;
        QTest::newRow("[Files] line typed") << 12 << 1 << QStringList{fileLine(9)} << false << true << d12
                                            << QStringList{fileLine(1), fileLine(9)};
        QTest::newRow("[Files] entry added before the next header") << 14 << 0 << QStringList{fileLine(3)} << false << true
                                                                    << d12 << (f12 + QStringList{fileLine(3)});
        QTest::newRow("header after [Files] removed") << 14 << 1 << QStringList{} << false << true << d12 << f12;
        QTest::newRow("second [Files] section at the end")
            << 16 << 0 << QStringList{QStringLiteral("[Files]"), fileLine(3)} << false << true << d12
            << (f12 + QStringList{fileLine(3)});
        QTest::newRow("[Registry] header becomes [Dirs]")
            << 3 << 2 << QStringList{QStringLiteral("[Dirs]"), QStringLiteral("Name: {app}\\d0")} << true << false
            << (QStringList{QStringLiteral("Name: {app}\\d0")} + d12) << f12;
    }
    void changeReadsOnlyTouchedSections()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, lines);
        QFETCH(bool, dirsRead);
        QFETCH(bool, filesRead);
        QFETCH(QStringList, dirs);
        QFETCH(QStringList, files);
        Window w(kScript);
        TInnoScript& script = w.Script();
        const int dirReadings = script.ScriptDirs().ReadCount();
        const int fileReadings = script.ScriptFiles().ReadCount();
        const QList<quint64> fileIds = w.Ids(TRowKind::File);
        QCOMPARE(fileIds.size(), 2);

        script.Script().replaceLines(first, removed, lines);
        w.window->RefreshPage(TPageId::pageFiles);

        QCOMPARE(script.ScriptDirs().ReadCount() != dirReadings, dirsRead);
        QCOMPARE(script.ScriptFiles().ReadCount() != fileReadings, filesRead);
        if (!filesRead)
            QCOMPARE(w.Ids(TRowKind::File), fileIds); // the same entries, not equal copies
        QCOMPARE(w.Rows(TRowKind::Dir), dirs);
        QCOMPARE(w.Rows(TRowKind::File), files);
        // What the list shows is what reading the whole text again gives.
        script.ScriptDirs().Refresh();
        script.ScriptFiles().Refresh();
        w.window->RefreshPage(TPageId::pageFiles);
        QCOMPARE(w.Rows(TRowKind::Dir), dirs);
        QCOMPARE(w.Rows(TRowKind::File), files);
    }

    // An entry written by its own dialog, or a flag set over entries, changes their lines but
    // leaves the list as it is: the entries already hold what was written.
    void entriesWrittenByThemselvesKeepTheirList()
    {
        Window w(kScript);
        TInnoScript& script = w.Script();
        const int fileReadings = script.ScriptFiles().ReadCount();
        const QList<quint64> fileIds = w.Ids(TRowKind::File);
        script.ScriptFiles().SetCommonValue(QStringLiteral("Flags"), QStringLiteral("ignoreversion"));
        w.window->RefreshPage(TPageId::pageFiles);
        QCOMPARE(script.ScriptFiles().ReadCount(), fileReadings);
        QCOMPARE(w.Ids(TRowKind::File), fileIds);
        QVERIFY(script.Script().at(11).contains(QLatin1String("Flags: ignoreversion")));
        QVERIFY(script.Script().at(12).contains(QLatin1String("Flags: ignoreversion")));
        QCOMPARE(w.Rows(TRowKind::File), (QStringList{script.Script().at(11), script.Script().at(12)}));
    }

    void untouchedRowsKeepSelectionAndPlace_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("typed on a [Registry] line") << 4 << 1 << QStringList{QStringLiteral("Root: HKCU; Subkey: \"Z\"")};
        QTest::newRow("[Dirs] entry added above") << 9 << 0 << QStringList{QStringLiteral("Name: {app}\\d3")};
        QTest::newRow("[Dirs] entry removed above") << 8 << 1 << QStringList{};
    }
    void untouchedRowsKeepSelectionAndPlace()
    {
        QFETCH(int, first);
        QFETCH(int, removed);
        QFETCH(QStringList, lines);
        QByteArray text = kScript.left(kScript.indexOf("Source: f1"));
        for (int n = 1; n <= 300; ++n)
            text += fileLine(n).toUtf8() + "\r\n";
        Window w(text);
        TSectionListView* list = w.list;
        const int firstFile = list->Rows()->FirstRowOfKind(TRowKind::File);
        list->scrollTo(list->model()->index(firstFile + 100, 1), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        const quint64 topEntry = list->Rows()->EntryAt(list->rowAt(0))->Id();
        QVERIFY(list->rowAt(0) > firstFile + 50);
        const QList<int> chosen{firstFile + 105, firstFile + 106, firstFile + 110};
        list->SetSelectedRows(chosen, firstFile + 106);
        list->scrollTo(list->model()->index(firstFile + 100, 1), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        const int topY = list->rowViewportPosition(list->rowAt(0));

        w.Script().Script().replaceLines(first, removed, lines);
        w.window->RefreshPage(TPageId::pageFiles);
        QCoreApplication::processEvents();

        const int shift = int(lines.size()) - removed;
        const int newFirstFile = list->Rows()->FirstRowOfKind(TRowKind::File);
        QCOMPARE(newFirstFile, firstFile + (first >= 6 ? shift : 0));
        QStringList selected;
        for (int row : list->SelectedRows())
            selected.append(w.Script().Script().at(list->Rows()->EntryAt(row)->Line()));
        QCOMPARE(selected, (QStringList{fileLine(106), fileLine(107), fileLine(111)}));
        QCOMPARE(w.Script().Script().at(list->Rows()->EntryAt(list->FocusedRow())->Line()), fileLine(107));
        QCOMPARE(list->Rows()->EntryAt(list->rowAt(0))->Id(), topEntry);
        QCOMPARE(list->rowViewportPosition(list->rowAt(0)), topY);
    }
};

QTEST_MAIN(TestListPageChanges)
#include "test_list_page_changes.moc"
