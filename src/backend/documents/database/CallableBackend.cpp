/*
 * Supplies the pieces of a call to a server function: the user's ID token, the function's address
 * and the POST request. The first two log their failures and return empty text, which callers must
 * check before posting. A request that takes too long comes back as a failed response instead of
 * an exception.
 */
#include "backend/documents/database/CallableBackend.h"

#include <fmt/format.h>

#include "engine/tasks/Timeout.h"
#include "platform/Ports.h"
#include "platform/cloud/Authentication.h"
#include "platform/cloud/CloudApp.h"

namespace qm {
namespace {

constexpr std::string_view DevFunctionNameSuffix = "Dev";

}  // namespace

Task<std::string> CallableBackend::GetIdTokenAsync() {
    try {
        IAuthentication& auth = Ports::Get<IAuthentication>();
        // With nobody signed in, this falls through to the empty text.
        if (auth.CurrentUser()) co_return co_await auth.GetIdTokenAsync(false);
    } catch (const std::exception& error) {
        LogBackendFailure("ID 토큰 취득", error);
    }
    co_return "";
}

std::string CallableBackend::BuildCallableEndpoint(std::string_view function) const {
    try {
        const CloudSettings& cloud = Ports::Get<ICloudApp>().Settings();
        if (!cloud.ProjectId.empty()) {
            // A backend with a database id calls the development twin of a function:
            // "redeemCoupon" becomes "redeemCouponDev".
            return fmt::format("https://{}-{}.{}/{}{}", cloud.FunctionsRegion, cloud.ProjectId, cloud.FunctionsDomain,
                               function, DatabaseId().empty() ? "" : DevFunctionNameSuffix);
        }
        Log::Warning("[{}] Firebase ProjectId를 얻지 못해 callable 엔드포인트를 만들 수 없습니다.", Name());
    } catch (const std::exception& error) {
        LogBackendFailure("callable 엔드포인트 조립", error);
    }
    return "";
}

Task<HttpResponse> CallableBackend::PostAsync(std::string endpoint, std::string idToken, Json data) {
    Task<HttpResponse> reply = Ports::Get<IHttp>().SendAsync(
        {.Method = "POST",
         .Url = endpoint,
         .Headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + idToken}},
         .Body = Json::Object({{"data", std::move(data)}}).Dump(),
         .Timeout = TimeSpan::FromSeconds(CloudCallTimeoutSeconds)});
    // The network keeps the limit too; this holds it for a transport that does not.
    try {
        co_return co_await WithTimeout(std::move(reply), CloudCallTimeoutSeconds);
    } catch (const TimeoutError&) {
    }
    co_return HttpResponse{.Failure = "The server did not answer in time."};
}

}  // namespace qm
