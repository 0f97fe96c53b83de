#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/Handle.h"

namespace qm {

/// Named volumes, in decibels, each over the sources that are routed to it.
class AudioMixer : public Tracked {
public:
    Event<> OnChanged;

    /// Adds a volume, at 0 dB.
    void Expose(std::string name) { _volumes.emplace(std::move(name), 0.f); }

    /// None for a name that is not exposed.
    std::optional<float> Volume(std::string_view name) const {
        const auto found = _volumes.find(name);
        return found == _volumes.end() ? std::nullopt : std::optional(found->second);
    }

    /// Does nothing for a name that is not exposed.
    void SetVolume(std::string_view name, float decibels) {
        const auto found = _volumes.find(name);
        if (found == _volumes.end()) return;
        found->second = decibels;
        OnChanged.Raise();
    }

private:
    std::map<std::string, float, std::less<>> _volumes;
};

}  // namespace qm
