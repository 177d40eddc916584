/*
 * Qt Test cases for the main window, built on the fixture in WindowFixture.h; init empties the
 * data folder before each test, so every test begins with no stored settings. Most tests open a
 * window with StartWindow, act on it, and check either the widgets it shows or the frmMain group
 * it writes to forms.ini. The placement tests read and write that group directly, so a later
 * window in the same test sees what the earlier one saved. Screen keeping is tested as a plain
 * function against two fixed rectangles rather than real screens.
 */
#include "WindowFixture.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/NavigationBar.h"
#include "mainwindow/PageHeader.h"
#include "mainwindow/SectionListView.h"
#include "mainwindow/WindowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

// Registering TPageId lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TPageId)

namespace {

// Only the Home/End test opens this script, so the section lists have more rows than fit.
const QString kScript = QStringLiteral(CORVANE_TEST_DATA "/winscpsetup.iss");
// Available areas of two screens: the primary one and right of it a shorter one.
const QRect kPrimary(0, 0, 1920, 1040);
// The second screen starts at x 1920, where the primary ends, and spans y 30 to 1024, so together
// the screens cover x 0 to 3200.
const QRect kSecond(1920, 30, 1280, 994);

using fixture::DataFolder;
using fixture::StartWindow;

QString formsFile()
{
    // The name is appended with no separator, so DataFolder must end with one.
    return DataFolder() + QStringLiteral("forms.ini");
}

// The window's place as "forms.ini" holds it.
QRect storedPlace()
{
    // A missing file or key reads as 0 through toInt, so with no stored place this gives QRect(0,
    // 0, 0, 0).
    QSettings ini(formsFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("frmMain"));
    return {ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
            ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt()};
}

QWidget* pageWidget(TfrmMain& window, TPageId page)
{
    // Only direct children of the page control are searched, by the page's object name from
    // PageInfo.
    return window.PageControl->findChild<QWidget*>(PageInfo(page).pageName, Qt::FindDirectChildrenOnly);
}

} // namespace

// Faults a new user met in the main window, one test each.
class TestWindowFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends QStandardPaths to test locations, away from a user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // pageToolbarsFitTheDefaultWidth relies on this, expecting no forms.ini at its start.
    void init() { fixture::ClearDataFolder(); }

    void windowKeepsItsPlaceOverRestarts_data();
    void windowKeepsItsPlaceOverRestarts();
    void placeOffEveryScreenComesBack();
    void keptOnVisibleScreen_data();
    void keptOnVisibleScreen();
    void pageHeaderPicturesShareOneSize();
    void pageToolbarsFitTheDefaultWidth();
    void homeAndEndGoToFirstAndLastRow_data();
    void homeAndEndGoToFirstAndLastRow();
};

void TestWindowFaults::windowKeepsItsPlaceOverRestarts_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("closed in its normal state") << false;
    QTest::newRow("closed maximized") << true;
}

void TestWindowFaults::windowKeepsItsPlaceOverRestarts()
{
    QFETCH(bool, maximized);
    QRect placed;
    {
        // The inner scope destroys the window before forms.ini is read back.
        auto window = StartWindow({});
        window->move(60, 50);
        window->resize(700, 520);
        QCoreApplication::processEvents();
        // The place is taken before maximizing, because the stored and restored values must be the
        // normal geometry.
        placed = window->geometry();
        if (maximized)
            window->showMaximized();
        QCoreApplication::processEvents();
        QVERIFY(window->close());
    }
    const QRect stored = storedPlace();
    // Even when closed maximized, forms.ini must hold the normal place, not the maximized one.
    QCOMPARE(stored, placed);
    // The offscreen platform draws a frame too: restoring must not add it again at each start.
    for (int start = 1; start <= 3; ++start) {
        auto window = StartWindow({});
        QCOMPARE(window->isMaximized(), maximized);
        QCOMPARE(window->normalGeometry(), placed);
        // A maximized window's geometry fills the screen, so only normalGeometry can match then.
        if (!maximized)
            QCOMPARE(window->geometry(), placed);
        QVERIFY(window->close());
        QCOMPARE(storedPlace(), stored);
    }
}

void TestWindowFaults::placeOffEveryScreenComesBack()
{
    {
        QSettings ini(formsFile(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("frmMain"));
        // x 5000 and y -3000 put the window outside both the primary screen and any screen beside
        // it.
        ini.setValue(QStringLiteral("Left"), 5000);
        ini.setValue(QStringLiteral("Top"), -3000);
        ini.setValue(QStringLiteral("Width"), 700);
        ini.setValue(QStringLiteral("Height"), 520);
    }
    auto window = StartWindow({});
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()));
    // Only the position is corrected; the stored size stays.
    QCOMPARE(window->size(), QSize(700, 520));
}

void TestWindowFaults::keptOnVisibleScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("on the primary screen") << QRect(100, 80, 900, 700) << QRect(100, 80, 900, 700);
    QTest::newRow("on the second screen") << QRect(2000, 100, 900, 700) << QRect(2000, 100, 900, 700);
    QTest::newRow("across both screens") << QRect(1500, 100, 900, 700) << QRect(1500, 100, 900, 700);
    // x 3100 to 4000 still overlaps the second screen by 100 pixels (3100 to 3200), so the window
    // stays.
    QTest::newRow("mostly off the right edge") << QRect(3100, 100, 900, 700) << QRect(3100, 100, 900, 700);
    // Moved windows are centred on the primary screen with their size kept: (1920 - 900) / 2 = 510
    // and (1040 - 700) / 2 = 170.
    QTest::newRow("right of every screen") << QRect(3300, 100, 900, 700) << QRect(510, 170, 900, 700);
    // y 1030 starts below the second screen's bottom at 30 + 994 = 1024.
    QTest::newRow("below the second screen") << QRect(2000, 1030, 900, 700) << QRect(510, 170, 900, 700);
    QTest::newRow("above every screen") << QRect(100, -800, 900, 700) << QRect(510, 170, 900, 700);
    // Only 10 by 10 pixels overlap the primary screen, and the window is still moved.
    QTest::newRow("a corner left on screen") << QRect(-890, -690, 900, 700) << QRect(510, 170, 900, 700);
    // A window of 2500 by 1200 cannot fit on 1920 by 1040, so it becomes the whole primary area.
    QTest::newRow("larger than the primary screen") << QRect(-5000, 0, 2500, 1200) << kPrimary;
}

void TestWindowFaults::keptOnVisibleScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, expected);
    // The third argument is the screen that a moved window is centred on.
    QCOMPARE(TWindowLayout::KeptOnScreen(window, {kPrimary, kSecond}, kPrimary), expected);
}

void TestWindowFaults::pageHeaderPicturesShareOneSize()
{
    auto window = StartWindow({});
    QSize pictureSize;
    // -1 and an invalid size mark that no page has been seen; the first page sets both.
    int titleLeft = -1;
    for (const TPageInfo& info : PageTable()) {
        window->SelectNavigationEntry(window->NavigationEntry(info.id));
        QCoreApplication::processEvents();
        auto* header = pageWidget(*window, info.id)->findChild<TPageHeader*>();
        QVERIFY(header);
        QLabel* picture = nullptr;
        // If several labels hold a pixmap, the last one found is taken.
        for (QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                picture = label;
        }
        QVERIFY(picture);
        // Device-independent size keeps the device pixel ratio from changing the result.
        const QSize size = picture->pixmap().deviceIndependentSize().toSize();
        auto* title = header->findChild<QLabel*>(QStringLiteral("lblPageTitle"));
        if (!pictureSize.isValid()) {
            pictureSize = size;
            titleLeft = title->x();
        }
        QVERIFY(!size.isEmpty());
        QCOMPARE(size, pictureSize);
        QCOMPARE(title->x(), titleLeft); // the title stays where it was on the previous page
    }
}

void TestWindowFaults::pageToolbarsFitTheDefaultWidth()
{
    auto window = StartWindow({});
    // No forms.ini means the window opened at its default size.
    QVERIFY(!QFile::exists(formsFile())); // the default size
    for (const TPageInfo& info : PageTable()) {
        window->SelectNavigationEntry(window->NavigationEntry(info.id));
        QCoreApplication::processEvents();
        auto* toolbar = pageWidget(*window, info.id)->findChild<QToolBar*>();
        QVERIFY(toolbar);
        // A size hint wider than the toolbar means some buttons do not fit.
        QVERIFY2(toolbar->sizeHint().width() <= toolbar->width(),
                 qPrintable(QStringLiteral("%1 needs %2 of %3")
                                .arg(info.pageName)
                                .arg(toolbar->sizeHint().width())
                                .arg(toolbar->width())));
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            QVERIFY(button);
            QVERIFY2(button->isVisible(), qPrintable(info.pageName + QLatin1Char(' ') + action->objectName()));
        }
    }
}

void TestWindowFaults::homeAndEndGoToFirstAndLastRow_data()
{
    QTest::addColumn<TPageId>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("toLast");
    using P = TPageId;
    // Each start row lies away from the end the key goes to, so the focus must really move.
    QTest::newRow("Home on the registry page") << P::pageRegistry << int(Qt::Key_Home) << 3 << false;
    QTest::newRow("End on the registry page") << P::pageRegistry << int(Qt::Key_End) << 1 << true;
    QTest::newRow("Home on the tasks page, single selection") << P::pageTasks << int(Qt::Key_Home) << 4 << false;
    QTest::newRow("End on the tasks page, single selection") << P::pageTasks << int(Qt::Key_End) << 0 << true;
}

void TestWindowFaults::homeAndEndGoToFirstAndLastRow()
{
    QFETCH(TPageId, page);
    QFETCH(int, key);
    QFETCH(int, startRow);
    QFETCH(bool, toLast);
    auto window = StartWindow({kScript});
    // A height of 340 leaves fewer visible rows than the list has, so a vertical scroll bar
    // appears.
    window->resize(700, 340); // fewer rows fit than the list has
    window->SelectNavigationEntry(window->NavigationEntry(page));
    QCoreApplication::processEvents();
    TSectionListView* list = window->ActivePageList();
    const int rows = list->model()->rowCount();
    // The start row must exist and must not be the last row.
    QVERIFY(rows > startRow + 1);
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    list->setFocus();
    // Scrolled to the other end, sideways too, with the start row focused.
    list->selectRow(startRow);
    // Scrolling to the far end forces the key press itself to scroll.
    if (toLast)
        list->scrollToTop();
    else
        list->scrollToBottom();
    // Half the horizontal range, so any sideways jump caused by the key shows in the check below.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum() / 2);
    const int sideways = list->horizontalScrollBar()->value();
    QTest::keyClick(list, Qt::Key(key));
    const int expected = toLast ? rows - 1 : 0;
    QCOMPARE(list->FocusedRow(), expected);
    QList<int> selected;
    // selectedRows returns only rows whose every column is selected, so exactly one row must be
    // selected.
    for (const QModelIndex& index : list->selectionModel()->selectedRows(1))
        selected.append(index.row());
    QCOMPARE(selected, QList<int>{expected});
    const QRect shown = list->visualRect(list->currentIndex());
    // The new current row must lie fully inside the viewport.
    QVERIFY(list->viewport()->rect().contains(shown));
    QCOMPARE(list->horizontalScrollBar()->value(), sideways); // only up or down
}

// The class is declared in this file with Q_OBJECT, so its moc output is included here.
QTEST_MAIN(TestWindowFaults)
#include "test_window_faults.moc"
