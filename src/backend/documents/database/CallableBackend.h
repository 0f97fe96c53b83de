#pragma once

#include <optional>
#include <string>

#include "backend/documents/database/FirestoreBackend.h"
#include "backend/services/ResultTable.h"
#include "core/Log.h"
#include "platform/Http.h"

namespace qm {

/// How the reply of a server function becomes a result record, whose first field is the code.
template <class Result, class Code>
struct CallableContract {
    ResultTable<Code> Codes;
    Code EmptyArgument;
    /// For a request that got no reply; without it, that is a failure like any other.
    std::optional<Code> NoConnection;
    /// Reads what the reply's result object holds besides the code.
    Result (*Read)(Code code, const Json& result) = [](Code code, const Json&) { return Result{code}; };
};

/// A backend that calls server functions: each call is one HTTPS POST on behalf of the signed-in player.
class CallableBackend : public FirestoreBackend {
protected:
    using FirestoreBackend::FirestoreBackend;

    /// The first member of `data` is the argument that must not be empty. Every failure ends in a code.
    template <class Result, class Code>
    Task<Result> CallAsync(CallableContract<Result, Code> contract, const char* function, Json data) {
        if (data.Members().begin()->second.AsString().empty()) co_return Result{contract.EmptyArgument};
        const std::string idToken = co_await GetIdTokenAsync();
        if (idToken.empty()) co_return Result{Code::Unauthenticated};
        const std::string endpoint = BuildCallableEndpoint(function);
        if (endpoint.empty()) co_return Result{contract.Codes.Failure};

        const HttpResponse response = co_await PostAsync(endpoint, idToken, std::move(data));
        if (response.Status == 0 && contract.NoConnection) co_return Result{*contract.NoConnection};
        try {
            co_return ParseResponse(contract, function, response);
        } catch (const std::exception& error) {
            Log::Warning("[{}] {} 응답 파싱 실패 (HTTP {}): {}", Name(), function, response.Status, error.what());
        }
        co_return Result{contract.Codes.Failure};
    }

private:
    template <class Result, class Code>
    Result ParseResponse(const CallableContract<Result, Code>& contract, std::string_view function,
                         const HttpResponse& response) const {
        const ResultTable<Code>& codes = contract.Codes;
        if (response.Body.empty()) {
            Log::Warning("[{}] {} 응답 본문 없음 (HTTP {}).", Name(), function, response.Status);
            return {codes.Failure};
        }
        const Json reply = std::move(Json::Parse(response.Body).AsObject());
        if (const Json& result = reply["result"]; result.IsObject()) {
            return contract.Read(codes.MapResult(result["result"].StringOr()), result);
        }
        if (const Json& error = reply["error"]; error.IsObject()) {
            const std::string status = error["status"].StringOr();
            const std::string message = error["message"].StringOr();
            const Code code = codes.MapError(status + " " + message);
            if (code == codes.Failure) {
                Log::Warning("[{}] {} 오류 응답: {} / {} (HTTP {})", Name(), function, status, message,
                             response.Status);
            }
            return {code};
        }
        Log::Warning("[{}] {} 응답 형식 불명 (HTTP {}): {}", Name(), function, response.Status, response.Body);
        return {codes.Failure};
    }

    /// These two give the empty text when they fail.
    Task<std::string> GetIdTokenAsync();
    std::string BuildCallableEndpoint(std::string_view function) const;
    static Task<HttpResponse> PostAsync(std::string endpoint, std::string idToken, Json data);
};

}  // namespace qm
