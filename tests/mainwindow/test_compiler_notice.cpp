// The main window says once, in a bar above the pages, that no Inno Setup compiler was found and
// what to do; with a compiler found (here through CORVANE_INNOSETUP_DIR) it says nothing.
#include "WindowFixture.h"

#include "mainwindow/MainWindow.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

class TestCompilerNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("WINEPREFIX", QByteArrayLiteral("/nonexistent/prefix"));
    }
    void init() { fixture::ClearDataFolder(); }

    void saysSoOnceWhenNoneIsFound()
    {
        qunsetenv("CORVANE_INNOSETUP_DIR");
        const auto window = fixture::StartWindow({});
        auto* notice = window->findChild<QFrame*>(QStringLiteral("pnlNoCompiler"));
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        const QString text = notice->findChild<QLabel*>(QStringLiteral("lblNoCompiler"))->text();
        QVERIFY(text.contains(QLatin1String("corvane-cli setup-compiler")));
        QVERIFY(text.contains(QLatin1String("Wine")));
        QCOMPARE(window->findChildren<QFrame*>(QStringLiteral("pnlNoCompiler")).size(), 1);

        notice->findChild<QToolButton*>(QStringLiteral("btnCloseNoCompiler"))->click();
        QVERIFY(!notice->isVisible());
    }

    void silentWhenOneIsFound()
    {
        qputenv("CORVANE_INNOSETUP_DIR", QByteArrayLiteral(CORVANE_TEST_INNOSETUP_DIR));
        const auto window = fixture::StartWindow({});
        QVERIFY(!window->findChild<QFrame*>(QStringLiteral("pnlNoCompiler")));
    }

    // A folder the user chose that holds no compiler is no compiler either.
    void chosenFolderWithoutTheCompiler()
    {
        qputenv("CORVANE_INNOSETUP_DIR", QByteArrayLiteral(CORVANE_TEST_INNOSETUP_DIR));
        fixture::WriteSettings(QStringLiteral("compiler_dir=/nonexistent/inno/\n"));
        const auto window = fixture::StartWindow({});
        QVERIFY(window->findChild<QFrame*>(QStringLiteral("pnlNoCompiler")));
    }
};

QTEST_MAIN(TestCompilerNotice)
#include "test_compiler_notice.moc"
