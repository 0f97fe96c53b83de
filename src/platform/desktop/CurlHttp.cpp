/*
 * Each HttpRequest becomes one blocking libcurl transfer on a worker. SendAsync turns away
 * malformed and offline requests before a worker is involved, and Perform then gives every request
 * a curl handle of its own. Refusals, transport errors and error statuses are all told through the
 * response's Failure text.
 */
#include "platform/desktop/CurlHttp.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>

#include "core/ScopeGuard.h"
#include "core/async/Workers.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {
namespace {

constexpr long MaxRedirects = 8;
constexpr int FirstErrorStatus = 400;

/// A line break in a header would let its text write headers, or a whole request, of its own.
bool IsWellFormed(const HttpRequest& request) {
    // The length of 3 keeps the zero character in the set, where a plain literal would end before
    // it. A zero matters because the URL and headers reach curl as C strings, which would be cut
    // off there.
    const auto isOneLine = [](std::string_view text) {
        return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
    };
    return std::ranges::all_of(request.Method, IsAsciiLetter) && isOneLine(request.Url) &&
           std::ranges::all_of(request.Headers,
                               [&](const auto& header) { return isOneLine(header.first) && isOneLine(header.second); });
}

// Curl may call this many times for one body, so it appends. The unnamed size argument is always
// 1, which makes count the number of bytes. Returning any other number makes curl abort the
// transfer.
std::size_t AppendBody(const char* bytes, std::size_t, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, count);
    return count;
}

void SetMethodAndBody(CURL* curl, const HttpRequest& request) {
    // A POST comes through here even with an empty body, since setting these fields is what makes
    // curl send a POST. The explicit size lets the body hold zero bytes. Curl keeps the pointer
    // without copying, so the request must outlive the transfer.
    if (request.Method == "POST" || !request.Body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.data());
    }
    if (request.Method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request.Method != "POST") {
        // This replaces only the word in the request line. A PUT with a body is therefore still
        // carried out as a POST transfer, but under the name PUT.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    }
}

void ReadStatusAndHeaders(CURL* curl, HttpResponse& response) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.Status = static_cast<int>(status);
    // A 404 gives the Failure "HTTP 404" while the body and headers of the answer are kept.
    if (status >= FirstErrorStatus) response.Failure = fmt::format("HTTP {}", status);
    // The -1 selects the last request of a redirect chain, so headers of the redirects in between
    // are left out. Names are stored in lower case and must be looked up that way.
    for (curl_header* header = nullptr; (header = curl_easy_nextheader(curl, CURLH_HEADER, -1, header));) {
        response.Headers.Set(ToLower(header->name), header->value);
    }
}

/// Blocks until the answer is in.
HttpResponse Perform(const HttpRequest& request) {
    CURL* curl = curl_easy_init();
    if (!curl) return {.Failure = "Cannot start a request"};
    curl_slist* headers = nullptr;
    // The list is captured by reference, so whatever it has grown to is freed on every return. The
    // handle goes first because it still refers to the list.
    const ScopeGuard release([&] {
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    });
    for (const auto& [name, value] : request.Headers) {
        headers = curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
    }

    HttpResponse response;
    curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MaxRedirects);
    // Without this curl may use signals for its timeouts, which does not suit transfers on worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.TotalMilliseconds()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    SetMethodAndBody(curl, request);

    // A failed transfer returns a fresh response, so a partly received body is dropped.
    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK) {
        return {.Failure = curl_easy_strerror(result)};
    }
    ReadStatusAndHeaders(curl, response);
    return response;
}

}  // namespace

Task<HttpResponse> CurlHttp::SendAsync(HttpRequest request) {
    if (!IsWellFormed(request)) return TaskFromResult(HttpResponse{.Failure = "The request is malformed"});
    if (!Ports::Get<IDevice>().IsOnline()) return TaskFromResult(HttpResponse{.Failure = "The device is offline"});
    // The closure owns the request, which keeps the URL and body that curl points into alive until
    // Perform returns.
    return RunOnWorker([request = std::move(request)] { return Perform(request); });
}

}  // namespace qm
