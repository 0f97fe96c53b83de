#pragma once

#include <cstdint>
#include <optional>

#include "core/Handle.h"
#include "ui/stack/ITownSuspend.h"

namespace qm {

class ICatRegistry;

/// Stops the town's drawing and its simulation. The time that the cats spend stopped does not count for their timers.
class TownSuspendController final : public Tracked, public ITownSuspend {
public:
    static constexpr int ResumeSimulationDelayFrames = 1;

    /// The registry owns it.
    explicit TownSuspendController(const ICatRegistry& catRegistry) : _catRegistry(catRegistry) {}

    bool IsSuspended() const override;
    void Suspend() override;
    void BeginResume() override;
    void CompleteResume() override;
    void Resume() override { CompleteResume(); }

    /// Once a frame.
    void Tick();
    /// Opens the gate, and leaves camera and cats alone: they are going away.
    void ForceResumeForTeardown();

private:
    void ResumeSimulation();

    const ICatRegistry& _catRegistry;
    bool _isRenderSuspended = false;
    /// What the camera saw before.
    uint32_t _cullingMask = UINT32_MAX;
    double _suspendStartTime = 0;
    std::optional<int> _pendingSimulationResumeFrames;
};

}  // namespace qm
