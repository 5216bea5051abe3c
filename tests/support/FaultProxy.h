#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QUrl>

// An HTTP/1.1 proxy on a free loopback port in front of a server, on its own threads, that
// breaks chosen requests the ways a bad network or a failing server does. Tests point a client at
// url() and set rules; every request is recorded. Works with blocking clients and with clients on
// the test's event loop alike.
class FaultProxy
{
public:
    enum class Fault {
        Pass,              // forwarded as is
        Drop,              // the connection closes before the request reaches the server
        Hang,              // no answer, ever (until the client gives up or the proxy stops)
        Delay,             // forwarded, answered after delayMs
        Garbage,           // "200 OK" with a body that is no answer at all; not forwarded
        ServerError,       // "500 Internal Server Error"; not forwarded
        CloseBeforeAnswer, // forwarded, the server acts, but the connection closes before its answer
    };
    struct Rule
    {
        Fault fault = Fault::Pass;
        QString script;   // matched against the path's last part ("make-bet.php"); empty: any
        int skip = 0;     // lets this many matching requests pass before the rule applies
        int times = -1;   // how many requests it breaks (-1: all)
        double rate = 1.0; // of the matching requests, this share (seeded, repeatable)
        int delayMs = 0;
    };
    struct Seen
    {
        QByteArray method, target, body;
        Fault fault = Fault::Pass;
    };

    // upstream: the real server's base, e.g. "http://127.0.0.1:4711/"
    explicit FaultProxy(const QUrl &upstream, unsigned seed = 1);
    ~FaultProxy();
    FaultProxy(const FaultProxy &) = delete;
    FaultProxy &operator=(const FaultProxy &) = delete;

    bool ok() const { return m_listen >= 0; }
    // The proxy's base URL ("http://127.0.0.1:port/"); resolve script paths against it.
    QUrl url() const;
    // Rules are tried in order; the first that applies wins.
    void addRule(const Rule &rule);
    void clearRules();
    std::vector<Seen> seen() const;
    // Closes every connection (hung ones too) and stops.
    void stop();

private:
    struct Conn;
    void acceptLoop();
    void serve(int clientFd);
    Fault decide(const QByteArray &target, int *delayMs);

    QUrl m_upstream;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    mutable std::mutex m_lock;
    struct RuleState
    {
        Rule rule;
        int matched = 0;
        int applied = 0;
    };
    std::vector<RuleState> m_rules;
    std::vector<Seen> m_seen;
    std::vector<int> m_fds; // open client and upstream sockets, closed by stop()
    std::vector<std::thread> m_workers;
    std::mt19937 m_rng;
};
