/*
 * Sends each request through Qt's network manager and turns the finished reply into one
 * HttpResponse for the callback. A time limit, if set, aborts the reply, which leads to the same
 * finished handler.
 */
#include "platform/QtHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qm {

QtHttpClient::QtHttpClient()
{
    // The request's own limit (below) counts the whole exchange, not only silence.
    m_nam.setTransferTimeout(0);
}

void QtHttpClient::send(const HttpRequest &request, Done done)
{
    QNetworkRequest req(request.url);
    if (!request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    QNetworkReply *reply = m_nam.sendCustomRequest(req, request.method, request.body);
    if (request.timeoutMs > 0) {
        // As a child of the reply, the timer goes away with it.
        auto *limit = new QTimer(reply);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, reply, [reply] {
            // Set before abort(), because abort() emits finished and the handler reads this mark
            // first.
            reply->setProperty("qmTimedOut", true);
            reply->abort();
        });
        limit->start(request.timeoutMs);
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timeoutMs = request.timeoutMs, done = std::move(done)] {
        HttpResponse r;
        const QNetworkReply::NetworkError err = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply->property("qmTimedOut").toBool()) {
            r.networkError = true;
            // Tested ahead of the general error, which would only report a cancelled operation.
            r.errorText = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
        } else if (err != QNetworkReply::NoError && !status.isValid()) {
            // An HTTP error status is not a network failure: the status tells.
            r.networkError = true;
            r.errorText = reply->errorString();
        } else {
            r.status = status.toInt();
            r.body = reply->readAll();
        }
        // The reply is still emitting its signal, so deletion waits for the event loop.
        reply->deleteLater();
        if (done)
            done(r);
    });
}

} // namespace qm
