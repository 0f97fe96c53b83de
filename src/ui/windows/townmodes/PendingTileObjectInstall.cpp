/*
 * Places the player's pending objects one after another and shows each with a firework and a
 * camera move. RunAsync lists the entries once, and TryPlace checks each again before it places it
 * and marks it done. The first success gives the anchor cell for the rest, moves the window aside
 * and starts the tap watch. After a tap the loop goes on placing but shows nothing more.
 */
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/items/PendingRewardProcessor.h"
#include "town/camera/ITownCamera.h"
#include "town/placement/ITownPlacement.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/InstallCinematicSkip.h"

namespace qm {
namespace {

namespace Pending = PendingRewardProcessor;

constexpr Vec2 FramingSize{3, 3};
constexpr float FramingMargin = 1.8f;
constexpr Seconds FramingTimeout = 2;

bool IsTopWindow(const Handle<UIWindow>& window) {
    return window && window->IsVisible() && UIManager::HasInstance() &&
           UIManager::Instance()->GetTopWindowId() == window->WindowId();
}

/// Puts a pending object into the town, and gives its cell.
std::optional<Vec3Int> TryPlace(const Handle<ITownPlacement>& placement, const Pending::Entry& entry,
                                std::optional<Vec3Int> nearCell) {
    // The list was taken before the waits, and another flow may have used up this entry meanwhile;
    // placing it again would give the town one object too many.
    if (!Pending::IsPending(entry)) {
        Log::Warning(
            "[PendingTileObjectInstall] Skipping pending tile object already consumed by another flow. Index={}",
            entry->Index);
        return {};
    }
    const auto cell = placement->TryAutoPlace(entry->Index, nearCell, entry->PaletteId);
    if (!cell) {
        if (Pending::ShouldNotifyFailure(entry))
            Pending::AddError(GameItemType::TileObject, entry->Index, Localize("UI/Common/PlacementFailedMessage"));
        return {};
    }
    // Marked only once a cell is found, so an entry that found no room is not counted as done.
    Pending::MarkCompleted(entry);
    placement->TryAssignPlacedTileObjectToAvailableCat(*cell);
    return cell;
}

/// Gives true when the camera got there.
Task<bool> ShowInstalledAsync(Handle<ITownCamera> camera, Vec2 center, Seconds hold, CancellationToken skip) {
    if (const auto particles = Scenes::FindComponent<TownWorldParticleSystem>()) particles->PlayFirework(center);
    if (camera) co_await camera->FrameWorldAreaAsync(center, FramingSize, FramingMargin, FramingTimeout, skip);
    // A skip ends the hold by throwing. It is caught here so that RunAsync goes on and places the
    // remaining entries.
    try {
        co_await DelayUnscaled(hold, skip);
    } catch (const CancelledError&) {
        // The player has seen enough.
    }
    co_return static_cast<bool>(camera);
}

}  // namespace

ScopeGuard StepAsideFor(Handle<UIWindow> window, Handle<ITownCamera> camera) {
    if (window) window->BeginStepAside();
    if (camera) camera->SetExternalInputLocked(true);
    // The guard outlives this call, so it holds its own handles and tests them again when it runs.
    return ScopeGuard([window, camera] {
        if (camera) camera->SetExternalInputLocked(false);
        if (!window) return;
        window->EndStepAside();
        window->SetInteractable(IsTopWindow(window));
    });
}

Seconds PendingTileObjectInstall::HoldTime(std::size_t position) {
    // A real division: the second and third objects ease the hold down, rather than jumping at the fourth.
    const float progress = std::clamp(static_cast<float>(position) / 3.f, 0.f, 1.f);
    const float eased = 1 - std::cos(progress * std::numbers::pi_v<float> / 2);
    const float milliseconds = std::ceil(1000 * (1 - 0.5f * std::clamp(eased, 0.f, 1.f)));
    return Seconds(milliseconds / 1000);
}

Task<bool> PendingTileObjectInstall::RunAsync(Handle<UIWindow> window) {
    const auto entries = Pending::GetPendingByType(GameItemType::TileObject);
    const auto placement = SceneServices::TryGet<ITownPlacement>();
    if (entries.empty()) co_return false;
    if (!placement) {
        Log::Warning(
            "[PendingTileObjectInstall] Pending tile object placement unavailable: ITownPlacement is not registered.");
        co_return false;
    }
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const CancellationSource skip;
    // The tap watch is started without being awaited, so this ends it however RunAsync ends.
    const ScopeGuard stopWatching([skip] { skip.Cancel(); });
    ScopeGuard aside;
    std::optional<Vec3Int> anchorCell;
    bool hasFramed = false;

    // A window destroyed during a wait ends the loop, and the entries not yet reached are left
    // unplaced.
    for (std::size_t position = 0; position < entries.size() && window; ++position) {
        const std::optional<Vec3Int> cell = TryPlace(placement, entries[position], anchorCell);
        if (!cell) continue;
        // Reached at the first successful placement alone, so a run that places nothing never
        // moves the window aside.
        if (!anchorCell) {
            anchorCell = cell;
            aside = StepAsideFor(window, camera);
            InstallCinematicSkip::WatchTapAsync(skip, window).Forget();
        }
        if (skip.IsCancelled()) continue;
        hasFramed |=
            co_await ShowInstalledAsync(camera, Vec2(placement->CellToWorld(*cell)), HoldTime(position), skip.Token());
    }
    // Worked out before stopWatching cancels the same source on the way out, so a run that simply
    // ends is not taken for a skipped one.
    co_return hasFramed || skip.IsCancelled();
}

}  // namespace qm
