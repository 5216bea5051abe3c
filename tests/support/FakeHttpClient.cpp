/*
 * Queues each request with its handler and runs that handler only when a test answers. Answered
 * entries stay in the queue, so an index keeps meaning the sending order until clear is called.
 */
#include "support/FakeHttpClient.h"

namespace qm {

void FakeHttpClient::send(const HttpRequest &request, Done done)
{
    m_sent.push_back(request);
    m_pending.push_back(Pending{request, std::move(done)});
}

int FakeHttpClient::pendingCount() const
{
    int n = 0;
    for (const Pending &p : m_pending)
        n += p.answered ? 0 : 1;
    return n;
}

// Forgets open requests without running their handlers, and numbering starts again at 0.
void FakeHttpClient::clear()
{
    m_sent.clear();
    m_pending.clear();
}

bool FakeHttpClient::reply(size_t i, int status, const QByteArray &body)
{
    if (i >= m_pending.size() || m_pending[i].answered)
        return false;
    // Marked before the handler runs, so a nested call cannot answer this request twice.
    m_pending[i].answered = true;
    Done done = std::move(m_pending[i].done);
    HttpResponse r;
    r.status = status;
    r.body = body;
    if (done)
        done(r);
    return true;
}

bool FakeHttpClient::replyNetworkError(size_t i, const QString &text)
{
    if (i >= m_pending.size() || m_pending[i].answered)
        return false;
    m_pending[i].answered = true;
    Done done = std::move(m_pending[i].done);
    HttpResponse r;
    r.networkError = true;
    r.errorText = text;
    if (done)
        done(r);
    return true;
}

bool FakeHttpClient::replyNext(const QByteArray &body, int status)
{
    for (size_t i = 0; i < m_pending.size(); ++i)
        if (!m_pending[i].answered)
            return reply(i, status, body);
    return false;
}

// The size is read anew each round, so a matching request sent by a handler is answered in the
// same call.
int FakeHttpClient::replyMatching(const QString &urlFragment, const QByteArray &body, int status)
{
    int n = 0;
    for (size_t i = 0; i < m_pending.size(); ++i)
        if (!m_pending[i].answered && m_pending[i].request.url.toString().contains(urlFragment)) {
            reply(i, status, body);
            ++n;
        }
    return n;
}

} // namespace qm
