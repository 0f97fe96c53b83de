/*
 * Turns each public call into an HttpRequest and hands it to Send, the one coroutine that sets the
 * timeout, waits for the platform's HTTP port and calls back. GetTexture is a GET whose body is
 * decoded before its own callback is called.
 */
#include "framework/utils/components/HTTPMethods.h"

#include "core/Encoding.h"
#include "core/text/Strings.h"
#include "engine/render/image/ImageCodec.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "platform/Ports.h"

namespace qm {
namespace {

HttpRequest Request(std::string method, std::string uri, std::string contentType, std::string body = "") {
    return {std::move(method), std::move(uri), {{"Content-Type", std::move(contentType)}}, std::move(body)};
}

}  // namespace

QM_COMPONENT(HTTPMethods);

Handle<HTTPMethods> HTTPMethods::Instance() {
    static ProcessState<Handle<HTTPMethods>> instance;
    // A search that finds nothing is repeated on the next call, so the component may appear in a
    // scene later.
    if (!*instance) *instance = Scenes::FindComponent<HTTPMethods>();
    return *instance;
}

std::string HTTPMethods::WWWFormString(const Form& form) {
    std::vector<std::string> entries;
    // Both sides are encoded before they are joined, so a separator inside a value stays part of
    // it: a key "a" with the value "1&2" gives "a=1%262".
    for (const auto& [key, value] : form) entries.push_back(PercentEncode(key) + "=" + PercentEncode(value));
    return Join(entries, "&");
}

void HTTPMethods::Bind(Fields& fields) {
    fields.Value("_timeOut", _timeOut);
}

void HTTPMethods::GET(std::string uri, TextCallback callback) {
    // Only the URL is set, so the method and the headers keep the defaults of HttpRequest.
    Send({.Url = std::move(uri)}, std::move(callback));
}

void HTTPMethods::POST(std::string uri, const Form& form, TextCallback callback) {
    Send(Request("POST", std::move(uri), "application/x-www-form-urlencoded", WWWFormString(form)),
         std::move(callback));
}

void HTTPMethods::POST(std::string uri, std::string jsonBody, TextCallback callback) {
    Send(Request("POST", std::move(uri), "application/json", std::move(jsonBody)), std::move(callback));
}

void HTTPMethods::DELETE(std::string uri, const HttpHeaders& headers, TextCallback callback) {
    HttpRequest request = Request("DELETE", std::move(uri), "text/json");
    // The caller's headers go in after the default content type, so a header of that name is set
    // last.
    for (const auto& [name, value] : headers) request.Headers.Set(name, value);
    Send(std::move(request), std::move(callback));
}

void HTTPMethods::GetTexture(std::string uri, TextureCallback callback) {
    // The error is taken by value because a failed decoding puts its own text into it. The
    // callback then gets that text and a null texture.
    GET(std::move(uri), [callback](std::optional<std::string> error, const std::string& bytes) {
        if (!callback) return;
        TextureRef texture;
        try {
            if (!error) texture = std::make_shared<BitmapTexture>(ImageCodec::Decode(bytes));
        } catch (const FormatError& notAnImage) {
            error = notAnImage.what();
        }
        callback(error, texture);
    });
}

Routine HTTPMethods::Send(HttpRequest request, TextCallback callback) {
    // Read afresh for each request, so a changed setting takes effect from the next one.
    request.Timeout = TimeSpan::FromSeconds(_timeOut);
    const HttpResponse response = co_await Ports::Get<IHttp>().SendAsync(std::move(request));
    if (callback) callback(response.Failure, response.Body);
}

}  // namespace qm
