/*
 * Fetches one updater file. IsAllowedUpdateAddress gates the first address and every redirect, and
 * DownloadUpdateFile runs a GET in a local event loop whose handlers share the failure text, the
 * byte count and the result with the function. The body goes to aTarget or into Data, and the
 * outcome is decided once the reply has finished.
 */
#include "backoffice/updater/UpdateDownload.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Transfer timeout: the reply is aborted after 60 seconds with no data, not after 60 seconds
// overall.
constexpr int kIdleTimeoutMs = 60000;
constexpr int kMaxRedirects = 5;

} // namespace

bool IsAllowedUpdateAddress(const QUrl& aUrl) {
    if (!aUrl.isValid() || aUrl.host().isEmpty() || !aUrl.userInfo().isEmpty())
        return false;
    const QString scheme = aUrl.scheme().toLower();
    if (scheme == u"https")
        return true;
    // Only a literal loopback address: a name could resolve anywhere.
    return scheme == u"http" && QHostAddress(aUrl.host()).isLoopback();
}

TDownloadResult DownloadUpdateFile(QNetworkAccessManager& aManager, const QUrl& aUrl,
                                   qint64 aMaxBytes, QIODevice* aTarget) {
    TDownloadResult result;
    if (!IsAllowedUpdateAddress(aUrl)) {
        result.Error = QStringLiteral("nepovolená adresa ") + aUrl.toDisplayString();
        return result;
    }
    QNetworkRequest request(aUrl);
    // Each redirect waits for the redirected handler to emit redirectAllowed; without that it is
    // not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(kIdleTimeoutMs);
    QNetworkReply* reply = aManager.get(request);

    QString failure;
    qint64 received = 0;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& aTarget) {
        // Followed within HTTPS: an HTTPS address never hands over to plain HTTP.
        const bool downgrade =
            aUrl.scheme().toLower() == u"https" && aTarget.scheme().toLower() != u"https";
        if (IsAllowedUpdateAddress(aTarget) && !downgrade) {
            emit reply->redirectAllowed();
        } else {
            failure =
                QStringLiteral("přesměrování na nepovolenou adresu ") + aTarget.toDisplayString();
            reply->abort();
        }
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [&] {
        if (!failure.isEmpty())
            return;
        // The body of a redirect or an error page is not the file.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        // Checked before writing, so the chunk that crosses the cap is never written: with the
        // 1024-byte signature cap, chunks of 800 and 300 bytes fail at 1100.
        if (received > aMaxBytes) {
            failure = QStringLiteral("soubor je větší než povolených %1 bajtů").arg(aMaxBytes);
            reply->abort();
        } else if (aTarget) {
            if (aTarget->write(chunk) != chunk.size()) {
                failure = QStringLiteral("soubor nelze zapsat: ") + aTarget->errorString();
                reply->abort();
            }
        } else {
            result.Data += chunk;
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // What arrived with the end of the transfer.
    if (failure.isEmpty() && reply->bytesAvailable() > 0)
        emit reply->readyRead();

    // The order picks the first cause: a handler's failure, then Qt's network error, then any
    // status other than 200 that Qt did not report as an error.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!failure.isEmpty())
        result.Error = failure;
    else if (reply->error() != QNetworkReply::NoError)
        result.Error = reply->errorString();
    else if (status != 200)
        result.Error = QStringLiteral("server odpověděl stavem %1").arg(status);
    else
        result.Ok = true;
    reply->disconnect(); // the handlers above refer to this call's locals
    reply->deleteLater();
    return result;
}
