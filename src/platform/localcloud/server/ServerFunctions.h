#pragma once

#include <string_view>

#include "platform/Http.h"

namespace qm {

class LocalCloud;

/// Answers a call of one of the server's functions, in one transaction, for the player whose ID token it bears.
HttpResponse ServeFunction(LocalCloud& cloud, std::string_view name, const HttpRequest& request);

}  // namespace qm
