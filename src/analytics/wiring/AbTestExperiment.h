#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Hears a description of what went wrong. May be empty.
using AbTestFailureReporter = std::function<void(const std::string&)>;

/// The experiment that the player is in, and their group in it.
struct AbTestExperimentState {
    static AbTestExperimentState None() { return {}; }
    static bool IsWithinUserPropertyValueLimit(std::string_view value);

    std::string ExperimentId;
    std::string GroupId;

    bool HasExperiment() const { return !ExperimentId.empty() && !GroupId.empty(); }
    /// "experiment_group"; empty without an experiment.
    std::string BuildExpGroupValue() const { return HasExperiment() ? ExperimentId + "_" + GroupId : ""; }
    bool operator==(const AbTestExperimentState&) const = default;
};

struct AbTestExperimentInfoParser {
    /// Reads the remote configuration's "experiment_info". Whatever does not name both ids is no experiment.
    static AbTestExperimentState Parse(std::string_view experimentInfoJson,
                                       const AbTestFailureReporter& onParseError = {});
};

/// This run's assignment. It is never stored: each start reads the remote configuration again.
struct AbTestExperimentProvider {
    static const AbTestExperimentState& Current();
    static void Configure(AbTestExperimentState state);
    /// The player's group, when they are in that experiment.
    static std::optional<std::string> TryGetGroupId(std::string_view experimentId);
};

struct AbTestUserPropertyBridge {
    static constexpr std::string_view ExpGroupPropertyName = "exp_group";

    /// Reports the assignment to analytics, or clears the property when there is none or it is too long.
    static void Push();
};

}  // namespace qm
