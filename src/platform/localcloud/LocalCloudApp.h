#pragma once

#include "platform/cloud/CloudApp.h"

namespace qm {

/// The project whose databases are in the local cloud. So are its functions, unless the environment names a deployment
/// in QUILTMOOR_FUNCTIONS_DOMAIN, QUILTMOOR_FUNCTIONS_REGION and QUILTMOOR_PROJECT_ID.
class LocalCloudApp final : public ICloudApp {
public:
    /// No real host can have this domain.
    static constexpr std::string_view LocalDomain = "localcloud.invalid";

    LocalCloudApp();

    static LocalCloudApp& Current();

    const CloudSettings& Settings() const override { return _settings; }
    void SetSettings(CloudSettings settings) { _settings = std::move(settings); }
    std::shared_ptr<IDocumentDatabase> OpenDatabase(std::string_view databaseId) override;

    static Task<JsonObject> FetchRemoteValuesAsync();

private:
    CloudSettings _settings;
    OrderedMap<std::string, std::shared_ptr<IDocumentDatabase>> _databases;
};

}  // namespace qm
