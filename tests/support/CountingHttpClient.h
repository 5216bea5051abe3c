#pragma once

#include <memory>

#include "platform/HttpClient.h"

namespace qm::test {

// Passes requests on to another client and counts those still waiting for their answer, so that a
// test driving a fixed clock can let every answer in before it moves time on.
class CountingHttpClient : public HttpClient
{
public:
    explicit CountingHttpClient(std::shared_ptr<HttpClient> inner) : m_inner(std::move(inner)) {}

    void send(const HttpRequest &request, Done done) override
    {
        ++m_open;
        ++m_sent;
        m_inner->send(request, [this, done = std::move(done)](const HttpResponse &r) {
            // Counted down after the handler, so a request the handler sends keeps the count up.
            if (done)
                done(r);
            --m_open;
        });
    }
    int open() const { return m_open; }
    int sent() const { return m_sent; }

private:
    std::shared_ptr<HttpClient> m_inner;
    int m_open = 0;
    int m_sent = 0;
};

} // namespace qm::test
