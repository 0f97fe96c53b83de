#pragma once

#include <string_view>

#include "platform/Http.h"

namespace qm {

class LocalCloud;

/// Answers a call of one of the server's functions, in one transaction, for the player whose ID token it bears.
HttpResponse ServeFunction(LocalCloud& cloud, std::string_view name, const HttpRequest& request);
/// The name under which a function takes its one argument; empty for a name that is no function.
std::string_view FunctionArgumentKey(std::string_view name);

}  // namespace qm
