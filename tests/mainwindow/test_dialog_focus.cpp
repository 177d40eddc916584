// On a real display with a window manager: when an entry dialog closes after message boxes were
// shown over it, the main window has the keys again (Ctrl+S saves). Runs on its own Xvfb display
// with openbox; the dialog's boxes are the program's own, answered as they open.
#include "EntryDialogFixture.h"
#include "../Prerequisite.h"

#include "editors/ComponentDetails.h"
#include "mainwindow/PageDescriptions.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// A program started in the background, ended with the test.
struct Background {
    explicit Background(const std::vector<std::string>& command)
    {
        std::vector<char*> argv;
        for (const std::string& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = 0;
    }
    ~Background()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = 0;
};

bool gDisplay = false; // Xvfb and openbox run

} // namespace

class TestDialogFocus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A name refused, then a question answered: two message boxes over the dialog before it closes.
    void windowHasTheKeysAfterTheDialog()
    {
        if (!gDisplay)
            CORVANE_MISSING_PREREQUISITE("Xvfb and openbox are needed for a display with a window manager");
        fixture::ClearDataFolder();
        fixture::DialogWindow w("[Setup]\r\nAppName=x\r\n\r\n[Components]\r\nName: main; Description: M\r\n"
                                "Name: help; Description: H\r\n[Files]\r\nSource: a; DestDir: {app}; Components: main\r\n",
                                TPageId::pageComponents);
        w.window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w.window.get());
        // The boxes are answered as a user does: OK, then Yes.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                (box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok))->click();
        });
        answer.start(50);
        w.Select({0});
        QVERIFY(fixture::OnDialog<TfrmComponentDetails>([&] { w.Actions().actComponentEdit->trigger(); },
                                                        [](TfrmComponentDetails& d) {
            d.edtName->setText(QStringLiteral("help"));
            fixture::Ok(d);
            QVERIFY(d.isVisible());
            d.edtName->setText(QStringLiteral("core"));
            fixture::Ok(d);
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(w.LineOf(QStringLiteral("Source: a;")), QStringLiteral("Source: a; DestDir: {app}; Components: core"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), w.window.get(), 3000);
    }
};

int main(int argc, char** argv)
{
    // A display of its own with a window manager, before the application connects to one.
    std::unique_ptr<Background> xvfb;
    std::unique_ptr<Background> openbox;
    if (!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        int display = 120;
        while (display < 200 && QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        const std::string name = ":" + std::to_string(display);
        xvfb = std::make_unique<Background>(std::vector<std::string>{"Xvfb", name, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (xvfb->pid > 0 && QFile::exists(socket)) {
            qputenv("DISPLAY", QByteArray::fromStdString(name));
            qputenv("QT_QPA_PLATFORM", "xcb");
            openbox = std::make_unique<Background>(std::vector<std::string>{"openbox"});
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            gDisplay = openbox->pid > 0;
        }
    }
    if (!gDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestDialogFocus test;
        result = QTest::qExec(&test, argc, argv);
    }
    openbox.reset();
    xvfb.reset();
    return result;
}

#include "test_dialog_focus.moc"
