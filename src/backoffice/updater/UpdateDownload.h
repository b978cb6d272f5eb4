#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;

// An address the updater may fetch from: "https://", or "http://" to a loopback address
// (a test's own server); no user name or password in it.
bool IsAllowedUpdateAddress(const QUrl& aUrl);

struct TDownloadResult {
    bool Ok = false;
    QByteArray Data; // the body, when no target device was given
    QString Error;   // why it failed
};

// One GET of the updater, waited for with the window's events running. Redirects are followed
// to allowed addresses only; a body over aMaxBytes, a status other than 200, an idle transfer
// or a failed write ends it as failed.
TDownloadResult DownloadUpdateFile(QNetworkAccessManager& aManager, const QUrl& aUrl,
                                   qint64 aMaxBytes, QIODevice* aTarget = nullptr);
