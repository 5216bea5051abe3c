/*
 * One QNetworkAccessManager serves every request, so cookies and open connections carry over
 * between them.
 */
#pragma once

#include "platform/HttpClient.h"

#include <QNetworkAccessManager>

namespace qm {

class QtHttpClient : public HttpClient
{
public:
    QtHttpClient();
    void send(const HttpRequest &request, Done done) override;

private:
    QNetworkAccessManager m_nam;
};

} // namespace qm
