#pragma once

#include "update/UpdateServer.h"

#include <QString>

class QWidget;
class TInnoPreferences;

namespace update {

// The outcome of asking the server: the offer, or why the request failed.
struct TVersionResult {
    TUpdateOffer offer;
    QString error;          // empty when the server answered
    bool cancelled = false; // the user stopped the request
};

// The longest version answer read; a server that sends more is not a version server.
constexpr qint64 kMaxVersionReplySize = 64 * 1024;
// How long a request runs before its wait window shows.
constexpr int kWaitWindowDelayMs = 400;

// Asks the server which release is the newest, through the preferences' proxy. The windows keep
// answering meanwhile: a request that takes longer than kWaitWindowDelayMs shows a window with
// Cancel over parent (modal, so nothing else is started meanwhile). A reply other than 200 is a
// failure.
TVersionResult RequestLatestVersion(const TInnoPreferences& preferences, const QUrl& server,
                                    const QString& versionText, int appBuild, QWidget* parent = nullptr);

} // namespace update
