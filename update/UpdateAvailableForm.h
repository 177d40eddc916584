#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

// "Update": tells the user which version runs and which is the newest, with a link to the
// version history. OK starts the update.
class TfrmUpdateAvailable final : public QDialog {
    Q_OBJECT
public:
    TfrmUpdateAvailable(const QString& currentVersion, const QString& latestVersion, QWidget* parent = nullptr);

    QLabel* lblVersionCurrent;
    QLabel* lblVersionLatest;
    QLabel* Label1; // the version history link

Q_SIGNALS:
    // The user clicked the version history link.
    void HistoryRequested(const QUrl& url);
};

// Shows the window modally with the program's own version and the newest one; the history link
// goes to openLink. Returns the dialog's result.
int ExecuteUpdateAvailable(const QString& latestVersion, const std::function<void(const QUrl&)>& openLink,
                           QWidget* parent = nullptr);
