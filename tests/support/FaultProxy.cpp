/*
 * Stands between an HTTP client and a real server on the loopback interface and spoils chosen
 * exchanges. One thread accepts connections, and each connection gets a worker that reads a
 * request, asks decide for a fault, records both and then forwards, delays, falsifies or drops.
 * The rules, the record and the list of open sockets are shared between threads under m_lock.
 * Rules may be added while it runs; stop ends all threads and is also called by the destructor.
 */
#include "support/FaultProxy.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One HTTP/1.1 message (head and Content-Length body) from a blocking socket; nothing when the
// peer closed or sent something else. `carry` holds bytes read past the message.
struct Message
{
    std::string head;
    std::string body;
};

std::optional<Message> readMessage(int fd, std::string &carry)
{
    for (;;) {
        const size_t end = carry.find("\r\n\r\n");
        if (end != std::string::npos) {
            Message m;
            m.head = carry.substr(0, end + 4);
            std::string lower = m.head;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            size_t length = 0;
            // The search runs on a lower-case copy because header names ignore case. The key is 17
            // characters long, line break included, so the number is read from 17 past the match;
            // without the header the body is empty.
            const size_t cl = lower.find("\r\ncontent-length:");
            if (cl != std::string::npos)
                length = std::strtoull(lower.c_str() + cl + 17, nullptr, 10);
            while (carry.size() < end + 4 + length) {
                char buf[65536];
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    return std::nullopt;
                carry.append(buf, size_t(n));
            }
            m.body = carry.substr(end + 4, length);
            // Removes just this message; bytes of a following one stay in carry for the next call.
            carry.erase(0, end + 4 + length);
            return m;
        }
        // Gives up on a head that has not ended within 1 MiB, so carry cannot grow without limit.
        if (carry.size() > (1 << 20))
            return std::nullopt;
        char buf[65536];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return std::nullopt;
        carry.append(buf, size_t(n));
    }
}

// A single send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
// into an error return instead of a signal that would end the test process.
bool sendAll(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// The URL needs a numeric IPv4 host and an explicit port, since no name is looked up and no
// default port is filled in.
int connectTo(const QUrl &url)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(url.port()));
    ::inet_pton(AF_INET, url.host().toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The length header lets the client find the end of the answer while the connection stays open.
std::string canned(int status, const char *reason, const std::string &body)
{
    return "HTTP/1.1 " + std::to_string(status) + ' ' + reason + "\r\nContent-Type: application/json\r\nContent-Length: "
           + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

FaultProxy::FaultProxy(const QUrl &upstream, unsigned seed) : m_upstream(upstream), m_rng(seed)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port is left at 0, so the system picks a free one and getsockname tells which. On
    // failure no thread starts and m_listen stays at -1.
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 64) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    m_port = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy() { stop(); }

QUrl FaultProxy::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }

void FaultProxy::addRule(const Rule &rule)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_rules.push_back({rule, 0, 0});
}

void FaultProxy::clearRules()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_rules.clear();
}

std::vector<FaultProxy::Seen> FaultProxy::seen() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_seen;
}

void FaultProxy::stop()
{
    // Only the first call does the work; the flag is set before any socket is shut down, so
    // threads that wake up see it.
    if (m_stopping.exchange(true))
        return;
    if (m_listen >= 0)
        ::shutdown(m_listen, SHUT_RDWR);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (int fd : m_fds)
            ::shutdown(fd, SHUT_RDWR); // wakes every worker blocked on it
    }
    // The acceptor goes first, since it adds to m_workers. The joins happen outside the lock
    // because a worker needs it in closeAll to finish.
    if (m_acceptor.joinable())
        m_acceptor.join();
    for (std::thread &t : m_workers)
        t.join();
    m_workers.clear();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void FaultProxy::acceptLoop()
{
    while (!m_stopping) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (m_stopping)
                return;
            continue;
        }
        // Under the lock either stop finds this socket in m_fds, or the flag is already seen here;
        // no connection slips between the two.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        m_fds.push_back(fd);
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

// The first rule that passes every test wins, and later rules do not count that request. With skip
// 2 and times 1, the first two matching requests go on to later rules, the third gets the fault,
// and the rest go on again. A negative times sets no limit.
FaultProxy::Fault FaultProxy::decide(const QByteArray &target, int *delayMs)
{
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    const QString script = QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1));
    std::lock_guard<std::mutex> hold(m_lock);
    for (RuleState &r : m_rules) {
        if (!r.rule.script.isEmpty() && r.rule.script != script)
            continue;
        if (r.matched++ < r.rule.skip)
            continue;
        if (r.rule.times >= 0 && r.applied >= r.rule.times)
            continue;
        // A number is drawn only for rates below 1, so certain rules do not use up the seeded
        // sequence.
        if (r.rule.rate < 1.0 && std::uniform_real_distribution<double>(0, 1)(m_rng) >= r.rule.rate)
            continue;
        ++r.applied;
        *delayMs = r.rule.delayMs;
        return r.rule.fault;
    }
    return Fault::Pass;
}

void FaultProxy::serve(int client)
{
    // Each direction has its own leftover bytes, as client and upstream are separate streams.
    std::string carry, upCarry;
    int upstream = -1;
    // Removing and closing happen under one lock, so stop cannot shut down a number the system has
    // since given to another socket.
    auto closeAll = [&] {
        std::lock_guard<std::mutex> hold(m_lock);
        for (int fd : {client, upstream}) {
            if (fd < 0)
                continue;
            m_fds.erase(std::remove(m_fds.begin(), m_fds.end(), fd), m_fds.end());
            ::close(fd);
        }
    };
    while (!m_stopping) {
        std::optional<Message> req = readMessage(client, carry);
        if (!req)
            break;
        const size_t lineEnd = req->head.find("\r\n");
        const std::string line = req->head.substr(0, lineEnd);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which leaves "/a" as the target.
        const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
        Seen s;
        s.method = QByteArray::fromStdString(line.substr(0, sp1));
        s.target = QByteArray::fromStdString(line.substr(sp1 + 1, sp2 - sp1 - 1));
        s.body = QByteArray::fromStdString(req->body);
        int delayMs = 0;
        s.fault = decide(s.target, &delayMs);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_seen.push_back(s);
        }
        switch (s.fault) {
        case Fault::Drop:
            closeAll();
            return;
        case Fault::Hang: {
            // Until the client closes or the proxy stops.
            pollfd p{client, POLLIN, 0};
            // The 50 ms limit lets the loop notice m_stopping; bytes that arrive meanwhile are
            // read and thrown away.
            while (!m_stopping && ::poll(&p, 1, 50) >= 0) {
                char b[4096];
                if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && ::recv(client, b, sizeof b, 0) <= 0)
                    break;
            }
            closeAll();
            return;
        }
        case Fault::Garbage:
            if (!sendAll(client, canned(200, "OK", "\x01\x02<html>not an answer")))
                break;
            continue;
        case Fault::ServerError:
            if (!sendAll(client, canned(500, "Internal Server Error", "")))
                break;
            continue;
        default:
            break;
        }
        // Connects at the first request to be forwarded and keeps the connection for later ones.
        if (upstream < 0) {
            upstream = connectTo(m_upstream);
            if (upstream < 0)
                break;
            std::lock_guard<std::mutex> hold(m_lock);
            m_fds.push_back(upstream);
        }
        if (!sendAll(upstream, req->head + req->body))
            break;
        std::optional<Message> answer = readMessage(upstream, upCarry);
        if (!answer)
            break;
        // The server has already handled the request by now; only the client is left without its
        // answer.
        if (s.fault == Fault::CloseBeforeAnswer)
            break;
        if (s.fault == Fault::Delay)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); // the proxy's own thread
        if (!sendAll(client, answer->head + answer->body))
            break;
    }
    closeAll();
}
