#include "update/UpdateAvailableForm.h"

#include "mainwindow/WebAddresses.h"
#include "platform/AppVersion.h"
#include "update/TitleBand.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUpdateAvailable::TfrmUpdateAvailable(const QString& currentVersion, const QString& latestVersion, QWidget* parent)
    : QDialog(parent)
    , lblVersionCurrent(new QLabel(currentVersion))
    , lblVersionLatest(new QLabel(latestVersion))
    , Label1(new QLabel)
{
    setObjectName(QStringLiteral("frmUpdateAvailable"));
    setWindowTitle(QStringLiteral("Update"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(MakeTitleBand(QStringLiteral("Update Available"), QStringLiteral("An Corvane update is available")));

    auto* form = new QFormLayout;
    form->setContentsMargins(24, 12, 24, 6);
    form->setHorizontalSpacing(16);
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

    auto* buttons = new QDialogButtonBox;
    buttons->setContentsMargins(10, 0, 10, 0);
    QPushButton* ok = buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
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
