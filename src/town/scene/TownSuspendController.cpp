/*
 * Suspending blanks the camera, closes the simulation gate and halts the cats; resuming undoes
 * this in two stages. BeginResume brings back the picture, and CompleteResume starts a countdown
 * that Tick runs down before the gate opens and the cats move. Until both are done the town counts
 * as suspended.
 */
#include "town/scene/TownSuspendController.h"

#include <utility>

#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "framework/core/SceneServices.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/registry/ICatRegistry.h"
#include "town/scene/TownSimulationGate.h"

namespace qm {
namespace {

Handle<Camera> FindTownCamera() {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    return camera ? camera->TargetCamera() : nullptr;
}

}  // namespace

bool TownSuspendController::IsSuspended() const {
    return _isRenderSuspended || TownSimulationGate::IsSuspended();
}

void TownSuspendController::Suspend() {
    _pendingSimulationResumeFrames.reset();
    _isRenderSuspended = true;
    // A mask that is already 0 is not stored, or a second Suspend would overwrite the one to
    // restore.
    if (const auto camera = FindTownCamera(); camera && camera->CullingMask() != 0) {
        _cullingMask = camera->CullingMask();
        camera->SetCullingMask(0);
    }
    // Suspended again during the countdown, the simulation never ran, so the first start time
    // stands.
    if (TownSimulationGate::IsSuspended()) return;
    _suspendStartTime = Time::Now();
    TownSimulationGate::SetSuspended(true);
    for (const auto& cat : _catRegistry.GetRegisteredCats()) cat->SetNavigationStopped(true);
}

void TownSuspendController::BeginResume() {
    if (!std::exchange(_isRenderSuspended, false)) return;
    if (const auto camera = FindTownCamera()) camera->SetCullingMask(_cullingMask);
}

void TownSuspendController::CompleteResume() {
    BeginResume();
    if (TownSimulationGate::IsSuspended() && !_pendingSimulationResumeFrames) {
        _pendingSimulationResumeFrames = ResumeSimulationDelayFrames;
    }
}

void TownSuspendController::Tick() {
    // With a delay of 1, the first Tick leaves 0 and the second goes below it and resumes.
    if (_pendingSimulationResumeFrames && --*_pendingSimulationResumeFrames < 0) ResumeSimulation();
}

void TownSuspendController::ResumeSimulation() {
    _pendingSimulationResumeFrames.reset();
    TownSimulationGate::SetSuspended(false);
    const auto away = static_cast<float>(Time::Now() - _suspendStartTime);
    for (const auto& cat : _catRegistry.GetRegisteredCats()) {
        cat->SetNavigationStopped(false);
        if (away > 0) cat->OffsetTimeAnchors(away);
    }
}

void TownSuspendController::ForceResumeForTeardown() {
    _isRenderSuspended = false;
    _pendingSimulationResumeFrames.reset();
    TownSimulationGate::SetSuspended(false);
}

}  // namespace qm
