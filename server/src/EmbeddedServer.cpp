#include "EmbeddedServer.h"

namespace qms {

struct EmbeddedServer::Impl
{
};

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() { stop(); }

QUrl EmbeddedServer::start(const Options &)
{
    m_error = QStringLiteral("the game server is not built yet");
    return {};
}

void EmbeddedServer::stop() {}

} // namespace qms
