#pragma once

#include "platform/Http.h"

namespace qm {

/// Sends requests over the real network, checking certificates against the system's store.
class CurlHttp final : public IHttp {
public:
    Task<HttpResponse> SendAsync(HttpRequest request) override;
};

}  // namespace qm
