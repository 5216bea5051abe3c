#include "platform/QtHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace qm {

QtHttpClient::QtHttpClient()
{
    // No client-side time limit: the server decides when an answer is ready.
    m_nam.setTransferTimeout(0);
}

void QtHttpClient::send(const HttpRequest &request, Done done)
{
    QNetworkRequest req(request.url);
    if (!request.contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    QNetworkReply *reply = m_nam.sendCustomRequest(req, request.method, request.body);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        HttpResponse r;
        const QNetworkReply::NetworkError err = reply->error();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An HTTP error status is not a network failure: the status tells.
        if (err != QNetworkReply::NoError && !status.isValid()) {
            r.networkError = true;
            r.errorText = reply->errorString();
        } else {
            r.status = status.toInt();
            r.body = reply->readAll();
        }
        reply->deleteLater();
        if (done)
            done(r);
    });
}

} // namespace qm
