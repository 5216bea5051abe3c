#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace qm {

struct HttpRequest
{
    QUrl url;
    QByteArray method = "POST";
    QByteArray contentType; // empty: no body
    QByteArray body;
    int timeoutMs = 0; // > 0: the transfer fails as a network error after this long
};

struct HttpResponse
{
    bool networkError = false; // no connection, refused, lookup failed, ...
    QString errorText;
    int status = 0;
    QByteArray body;
};

// The one way to reach a server. Completions arrive on the caller's (main) thread.
class HttpClient
{
public:
    using Done = std::function<void(const HttpResponse &)>;
    virtual ~HttpClient() = default;
    virtual void send(const HttpRequest &request, Done done) = 0;
};

} // namespace qm
