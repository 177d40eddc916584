// The main window says once, in a bar above the pages, that no Inno Setup compiler was found and
// what to do; with a compiler found (here through CORVANE_INNOSETUP_DIR) it says nothing.
#include "WindowFixture.h"

#include "ScriptedMessageBoxes.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QDialog>

#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestCompilerNotice : public QObject {
    Q_OBJECT
    QTemporaryDir FHome;
private Q_SLOTS:
    void initTestCase()
    {
        // A home of its own: other window tests running beside this one write "settings.ini"
        // with a compiler folder into the shared test data folder.
        QVERIFY(FHome.isValid());
        qputenv("HOME", FHome.path().toUtf8());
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

    // Compile and Compile and Run say the same in a message and start no compile.
    void compileWithoutCompilerSaysWhatToDo()
    {
        qunsetenv("CORVANE_INNOSETUP_DIR");
        TScriptedMessageBoxes boxes;
        const auto window = fixture::StartWindow({});
        for (QAction* command : {window->Actions()->actCompile, window->Actions()->actCompileAndRun}) {
            boxes.shown.clear();
            command->setEnabled(true);
            command->trigger();
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY(boxes.shown.first().contains(QLatin1String("corvane-cli setup-compiler")));
            QVERIFY(!window->findChild<QDialog*>());
        }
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
