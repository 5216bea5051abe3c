#pragma once

#include "platform/HttpClient.h"

#include <deque>
#include <vector>

namespace qm {

// Records every request; the test decides when, and with what, each one is answered.
class FakeHttpClient : public HttpClient
{
public:
    struct Pending
    {
        HttpRequest request;
        Done done;
        bool answered = false;
    };

    void send(const HttpRequest &request, Done done) override;

    const std::vector<HttpRequest> &sent() const { return m_sent; }
    int pendingCount() const;
    const HttpRequest &last() const { return m_sent.back(); }
    void clear();

    // Answer request i (in sending order) now. Returns false when there is no such open request.
    bool reply(size_t i, int status, const QByteArray &body);
    bool replyNetworkError(size_t i, const QString &text = QStringLiteral("Connection refused"));
    // Answer the oldest open request.
    bool replyNext(const QByteArray &body, int status = 200);
    // Answer every open request whose URL contains the fragment, oldest first.
    int replyMatching(const QString &urlFragment, const QByteArray &body, int status = 200);

private:
    std::vector<HttpRequest> m_sent;
    std::deque<Pending> m_pending;
};

} // namespace qm
