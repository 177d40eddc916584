#include "platform/AppVersion.h"

#include <QStringList>

TAppVersion TAppVersion::FromString(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    int numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        numbers[i] = parts[i].toInt(); // 0 when unreadable
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

QString TAppVersion::Text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build, 4, 10, QLatin1Char('0'));
}

namespace platform {

TAppVersion AppVersion()
{
    return TAppVersion::FromString(QStringLiteral(CORVANE_VERSION));
}

QString AppVersionText()
{
    return AppVersion().Text();
}

int AppBuild()
{
    return AppVersion().Build;
}

} // namespace platform
