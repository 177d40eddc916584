#pragma once

#include <QString>

// The program's own version: major, minor, release and build, from the project version the
// program was built with.
struct TAppVersion {
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    // "1.2.0" or "1.2.0.123"; missing or unreadable parts are 0.
    static TAppVersion FromString(const QString& version);
    // "1.2.0.0123": the build with at least four digits.
    QString Text() const;
};

namespace platform {

TAppVersion AppVersion();
// The version text of the window caption and the update check.
QString AppVersionText();
int AppBuild();

} // namespace platform
