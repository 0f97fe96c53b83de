#pragma once

#include <optional>
#include <string>

#include "core/OrderedMap.h"
#include "core/async/Task.h"
#include "core/time/TimeSpan.h"

namespace qm {

using HttpHeaders = OrderedMap<std::string, std::string>;

struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    HttpHeaders Headers;
    std::string Body;
    TimeSpan Timeout = TimeSpan::FromSeconds(30);
};

struct HttpResponse {
    /// 0 when no answer came.
    int Status = 0;
    /// Names are in lower case.
    HttpHeaders Headers;
    std::string Body;
    /// Why the request failed; a status of 400 or more is a failure too.
    std::optional<std::string> Failure;
};

/// Sends requests over HTTP and HTTPS. A failure is part of the response, never thrown.
class IHttp {
public:
    virtual ~IHttp() = default;

    virtual Task<HttpResponse> SendAsync(HttpRequest request) = 0;
};

}  // namespace qm
