#pragma once

#include "update/UpdateServer.h"

#include <QString>

class TInnoPreferences;

namespace update {

// The outcome of asking the server: the offer, or why the request failed.
struct TVersionResult {
    TUpdateOffer offer;
    QString error; // empty when the server answered
};

// Asks the server which release is the newest, through the preferences' proxy, waiting for the
// answer while window events (but no user input) are served. A reply other than 200 is a failure.
TVersionResult RequestLatestVersion(const TInnoPreferences& preferences, const QUrl& server,
                                    const QString& versionText, int appBuild);

} // namespace update
