#pragma once

#include <QObject>
#include <QString>

class QProcess;

// The versions of what Corvane runs on, as the About box shows them.
namespace versions {

// The Qt library in use (which may be newer than the one Corvane was built with).
QString QtVersion();
// The QScintilla Corvane was built with.
QString QScintillaVersion();
// The Inno Setup of a compiler folder ("6.4.1"): the version resource of its compiler library, or
// the newest release its revision history names; empty when the folder holds no compiler library.
QString InnoSetupVersion(const QString& compilerDir);

} // namespace versions

// Asks "wine --version" without blocking: Found carries its answer, or a sentence saying that
// Wine was not found or did not answer within a few seconds.
class TWineVersionProbe final : public QObject {
    Q_OBJECT
public:
    explicit TWineVersionProbe(QObject* parent = nullptr);
    ~TWineVersionProbe() override;
    void Start();

Q_SIGNALS:
    void Found(const QString& version);

private:
    void Report(const QString& version);
    QProcess* FProcess;
    bool FReported = false;
};
