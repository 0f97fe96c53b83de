#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/render/image/Texture.h"
#include "engine/tasks/Routine.h"
#include "platform/Http.h"

namespace qm {

/// Sends simple requests and calls back on the main thread, with an error text unless they succeeded. It neither
/// retries nor caches. Once it is deactivated or destroyed, no callback comes.
class HTTPMethods final : public Component {
public:
    using Form = OrderedMap<std::string, std::string>;
    using TextCallback = std::function<void(const std::optional<std::string>& error, const std::string& text)>;
    using TextureCallback = std::function<void(const std::optional<std::string>& error, TextureRef texture)>;

    /// The one in the loaded scenes, if any; it is never made on demand.
    static Handle<HTTPMethods> Instance();
    static std::string WWWFormString(const Form& form);

    void GET(std::string uri, TextCallback callback);
    void POST(std::string uri, const Form& form, TextCallback callback);
    void POST(std::string uri, std::string jsonBody, TextCallback callback);
    void DELETE(std::string uri, const HttpHeaders& headers, TextCallback callback);
    void GetTexture(std::string uri, TextureCallback callback);

private:
    void Bind(Fields& fields) override;
    Routine Send(HttpRequest request, TextCallback callback);

    /// In seconds.
    int _timeOut = 5;
};

}  // namespace qm
