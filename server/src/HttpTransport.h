#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QByteArray>
#include <QtGlobal>

namespace qms {

// One HTTP/1.1 request as the transport hands it on: the whole head has been read and the body
// is complete and within the limit.
struct HttpIncoming
{
    QByteArray method;
    QByteArray target; // origin form: "/tarrow/x.php?a=b"
    QByteArray body;
    QByteArray peer;   // the client's address, without port
};

struct HttpOutgoing
{
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
};

struct HttpLimits
{
    int maxHeadBytes = 72 * 1024; // room for the longest query the scripts take (64 KiB)
    qint64 maxBodyBytes = 64 * 1024;
    // From a connection's first byte of a request to its whole body.
    int requestTimeoutMs = 10'000;
    // A kept-alive connection with no request in progress.
    int idleTimeoutMs = 30'000;
    // Open connections over all threads sharing the counter; 0: by the descriptor limit.
    int maxConnections = 0;
};

// A small HTTP/1.1 server loop on one listening socket (epoll, non-blocking), run on the thread
// that calls run(). Several loops may share a port (SO_REUSEPORT) and a connection counter.
// Bodies are refused by Content-Length before they are read, so no request holds more than
// the limit in memory; chunked bodies are refused. Half-sent and idle connections are closed
// after their timeout; over the connection cap a new connection gets a short 503.
class HttpTransport
{
public:
    // Answers through `done`, at once or later from any thread (slow work off the loop), so that
    // one slow request never holds up the other connections of its loop.
    using Done = std::function<void(HttpOutgoing)>;
    using Handler = std::function<void(const HttpIncoming &, Done done)>;

    HttpTransport(int listenFd, HttpLimits limits, std::atomic<int> &openConnections, Handler handler);
    ~HttpTransport();
    HttpTransport(const HttpTransport &) = delete;
    HttpTransport &operator=(const HttpTransport &) = delete;

    // Timeouts are measured on this clock (milliseconds); default: a monotonic clock.
    void setClock(std::function<qint64()> nowMs);
    // Called every periodMs of real time on the loop's thread (the world timer).
    void setPeriodic(int periodMs, std::function<void()> fn);
    // Runs until stop(); closes every connection on the way out.
    void run();
    // Any thread.
    void stop();
    // Any thread: look at the timeouts now (after a test moved the clock).
    void wake();

    // The cap the descriptor limit allows.
    static int defaultMaxConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qms
