#include "update/ComponentVersions.h"

#include "platform/InnoSetupLocations.h"
#include "platform/PeResources.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace versions {

QString QtVersion()
{
    return QString::fromLatin1(qVersion());
}

QString QScintillaVersion()
{
    return QStringLiteral(CORVANE_QSCINTILLA_VERSION);
}

QString InnoSetupVersion(const QString& compilerDir)
{
    if (compilerDir.isEmpty() || !platform::HoldsCompiler(compilerDir))
        return {};
    const std::optional<TAppVersion> version = ReadPeFileVersion(compilerDir + QStringLiteral("ISCmplr.dll"));
    if (version && (version->Major || version->Minor || version->Release || version->Build)) {
        // Inno Setup numbers its releases with three parts; a fourth is shown only when used.
        QString text = QStringLiteral("%1.%2.%3").arg(version->Major).arg(version->Minor).arg(version->Release);
        if (version->Build != 0)
            text += QStringLiteral(".%1").arg(version->Build);
        return text;
    }
    // Some builds carry an empty version resource (0.0.0.0); the revision history that comes with
    // every Inno Setup names the installed release first.
    QFile history(compilerDir + QStringLiteral("whatsnew.htm"));
    if (history.open(QIODevice::ReadOnly)) {
        static const QRegularExpression first(QStringLiteral("class=\"ver\">\\s*(\\d+(\\.\\d+)+)"));
        const QRegularExpressionMatch match = first.match(QString::fromUtf8(history.read(1024 * 1024)));
        if (match.hasMatch())
            return match.captured(1);
    }
    return QStringLiteral("unknown version");
}

} // namespace versions

namespace {

constexpr int kWineAnswerMs = 10000;

} // namespace

TWineVersionProbe::TWineVersionProbe(QObject* parent)
    : QObject(parent)
    , FProcess(new QProcess(this))
{
}

TWineVersionProbe::~TWineVersionProbe()
{
    // A window closed before Wine answered does not wait for it.
    if (FProcess->state() != QProcess::NotRunning) {
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(1000);
    }
}

void TWineVersionProbe::Start()
{
    connect(FProcess, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        const QString answer = QString::fromLocal8Bit(FProcess->readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), 0, 0);
        if (status == QProcess::NormalExit && exitCode == 0 && !answer.isEmpty())
            Report(answer);
        else
            Report(QStringLiteral("not found (\"wine --version\" failed)"));
    });
    connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Report(QStringLiteral("not found (Wine is needed to compile scripts)"));
    });
    QTimer::singleShot(kWineAnswerMs, this, [this] {
        if (FProcess->state() != QProcess::NotRunning) {
            FProcess->kill();
            Report(QStringLiteral("did not answer"));
        }
    });
    FProcess->start(QStringLiteral("wine"), {QStringLiteral("--version")});
}

void TWineVersionProbe::Report(const QString& version)
{
    if (FReported)
        return;
    FReported = true;
    Q_EMIT Found(version);
}
