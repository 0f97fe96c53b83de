#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "platform/AttributionService.h"

namespace qm {

/// The attribution service's settings as a scene object, which starts the service when it awakes.
class AttributionSetup final : public Component {
public:
    bool StartsManually() const { return _startManually; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    std::string _appToken;
    AttributionEnvironment _environment = AttributionEnvironment::Sandbox;
    bool _startManually = false;
};

}  // namespace qm
