/*
 * Serves HTTP/1.0 and 1.1 on one listening socket from a single epoll loop. run() hands readable
 * connections to onReadable(), which fills a buffer; process() cuts requests out of it and
 * dispatch() passes each to the handler. An answer given inside the handler goes straight to
 * respond(), one from another thread waits in the Mailbox until the eventfd wakes the loop and
 * deliver() picks it up. Connections belong to the loop thread and have no lock; other threads
 * reach it through the mailbox, the stop flag and wake(). sweep() ends connections whose deadline
 * has passed.
 */
#include "HttpTransport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qms {

namespace {

// Taken from the steady clock, so setting the system time neither expires connections nor keeps
// them alive.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char *reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 100: return "Continue";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

// Without the Connection line an HTTP/1.1 client takes the connection as staying open, so close
// must agree with what the caller then does.
std::string head(int status, const QByteArray &contentType, qsizetype length, bool close)
{
    std::string h;
    h.reserve(160);
    h += "HTTP/1.1 ";
    h += std::to_string(status);
    h += ' ';
    h += reasonOf(status);
    h += "\r\nContent-Type: ";
    h.append(contentType.constData(), size_t(contentType.size()));
    h += "\r\nContent-Length: ";
    h += std::to_string(length);
    h += "\r\nCache-Control: no-store\r\n";
    if (close)
        h += "Connection: close\r\n";
    h += "\r\n";
    return h;
}

// The head announces a close, so a caller must really close after sending this.
std::string plainAnswer(int status, std::string_view text)
{
    std::string a = head(status, "text/plain; charset=utf-8", qsizetype(text.size()), true);
    a += text;
    return a;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 127 may have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool containsToken(std::string_view list, std::string_view token)
{
    size_t start = 0;
    // Walks the comma-separated parts. In "keep-alive, close" the first comma is at 10, so the
    // second part starts at 11 and is trimmed to "close"; the end is then 17, start becomes 18 and
    // the loop stops.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view t = list.substr(start, end - start);
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
            t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
            t.remove_suffix(1);
        if (equalsNoCase(t, token))
            return true;
        start = end + 1;
    }
    return false;
}

QByteArray peerOf(const sockaddr_storage &ss)
{
    // Stays empty for an address family other than IPv4 and IPv6.
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in &>(ss).sin_addr, text, sizeof text);
    else if (ss.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 &>(ss).sin6_addr, text, sizeof text);
    return QByteArray(text);
}

// Answers finished off the loop thread wait here for it. Shared with every pending answer so
// that one finishing after the loop has gone is simply dropped.
struct Mailbox
{
    // Guards queue and closed. The inline fields need no lock because only the loop thread uses
    // them.
    std::mutex m;
    std::vector<std::pair<uint64_t, HttpOutgoing>> queue;
    int fd = -1; // eventfd of the loop
    bool closed = false;
    std::thread::id loop;
    // An answer given at once, on the loop thread, inside the handler.
    HttpOutgoing *inlineSlot = nullptr;
    uint64_t inlineTag = 0;
    bool inlineDone = false;

    void complete(uint64_t tag, HttpOutgoing a)
    {
        // The thread is compared first, so other threads never read the inline fields. The tag
        // must match too: an answer for another connection, given on the loop thread during this
        // handler, goes through the queue.
        if (std::this_thread::get_id() == loop && inlineSlot && inlineTag == tag) {
            *inlineSlot = std::move(a);
            inlineDone = true;
            return;
        }
        std::lock_guard<std::mutex> hold(m);
        // The destructor sets closed under this same mutex before it closes the eventfd, so the
        // write below cannot hit a descriptor that has been closed or reused.
        if (closed)
            return;
        queue.emplace_back(tag, std::move(a));
        // An eventfd adds up its writes, so several answers may cause a single wake-up; deliver()
        // therefore takes the whole queue.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t r = ::write(fd, &one, sizeof one);
    }
};

} // namespace

struct HttpTransport::Impl
{
    // Head and Body alternate for each request on a connection. Closing is final: input is dropped
    // and the connection ends when the client closes, a socket call fails or the grace runs out.
    enum class State { Head, Body, Closing };

    struct Conn
    {
        int fd = -1;
        // Tells apart connections that use the same descriptor one after the other.
        uint32_t serial = 0;
        State state = State::Head;
        std::string in;
        std::string out;
        // How much of out has been sent; nonempty out keeps process() from starting the next
        // request.
        size_t outPos = 0;
        // In the time of clock, not of the wall; its meaning changes with the phase: idle, request
        // or closing grace.
        qint64 deadline = 0;
        bool busy = false;      // a request has begun (its first byte arrived)
        bool waiting = false;   // its answer is being worked out off the loop
        bool isHead = false;
        bool closeAfter = false;
        bool counted = true;    // holds a place under the cap
        uint32_t watched = EPOLLIN; // the events epoll watches for it now
        // Counts the blank line that ends the head, so the body starts at this offset in the
        // buffer.
        size_t headLen = 0;
        size_t bodyLen = 0;
        QByteArray method, target, peer;
    };

    // Takes over listenFd, which the destructor closes. The counter is only referenced and must
    // outlive this object.
    Impl(int fd, HttpLimits l, std::atomic<int> &open, Handler h)
        : listenFd(fd), limits(l), openConnections(open), handler(std::move(h))
    {
        if (limits.maxConnections <= 0)
            limits.maxConnections = defaultMaxConnections();
        epfd = ::epoll_create1(EPOLL_CLOEXEC);
        wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        mailbox->fd = wakeFd;
        // Held in reserve for shedOne(), which gives it up when the process has no descriptors
        // left.
        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::fcntl(listenFd, F_SETFL, ::fcntl(listenFd, F_GETFL) | O_NONBLOCK);
        // Level-triggered, as no EPOLLET is set: whatever is left unread or unaccepted is reported
        // again in the next round. onReadable() and acceptAll() rely on that when they stop early.
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kListenTag;
        ::epoll_ctl(epfd, EPOLL_CTL_ADD, listenFd, &ev);
        ev.data.u64 = kWakeTag;
        ::epoll_ctl(epfd, EPOLL_CTL_ADD, wakeFd, &ev);
    }

    ~Impl()
    {
        {
            // Comes before the descriptors are closed: an answer finishing on another thread
            // either gets in before this or sees closed and is dropped.
            std::lock_guard<std::mutex> hold(mailbox->m);
            mailbox->closed = true;
        }
        for (auto &[fd, c] : conns) {
            ::close(fd);
            if (c->counted)
                openConnections.fetch_sub(1);
        }
        ::close(listenFd);
        ::close(epfd);
        ::close(wakeFd);
        if (spareFd >= 0)
            ::close(spareFd);
    }

    int listenFd;
    HttpLimits limits;
    std::atomic<int> &openConnections;
    Handler handler;
    std::function<qint64()> clock = monotonicMs;
    int periodMs = 0;
    std::function<void()> periodic;
    int epfd = -1, wakeFd = -1, spareFd = -1;
    // Both have the top bit set. Connection serials are cut to 31 bits, so the tag of a connection
    // can never equal one of these.
    static constexpr uint64_t kListenTag = ~uint64_t(0), kWakeTag = ~uint64_t(0) - 1;
    uint32_t nextSerial = 0;
    std::atomic<bool> stopping{false};
    // Keyed by descriptor and owning the connections; erasing an entry frees its Conn.
    std::unordered_map<int, std::unique_ptr<Conn>> conns;
    std::vector<char> readBuf = std::vector<char>(64 * 1024);
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();

    // Events carry the descriptor and a serial, so that an event for a connection closed earlier
    // in the same batch never reaches a newer one on the same descriptor.
    static uint64_t tagOf(const Conn &c) { return (uint64_t(c.serial) << 32) | uint32_t(c.fd); }

    void watch(Conn &c, bool writing)
    {
        epoll_event ev{};
        // While its answer is worked out, a connection is only watched for hang-ups.
        ev.events = c.waiting ? 0u : writing ? uint32_t(EPOLLOUT) : uint32_t(EPOLLIN);
        if (ev.events == c.watched)
            return; // most answers go out whole and leave it as it was: no call for nothing
        c.watched = ev.events;
        ev.data.u64 = tagOf(c);
        ::epoll_ctl(epfd, EPOLL_CTL_MOD, c.fd, &ev);
    }

    void closeConn(Conn &c)
    {
        // Copied first, because erasing the entry destroys c. No caller may touch c afterwards,
        // which is what a false result from flush(), refuse(), respond() and dispatch() says.
        const int fd = c.fd;
        ::epoll_ctl(epfd, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        if (c.counted)
            openConnections.fetch_sub(1);
        conns.erase(fd); // deletes c
    }

    // Out of descriptors: take one pending connection with the spare, refuse it and put the
    // spare back, so that the listening socket does not stay readable and spin the loop.
    void shedOne()
    {
        if (spareFd < 0)
            return;
        ::close(spareFd);
        spareFd = -1;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            const std::string busy = plainAnswer(503, "The server is busy. Please try again shortly.\n");
            [[maybe_unused]] const ssize_t n = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
        }
        spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void acceptAll()
    {
        // The bound lets open connections have their turn during a rush; clients still queued are
        // reported in the next round.
        for (int round = 0; round < 256; ++round) {
            sockaddr_storage ss{};
            socklen_t len = sizeof ss;
            const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr *>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE)
                    shedOne();
                return; // EAGAIN, or an error of one connection: the next round retries
            }
            // Sends small answers at once instead of holding them back to be merged with later
            // data.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Conn>();
            c->fd = fd;
            c->serial = ++nextSerial & 0x7fffffff;
            c->peer = peerOf(ss);
            const qint64 now = clock();
            // fetch_add returns the count before the addition. With a cap of 100, the 100th
            // connection sees 99 and is let in, the 101st sees 100 and is refused. Adding first
            // keeps the test correct when the counter is shared between threads.
            if (openConnections.fetch_add(1) >= limits.maxConnections) {
                // A clear refusal, then a short grace so that the client reads it before the close.
                openConnections.fetch_sub(1);
                // Its place was just given back, so closeConn() must not subtract it a second
                // time.
                c->counted = false;
                c->out = plainAnswer(503, "The server is busy. Please try again shortly.\n");
                c->state = State::Closing;
                c->closeAfter = true;
                c->deadline = now + 2000;
            } else {
                c->deadline = now + limits.idleTimeoutMs;
            }
            // Taken before the pointer is moved into the map; the object itself stays where it is
            // on the heap.
            Conn &ref = *c;
            conns.emplace(fd, std::move(c));
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = tagOf(ref);
            ::epoll_ctl(epfd, EPOLL_CTL_ADD, fd, &ev);
            // Only after the descriptor is registered, since flush() may change or remove its
            // epoll entry.
            if (!ref.out.empty())
                flush(ref);
        }
    }

    // Answers with a short text and closes after it; what the client still sends is read and dropped.
    // Returns false when the connection went away.
    bool refuse(Conn &c, int status, std::string_view text)
    {
        // Replaces any earlier output and drops the buffered input, so string views into c.in are
        // invalid after this call.
        c.out = plainAnswer(status, text);
        c.outPos = 0;
        c.in.clear();
        c.in.shrink_to_fit();
        c.state = State::Closing;
        c.closeAfter = true;
        c.deadline = clock() + 2000;
        return flush(c);
    }

    // Writes what is pending. Returns false when the connection went away.
    bool flush(Conn &c)
    {
        while (c.outPos < c.out.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // could end the process.
            const ssize_t n = ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
            if (n > 0) {
                c.outPos += size_t(n);
                continue;
            }
            // The socket buffer is full. The rest stays in out, and onWritable() carries on from
            // outPos.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                watch(c, true);
                return true;
            }
            closeConn(c);
            return false;
        }
        c.out.clear();
        c.outPos = 0;
        // An ordinary last answer closes at once. A refusal only shuts the sending side, because
        // closing with unread input can reset the connection and lose the answer before the client
        // has read it.
        if (c.closeAfter) {
            if (c.state != State::Closing) {
                closeConn(c);
                return false;
            }
            // Closing: stop sending, drain until the client closes or the grace ends.
            ::shutdown(c.fd, SHUT_WR);
        }
        watch(c, false);
        return true;
    }

    void onReadable(Conn &c)
    {
        for (;;) {
            const ssize_t n = ::recv(c.fd, readBuf.data(), readBuf.size(), 0);
            if (n == 0) {
                closeConn(c);
                return;
            }
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                closeConn(c);
                return;
            }
            if (c.state == State::Closing)
                continue; // dropped
            // The deadline is set on the first byte and not moved by later ones, so sending a
            // request byte by byte does not extend its time.
            if (!c.busy) {
                c.busy = true;
                c.deadline = clock() + limits.requestTimeoutMs;
            }
            c.in.append(readBuf.data(), size_t(n));
            // Never more than one request's worth: the head limit, or the head plus its body.
            const size_t cap = c.state == State::Body ? c.headLen + c.bodyLen : size_t(limits.maxHeadBytes) + 4;
            // Stopping here cannot stall: with a head limit of 8192 the cap is 8196, and process()
            // then either finds the end of the head or refuses it as too large. Bytes beyond stay
            // in the socket. One read can overshoot the cap by up to the size of readBuf.
            if (c.in.size() >= cap)
                break;
        }
        if (c.state != State::Closing)
            process(c);
    }

    // Handles every complete request in the buffer, in order, until one needs more bytes or
    // its answer cannot be written at once.
    void process(Conn &c)
    {
        // Stops while an answer is unsent or still being worked out, so pipelined requests are
        // answered one at a time and in order.
        while (c.state != State::Closing && c.out.empty() && !c.waiting) {
            if (c.state == State::Head) {
                const size_t end = c.in.find("\r\n\r\n");
                if (end == std::string::npos) {
                    if (c.in.size() > size_t(limits.maxHeadBytes)) {
                        refuse(c, 431, "The request head is too large.\n");
                    } else if (c.in.empty() || c.in.find_first_not_of("\r\n") == std::string::npos) {
                        c.in.clear(); // blank lines between requests are allowed
                    }
                    return;
                }
                // Needed besides the check above, since a single read can bring in an oversized
                // head complete with its end.
                if (end + 4 > size_t(limits.maxHeadBytes)) {
                    refuse(c, 431, "The request head is too large.\n");
                    return;
                }
                // A false result means parseHead() has already refused, and c may be gone.
                if (!parseHead(c, end))
                    return;
                c.headLen = end + 4;
                c.state = State::Body;
            }
            if (c.in.size() < c.headLen + c.bodyLen)
                return;
            if (!dispatch(c))
                return;
        }
    }

    bool parseHead(Conn &c, size_t end)
    {
        // The views point into c.in, which refuse() clears, so each refusal below is followed by a
        // return. What must last is copied into c at the end.
        std::string_view headText(c.in.data(), end);
        while (headText.starts_with("\r\n"))
            headText.remove_prefix(2);
        // With no headers there is no line break to find and min picks the full length: "GET /
        // HTTP/1.1" gives 14, pos becomes 16 and the header loop is skipped.
        const size_t lineEnd = std::min(headText.find("\r\n"), headText.size());
        const std::string_view line = headText.substr(0, lineEnd);
        const size_t sp1 = line.find(' ');
        const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
        // Needs two spaces with a nonempty method and target. In "GET / HTTP/1.1" they are at 3
        // and 5, which leaves one character for the target.
        if (sp2 == std::string_view::npos || sp1 == 0 || sp2 == sp1 + 1) {
            refuse(c, 400, "Malformed request line.\n");
            return false;
        }
        const std::string_view method = line.substr(0, sp1);
        std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string_view version = line.substr(sp2 + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0") {
            refuse(c, 505, "Only HTTP/1.0 and HTTP/1.1 are spoken here.\n");
            return false;
        }
        // HTTP/1.1 stays open unless told otherwise, HTTP/1.0 closes; a Connection header can
        // change either.
        bool keepAlive = version == "HTTP/1.1";
        bool haveLength = false, expectContinue = false;
        qint64 length = 0;
        size_t pos = lineEnd + 2;
        while (pos < headText.size()) {
            size_t e = headText.find("\r\n", pos);
            if (e == std::string_view::npos)
                e = headText.size();
            const std::string_view h = headText.substr(pos, e - pos);
            pos = e + 2;
            const size_t colon = h.find(':');
            if (colon == std::string_view::npos || colon == 0) {
                refuse(c, 400, "Malformed header.\n");
                return false;
            }
            const std::string_view name = h.substr(0, colon);
            std::string_view value = h.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            if (equalsNoCase(name, "content-length")) {
                // Digits only, so no sign gets through. Eighteen of them always fit a qint64,
                // whose largest value has nineteen, so std::stoll cannot throw.
                if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string_view::npos) {
                    refuse(c, 400, "Malformed Content-Length.\n");
                    return false;
                }
                const qint64 v = std::stoll(std::string(value));
                // Repeating the same length is accepted. Two different ones would leave it open
                // where the body ends and the next request begins.
                if (haveLength && v != length) {
                    refuse(c, 400, "Conflicting Content-Length.\n");
                    return false;
                }
                haveLength = true;
                length = v;
            } else if (equalsNoCase(name, "transfer-encoding")) {
                // Chunked bodies are not decoded here; the end of a body is known from
                // Content-Length alone.
                refuse(c, 411, "Send the body with a Content-Length.\n");
                return false;
            } else if (equalsNoCase(name, "connection")) {
                if (containsToken(value, "close"))
                    keepAlive = false;
                else if (containsToken(value, "keep-alive"))
                    keepAlive = true;
            } else if (equalsNoCase(name, "expect")) {
                expectContinue = equalsNoCase(value, "100-continue");
            }
        }
        // Decided from the announced length, without waiting for the body to arrive.
        if (length > limits.maxBodyBytes) {
            refuse(c, 413, "That request is too large.\n");
            return false;
        }
        if (method != "GET" && method != "POST" && method != "HEAD") {
            refuse(c, 405, "Only GET and POST are served.\n");
            return false;
        }
        // An absolute target (from a proxy) is reduced to its path and query.
        if (target.starts_with("http://") || target.starts_with("https://")) {
            const size_t slash = target.find('/', target.find("//") + 2);
            target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
        }
        if (!target.starts_with('/')) {
            refuse(c, 400, "Malformed request target.\n");
            return false;
        }
        c.method = QByteArray(method.data(), qsizetype(method.size()));
        c.target = QByteArray(target.data(), qsizetype(target.size()));
        c.bodyLen = size_t(length);
        c.closeAfter = !keepAlive;
        // Such a client may hold its body back until it gets this line, so it is sent only while
        // part of the body is missing. It can bypass c.out because process() parses only when that
        // is empty.
        if (expectContinue && length > 0 && c.in.size() < end + 4 + c.bodyLen) {
            static const std::string cont = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const ssize_t n = ::send(c.fd, cont.data(), cont.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        return true;
    }

    // Returns false when the connection went away.
    bool dispatch(Conn &c)
    {
        // Moves the request out of the connection and resets it to Head before calling the
        // handler, so the handler works on its own copy of the data.
        HttpIncoming req;
        req.method = std::move(c.method);
        req.target = std::move(c.target);
        req.body = QByteArray(c.in.data() + c.headLen, qsizetype(c.bodyLen));
        req.peer = c.peer;
        // Removes just this request; the start of a pipelined one moves to the front of the
        // buffer.
        c.in.erase(0, c.headLen + c.bodyLen);
        if (c.in.capacity() > 256 * 1024)
            c.in.shrink_to_fit(); // a large body's buffer goes back
        c.state = State::Head;
        c.headLen = c.bodyLen = 0;
        c.isHead = req.method == "HEAD";
        HttpOutgoing a;
        const uint64_t tag = tagOf(c);
        // Points at the local answer for the length of the handler call. It is cleared again
        // below, before that local goes out of scope.
        mailbox->inlineSlot = &a;
        mailbox->inlineTag = tag;
        mailbox->inlineDone = false;
        try {
            // The callback holds the mailbox and a tag, not the connection, so it may be called
            // after the connection or the whole transport has gone.
            handler(req, [box = mailbox, tag](HttpOutgoing out) { box->complete(tag, std::move(out)); });
        } catch (...) {
            a.status = 500;
            a.contentType = "text/plain; charset=utf-8";
            a.body = "The server could not answer.\n";
            mailbox->inlineDone = true;
        }
        mailbox->inlineSlot = nullptr;
        // Another thread may already have queued the answer by now. It is not lost, because
        // deliver() runs on this same thread and so only after waiting is set.
        if (!mailbox->inlineDone) {
            c.waiting = true;
            watch(c, false);
            return true;
        }
        return respond(c, a);
    }

    // Returns false when the connection went away.
    bool respond(Conn &c, const HttpOutgoing &a)
    {
        c.waiting = false;
        c.out = head(a.status, a.contentType, a.body.size(), c.closeAfter);
        // A HEAD answer carries the length of the body it leaves out.
        if (!c.isHead)
            c.out.append(a.body.constData(), size_t(a.body.size()));
        c.outPos = 0;
        // Leftover input means the next request has begun, so it gets the request timeout instead
        // of the idle one.
        c.busy = !c.in.empty();
        c.deadline = clock() + (c.busy ? limits.requestTimeoutMs : limits.idleTimeoutMs);
        // A pipelined request may already be buffered; it is handled once this answer is out.
        return flush(c);
    }

    // Answers finished off the loop.
    void deliver()
    {
        std::vector<std::pair<uint64_t, HttpOutgoing>> ready;
        {
            std::lock_guard<std::mutex> hold(mailbox->m);
            // Swapping keeps the lock short: answers are sent after it is released, and other
            // threads can queue more meanwhile.
            ready.swap(mailbox->queue);
        }
        for (auto &[tag, a] : ready) {
            // The low half of the tag is the descriptor, the high half the serial: serial 3 on
            // descriptor 12 makes 3 * 4294967296 + 12 = 12884901900.
            const auto it = conns.find(int(uint32_t(tag)));
            if (it == conns.end() || it->second->serial != uint32_t(tag >> 32) || !it->second->waiting)
                continue; // the client went away meanwhile
            Conn &c = *it->second;
            // respond() comes first since c no longer exists when it returns false. process() must
            // be called here because pipelined bytes already read into the buffer cause no new
            // epoll event.
            if (respond(c, a) && c.out.empty() && c.state != State::Closing)
                process(c);
        }
    }

    void onWritable(Conn &c)
    {
        if (!flush(c))
            return;
        // The answer is fully out, so a request that waited behind it in the buffer can start.
        if (c.state != State::Closing && c.out.empty())
            process(c);
    }

    void sweep()
    {
        const qint64 now = clock();
        // Collected first because refusing or closing can erase from conns, which would break the
        // loop over it. Removing one connection leaves the pointers to the others valid.
        std::vector<Conn *> expired;
        for (auto &[fd, c] : conns)
            if (c->deadline <= now)
                expired.push_back(c.get());
        for (Conn *c : expired) {
            if (c->waiting)
                continue; // the server's own work, not the client's slowness
            // A half-sent request is told why. Idle connections, clients that do not read their
            // answer and refusals past their grace are simply closed.
            if (c->busy && c->state != State::Closing && c->out.empty())
                refuse(*c, 408, "The request took too long.\n"); // then closes after its grace
            else
                closeConn(*c);
        }
    }
};

// The cap is tested against openConnections, so transports given the same counter share it.
HttpTransport::HttpTransport(int listenFd, HttpLimits limits, std::atomic<int> &openConnections, Handler handler)
    : d(std::make_unique<Impl>(listenFd, limits, openConnections, std::move(handler)))
{
}

// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
HttpTransport::~HttpTransport() = default;

// Replaces the time used for connection deadlines; the waits and periods in run() stay on the
// monotonic clock. Neither this nor setPeriodic() locks, so call them before run() starts on
// another thread.
void HttpTransport::setClock(std::function<qint64()> nowMs) { d->clock = std::move(nowMs); }

void HttpTransport::setPeriodic(int periodMs, std::function<void()> fn)
{
    d->periodMs = periodMs;
    d->periodic = std::move(fn);
}

int HttpTransport::defaultMaxConnections()
{
    // Derived from the soft descriptor limit: 1024 gives 824, 200 gives 100, and 20 is raised from
    // 10 to the minimum of 16. An unlimited or unreadable limit gives 10000.
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY)
        return 10000;
    // Room for the database, the listening sockets and whatever else the process opens.
    return int(std::clamp<rlim_t>(rl.rlim_cur > 256 ? rl.rlim_cur - 200 : rl.rlim_cur / 2, 16, 1'000'000));
}

void HttpTransport::run()
{
    // Set before any request is handled, since complete() uses it to recognise an answer given on
    // the loop thread.
    d->mailbox->loop = std::this_thread::get_id();
    std::vector<epoll_event> events(256);
    qint64 nextPeriodic = monotonicMs() + d->periodMs;
    qint64 nextSweep = monotonicMs() + 500;
    while (!d->stopping.load()) {
        const qint64 now = monotonicMs();
        qint64 until = nextSweep;
        if (d->periodic)
            until = std::min(until, nextPeriodic);
        // Sleeps until the nearer of sweep and periodic work: 120 ms ahead waits 120, and a time
        // already past gives 0, which only polls.
        const int waitMs = int(std::clamp<qint64>(until - now, 0, 1000));
        const int n = ::epoll_wait(d->epfd, events.data(), int(events.size()), waitMs);
        for (int i = 0; i < n && !d->stopping.load(); ++i) {
            const uint64_t tag = events[size_t(i)].data.u64;
            if (tag == Impl::kListenTag) {
                d->acceptAll();
                continue;
            }
            if (tag == Impl::kWakeTag) {
                // Reading resets the eventfd to zero; left unread, it would wake the loop again at
                // once.
                uint64_t v = 0;
                [[maybe_unused]] const ssize_t r = ::read(d->wakeFd, &v, sizeof v);
                d->deliver();
                // A wake() with no answer queued thus still makes the loop check the deadlines
                // immediately.
                d->sweep();
                continue;
            }
            const auto it = d->conns.find(int(uint32_t(tag)));
            // The serial is compared as well, because the descriptor may already belong to a newer
            // connection.
            if (it == d->conns.end() || it->second->serial != uint32_t(tag >> 32))
                continue; // closed earlier in this batch
            Impl::Conn *c = it->second.get();
            const uint32_t ev = events[size_t(i)].events;
            // One handler per event, as onWritable() may delete c. Hang-ups and errors go to
            // onReadable(), where recv reports them and the connection is closed.
            if (ev & EPOLLOUT)
                d->onWritable(*c);
            else if (ev & (EPOLLIN | EPOLLHUP | EPOLLERR))
                d->onReadable(*c);
        }
        const qint64 after = monotonicMs();
        if (d->periodic && after >= nextPeriodic) {
            d->periodic();
            // Missed periods are skipped, not made up for: with a period of 100, work due at 1000
            // that ends at 1350 is next due at 1350, not at 1100.
            nextPeriodic = std::max(nextPeriodic + d->periodMs, monotonicMs());
        }
        if (after >= nextSweep) {
            d->sweep();
            nextSweep = after + 500;
        }
    }
}

void HttpTransport::stop()
{
    // The flag is set before the wake-up, so the woken loop sees it. This does not wait for run()
    // to return; join its thread before destroying the transport.
    d->stopping.store(true);
    wake();
}

void HttpTransport::wake()
{
    // May be called from any thread while the transport exists, as it only writes to the eventfd.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t r = ::write(d->wakeFd, &one, sizeof one);
}

} // namespace qms
