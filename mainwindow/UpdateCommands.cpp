// Check For Update and About: the main window's side of the update check (asking, offering,
// the save question, handing the verified package to the desktop and closing) and the About box.
#include "mainwindow/UpdateCommands.h"

#include "editors/MessageBoxes.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/CommandWindow.h"
#include "editors/InnoMainWindow.h"
#include "model/ScriptSession.h"
#include "platform/AppVersion.h"
#include "preferences/InnoPreferences.h"
#include "update/AboutBox.h"
#include "update/DownloadForm.h"
#include "update/UpdateAvailableForm.h"
#include "update/VersionRequest.h"
#include "widgets/ShellOpen.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString kRequestFailed = QStringLiteral(
    "An error occured...\r\n\r\nPlease check you have an internet connection and try again.");

// The hourglass for as long as the object lives, whichever way the command ends.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Lets the closed download window go from the screen before the installer comes up.
void PauseServingEvents(int ms)
{
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents();
}

#ifdef Q_OS_WIN
// The Windows installer updates in place without asking.
bool StartInstaller(const QString& file)
{
    return StartProgram(file, {QStringLiteral("/SILENT"), QStringLiteral("/autoupdate=1")}).isEmpty();
}
#else
// The desktop's package installer takes the package; it asks the user itself.
bool StartInstaller(const QString& file)
{
    return OpenUrl(QUrl::fromLocalFile(file));
}
#endif

} // namespace

void ConnectUpdateCommands(ICommandWindow& window)
{
    TMainActions& a = *window.Actions();
    QObject::connect(a.actCheckForUpdate, &QAction::triggered, window.Widget(),
                     [&window] { RunGuarded(window.Widget(), [&window] { CheckForUpdate(window); }); });
    QObject::connect(a.actAbout, &QAction::triggered, window.Widget(), [&window] {
        RunGuarded(window.Widget(), [&window] {
            ExecuteAbout(window.SelectedPreferences()->CompilerDir(), [](const QUrl& url) { OpenUrl(url); }, window.Widget());
        });
    });
    for (QAction* command : {a.actCheckForUpdate, a.actAbout}) {
        a.Landed.insert(command);
        command->setEnabled(true);
    }
}

void CheckForUpdate(ICommandWindow& window)
{
    TMessageBoxes& boxes = TMessageBoxes::Current();
    TInnoPreferences& preferences = *window.SelectedPreferences();
    QWidget* const parent = window.Widget();
    const QUrl server = update::ServerAddress(preferences);
    if (const QString refused = update::RefusedServerReason(server); !refused.isEmpty()) {
        boxes.Error(parent, refused);
        return;
    }
    update::TVersionResult answer;
    {
        TWaitCursor wait;
        answer = update::RequestLatestVersion(preferences, server, platform::AppVersionText(), platform::AppBuild(), parent);
    }
    if (answer.cancelled)
        return;
    if (!answer.error.isEmpty()) {
        boxes.Error(parent, kRequestFailed);
        return;
    }
    const update::TUpdateOffer& offer = answer.offer;
    if (offer.url.isEmpty()) {
        boxes.Information(parent, QStringLiteral("You are running the latest version."));
        return;
    }
    // Nothing is offered that could not be checked once it has arrived.
    if (const QString refused = update::RefusedOfferReason(offer); !refused.isEmpty()) {
        boxes.Error(parent, refused);
        return;
    }
    if (ExecuteUpdateAvailable(offer.version, [](const QUrl& url) { OpenUrl(url); }, parent) != QDialog::Accepted)
        return;
    if (!window.Session().QuerySaveChanges())
        return;
    const TDownloadResult download = ExecuteDownload(preferences, offer.url, offer.sha256, offer.size, parent);
    if (!download.error.isEmpty())
        boxes.Error(parent, download.error);
    if (download.file.isEmpty())
        return;
    PauseServingEvents(2000);
    if (!StartInstaller(download.file)) {
        boxes.Error(parent, QStringLiteral("The new version was downloaded and verified, but it could not be "
                                           "opened for installing. It is kept as:\r\n%1")
                                .arg(download.file));
        return;
    }
    // The normal close path, with the preferences saved; the save question was answered above.
    window.CloseAfterSaveQuestion();
}
