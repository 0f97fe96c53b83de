#include "platform/Ports.h"
#include "platform/desktop/CurlHttp.h"
#include "platform/localcloud/CloudLink.h"
#include "platform/localcloud/LocalCloudApp.h"
#include "platform/localcloud/server/ServerFunctions.h"

namespace qm {
namespace {

/// The function that the address names, if it is one of the local cloud's.
std::optional<std::string> LocalFunctionAt(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    const std::size_t slash = url.find('/', scheme.size());
    if (!url.starts_with(scheme) || slash == std::string_view::npos) return std::nullopt;
    if (!url.substr(0, slash).ends_with(LocalCloudApp::LocalDomain)) return std::nullopt;
    return std::string(url.substr(slash + 1));
}

/// What the server answers when it will not serve a function now.
class Refusal final : public Error {
public:
    Refusal() : Error("The service is busy.") {}

    HttpResponse Reply() const {
        return {.Status = 503, .Body = R"({"error":{"status":"UNAVAILABLE","message":"The service is busy."}})"};
    }
};

Task<HttpResponse> CallLocalFunctionAsync(std::string name, HttpRequest request) {
    try {
        co_return co_await CloudLink::Current().Send(
            {CloudCallKind::Function, name}, IoError("The server cannot be reached."),
            [name, request](LocalCloud& cloud) { return ServeFunction(cloud, name, request); }, Refusal());
    } catch (const Refusal& refusal) {
        co_return refusal.Reply();
    } catch (const Error& error) {
        co_return HttpResponse{.Failure = error.what()};
    }
}

/// Serves the local cloud's addresses itself and sends every other request out.
class LocalCloudHttp final : public IHttp {
public:
    Task<HttpResponse> SendAsync(HttpRequest request) override {
        if (const auto name = LocalFunctionAt(request.Url)) return CallLocalFunctionAsync(*name, std::move(request));
        return _network.SendAsync(std::move(request));
    }

private:
    CurlHttp _network;
};

}  // namespace

QM_DESKTOP_PORT(IHttp, LocalCloudHttp);

}  // namespace qm
