#include "update/UpdateAvailableForm.h"

#include "platform/AppVersion.h"
#include "platform/WebAddresses.h"
#include "update/InfoDialogFrame.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmUpdateAvailable::TfrmUpdateAvailable(const QString& currentVersion, const QString& latestVersion, QWidget* parent)
    : QDialog(parent)
    , lblVersionCurrent(new QLabel(currentVersion))
    , lblVersionLatest(new QLabel(latestVersion))
    , Label1(new QLabel)
{
    setObjectName(QStringLiteral("frmUpdateAvailable"));
    setWindowTitle(QStringLiteral("Update"));
    QVBoxLayout* layout = NewInfoDialogLayout(this, QStringLiteral("Update Available"),
                                              QStringLiteral("An Corvane update is available"));

    QFormLayout* form = NewInfoForm();
    lblVersionCurrent->setObjectName(QStringLiteral("lblVersionCurrent"));
    lblVersionLatest->setObjectName(QStringLiteral("lblVersionLatest"));
    for (QLabel* version : {lblVersionCurrent, lblVersionLatest}) {
        QFont bold = version->font();
        bold.setBold(true);
        version->setFont(bold);
        version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    form->addRow(QStringLiteral("Your version:"), lblVersionCurrent);
    form->addRow(QStringLiteral("Latest version:"), lblVersionLatest);
    Label1->setObjectName(QStringLiteral("Label1"));
    const QUrl history(webaddress::HistoryPage());
    Label1->setText(QStringLiteral("<a href=\"%1\">[Click here to view the changes/updates]</a>").arg(history.toString()));
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label1->setToolTip(history.toString());
    connect(Label1, &QLabel::linkActivated, this, [this](const QString& link) { Q_EMIT HistoryRequested(QUrl(link)); });
    form->addRow(QStringLiteral("Version history:"), Label1);
    layout->addLayout(form);
    layout->addStretch();

    layout->addWidget(NewInfoButtons(this, true));
}

int ExecuteUpdateAvailable(const QString& latestVersion, const std::function<void(const QUrl&)>& openLink, QWidget* parent)
{
    TfrmUpdateAvailable dialog(platform::AppVersionText(), latestVersion, parent);
    QObject::connect(&dialog, &TfrmUpdateAvailable::HistoryRequested, &dialog, [&](const QUrl& url) {
        if (openLink)
            openLink(url);
    });
    return dialog.exec();
}
