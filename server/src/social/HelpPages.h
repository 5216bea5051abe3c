#pragma once

#include <optional>

#include <QString>

#include "Router.h"

namespace qms::social {

// A help page, a billboard's page or an avatar picture for a site path ("/wiki/Training"); nothing
// for any other path.
std::optional<HttpAnswer> helpPage(const QString &path);

} // namespace qms::social
