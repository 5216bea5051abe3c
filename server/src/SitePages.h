#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "Router.h"

namespace qms {

struct ServerContext;

// The game's small web site at the server root: terms and privacy, profile management.
namespace site {
std::optional<HttpAnswer> page(ServerContext &ctx, const QString &path, const QByteArray &query);
}

} // namespace qms
