#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud/DocumentDatabase.h"

namespace qm {

/// Which deployment the game talks to. Its server functions are at https://REGION-PROJECT.DOMAIN/NAME.
struct CloudSettings {
    std::string ProjectId;
    std::string FunctionsRegion;
    std::string FunctionsDomain;
};

/// The game's project at the hosted services.
class ICloudApp {
public:
    virtual ~ICloudApp() = default;

    virtual const CloudSettings& Settings() const = 0;
    /// The empty id is the default database. Does not touch the network; throws for an unknown id.
    virtual std::shared_ptr<IDocumentDatabase> OpenDatabase(std::string_view databaseId) = 0;
};

}  // namespace qm
