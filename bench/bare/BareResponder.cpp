// The limit the game server's HTTP front is measured against: Qt HttpServer on the same number of
// threads sharing one port, answering every request with a fixed JSON body of a typical size and
// doing nothing else.
//   quellmare-bare-responder [port] [threads]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QThread>

namespace {

class Bare : public QAbstractHttpServer
{
protected:
    // Ignores path, method and request body, so each request costs only Qt's own parsing and
    // writing; returning true marks it handled, which keeps missingHandler out of the path.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Built once on the first request and shared by the threads; static initialisation is
        // thread-safe and the array is only read afterwards.
        static const QByteArray body = QByteArray("{\"success\":\"1\",\"pid\":\"1\",\"cash\":\"150000\",\"pad\":\"")
                                       + QByteArray(900, 'x') + "\"}";
        makeResponder(request, socket).write(body, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                                             QHttpServerResponder::StatusCode::Ok);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}
};

// Returns a listening loopback socket, or -1 if bind or listen fails. SO_REUSEPORT has to be set
// before bind on each socket, or the second thread's bind to the same port would fail.
int listenOn(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 1024) != 0)
        return -1;
    return fd;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = quint16(argc > 1 ? std::atoi(argv[1]) : 8090);
    // The default is half the ideal thread count, kept within 1 to 4: 6 gives 3, 16 gives 4, 1
    // gives 1. A given count of 0 or plain text becomes 1.
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    std::vector<QThread *> loops;
    for (int i = 0; i < threads; ++i) {
        const int fd = listenOn(port);
        if (fd < 0) {
            std::fprintf(stderr, "cannot listen on %u\n", unsigned(port));
            return 1;
        }
        // The server objects are created inside the thread so that their socket events are
        // delivered by its own event loop.
        QThread *t = QThread::create([fd] {
            Bare http;
            auto *tcp = new QTcpServer;
            tcp->setSocketDescriptor(fd);
            http.bind(tcp);
            QEventLoop loop;
            loop.exec();
        });
        t->start();
        loops.push_back(t);
    }
    std::printf("bare responder on 127.0.0.1:%u, %d threads\n", unsigned(port), threads);
    // Piped stdout is block-buffered, so without the flush a waiting script would not see the
    // line.
    std::fflush(stdout);
    return app.exec();
}
