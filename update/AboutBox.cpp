#include "update/AboutBox.h"

#include "platform/AppVersion.h"
#include "platform/WebAddresses.h"
#include "update/ComponentVersions.h"
#include "update/InfoDialogFrame.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* valueLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QString link(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

TfrmAbout::TfrmAbout(const QString& compilerDir, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Corvane"));
    QVBoxLayout* layout =
        NewInfoDialogLayout(this, QStringLiteral("Corvane"), QStringLiteral("An editor for Inno Setup scripts"));

    const QString innoVersion = versions::InnoSetupVersion(compilerDir);
    lblVersion = valueLabel("lblVersion", platform::AppVersionText());
    lblBuild = valueLabel("lblBuild", QString::number(platform::AppBuild()));
    lblQtVersion = valueLabel("lblQtVersion", versions::QtVersion());
    lblQScintillaVersion = valueLabel("lblQScintillaVersion", versions::QScintillaVersion());
    lblWineVersion = valueLabel("lblWineVersion", QStringLiteral("looking..."));
    lblInnoSetupVersion = valueLabel("lblInnoSetupVersion",
                                     innoVersion.isEmpty() ? QStringLiteral("no compiler in the folder of the preferences")
                                                           : innoVersion + QStringLiteral(" in ") + compilerDir);
    lblInnoSetupVersion->setWordWrap(true);
    // QScintilla is linked in under the GPL version 3, so the whole program is under it too.
    lblLicence = valueLabel("lblLicence", QStringLiteral("GNU General Public License, version 3 or later "
                                                         "(GPL-3.0-or-later); see the file LICENSE, and "
                                                         "/usr/share/doc/corvane/copyright for the libraries"));
    lblLicence->setWordWrap(true);

    QFormLayout* form = NewInfoForm();
    form->addRow(QStringLiteral("Version:"), lblVersion);
    form->addRow(QStringLiteral("Build:"), lblBuild);
    form->addRow(QStringLiteral("Qt:"), lblQtVersion);
    form->addRow(QStringLiteral("QScintilla:"), lblQScintillaVersion);
    form->addRow(QStringLiteral("Wine:"), lblWineVersion);
    form->addRow(QStringLiteral("Inno Setup:"), lblInnoSetupVersion);
    form->addRow(QStringLiteral("Licence:"), lblLicence);

    lblLinks = new QLabel;
    lblLinks->setObjectName(QStringLiteral("lblLinks"));
    lblLinks->setText(QStringList{link(webaddress::HomePage(), QStringLiteral("Visit Website")),
                                  link(webaddress::HistoryPage(), QStringLiteral("Version history")),
                                  link(webaddress::FacebookPage(), QStringLiteral("Facebook Page"))}
                          .join(QStringLiteral(" &nbsp;|&nbsp; ")));
    lblLinks->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lblLinks, &QLabel::linkActivated, this, [this](const QString& address) { Q_EMIT LinkRequested(QUrl(address)); });
    form->addRow(QString(), lblLinks);
    layout->addLayout(form);
    layout->addStretch();

    layout->addWidget(NewInfoButtons(this, false));
    setMinimumWidth(440);

    auto* wine = new TWineVersionProbe(this);
    connect(wine, &TWineVersionProbe::Found, this, [this](const QString& version) {
        lblWineVersion->setText(version);
        Q_EMIT WineVersionShown();
    });
    wine->Start();
}

void ExecuteAbout(const QString& compilerDir, const std::function<void(const QUrl&)>& openLink, QWidget* parent)
{
    TfrmAbout dialog(compilerDir, parent);
    QObject::connect(&dialog, &TfrmAbout::LinkRequested, &dialog, [&](const QUrl& url) {
        if (openLink)
            openLink(url);
    });
    dialog.exec();
}
