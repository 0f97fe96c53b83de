/*
 * Keeps one bubble for each region on offer that has a place on the map, and moves it among the
 * spots of its block to suit the view. A frame after Start, or sooner if someone calls
 * EnsureInitialized, it subscribes to the save's changes, and each change runs Refresh, which
 * matches _offerByRegion to the regions on offer. LateUpdate works apart from that: once the
 * camera's view has stayed the same for a frame, it has KeepInSight judge each bubble. Clicks go
 * out through OnUnlockRegionClicked.
 */
#include "town/bubbles/TownUnlockRegionBubbleSpawner.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/bubbles/UnlockRegionBubble.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/TownCameraController.h"
#include "town/land/TownTilemapSystem.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

/// Room left between a bubble and the screen's edge, in pixels.
constexpr float EdgeRoom = 8;

// In order of preference, since KeepInSight compares the values: Clear has to stay before Away.
// Cut is dropped before any comparison.
enum class Sight { Clear, Away, Cut };

Sight Judge(const Rect& shown) {
    const Rect screen = Screen::SafeArea();
    if (!shown.Overlaps(screen)) return Sight::Away;
    // With a safe area from (0, 0) to (1080, 1920), the room is (8, 8) to (1072, 1912), so a
    // bubble whose left side is at 5 counts as cut though all of it is on the screen.
    const Rect room = screen.Expanded(-EdgeRoom);
    const bool isWhole =
        glm::all(glm::greaterThanEqual(shown.Min, room.Min)) && glm::all(glm::lessThanEqual(shown.Max, room.Max));
    return isWhole && !HudCover::Overlaps(shown) ? Sight::Clear : Sight::Cut;
}

}  // namespace

QM_COMPONENT(TownUnlockRegionBubbleSpawner);

void TownUnlockRegionBubbleSpawner::Bind(Fields& fields) {
    fields.Value("_unlockRegionBubblePrefab", _unlockRegionBubblePrefab);
    fields.Required("_tilemapSystem", _tilemapSystem);
    // Held as an optional, so that a point at (0, 0) can be told from none given.
    fields.Value("_nearestTo", _nearestTo, [](std::string_view text) {
        Vec2 point;
        ParseField(text, point);
        return std::optional(point);
    });
    fields.Value("_keepWithin", _keepWithin, [](std::string_view text) {
        Rect area;
        ParseField(text, area);
        return std::optional(area);
    });
    fields.Value("_keptWithinRegions", _keptWithinRegions);
}

Routine TownUnlockRegionBubbleSpawner::InitializeNextFrame() {
    co_await NextFrame();
    EnsureInitialized();
}

void TownUnlockRegionBubbleSpawner::EnsureInitialized() {
    // The flag is set before Refresh runs, since Refresh does nothing without it. A second call
    // ends here, so the save is subscribed to once.
    if (std::exchange(_isInitialized, true)) return;
    RegionRedDotService::EnsureBaseNodes();
    if (PlayerSaveData* save = FindCurrentSave())
        save->OnChanged.Subscribe(this, &TownUnlockRegionBubbleSpawner::Refresh);
    Refresh();
}

void TownUnlockRegionBubbleSpawner::OnDestroy() {
    // The bubbles hang from the world UI's root and not from this object, so they have to be
    // destroyed by hand.
    for (const auto& [regionIndex, offer] : _offerByRegion) DestroyObject(offer.Bubble);
}

void TownUnlockRegionBubbleSpawner::LateUpdate() {
    const Handle<Camera> camera = Camera::Main();
    if (!camera || _offerByRegion.empty()) return;
    const View view{camera->Object().Position(), camera->OrthographicSize(), Screen::Size()};
    // Compares with the last frame's view and stores this one in the same step. On the first frame
    // _lastView is empty, which equals no view, so the camera counts as moving.
    const bool isAtRest = view == std::exchange(_lastView, view);
    if (!_cameraController) _cameraController = Scenes::FindComponent<TownCameraController>();
    // A view of the player's own making is left as they made it.
    if (!isAtRest || (_cameraController && _cameraController->IsViewOfPlayersMaking())) return;
    if (!WorldBubbleBase::AreAllBubblesVisible()) return;
    for (const auto& [regionIndex, offer] : _offerByRegion) KeepInSight(offer, *camera);
}

void TownUnlockRegionBubbleSpawner::KeepInSight(const Offer& offer, const Camera& camera) const {
    const auto fades = offer.Bubble ? offer.Bubble->Object().GetComponent<FadesUnderHud>() : nullptr;
    if (!fades) return;
    const Rect shown = fades->ScreenBounds();
    if (shown.Width() <= 0) return;
    // A view too narrow for the whole block, as a tall phone's, may show its middle without the cell the bubble took.
    const Sight now = Judge(shown);
    // A cut bubble always goes on from here. One out of view does so only when the camera sees the
    // centre of its block.
    if (now == Sight::Clear || (now == Sight::Away && !camera.WorldRect().Contains(offer.BlockCenter))) return;
    // The names and signposts that it would cover give way to it, so it would rather stand clear of them.
    std::vector<Rect> writing;
    for (const auto& piece : Scenes::FindComponents<FadesUnderHud>()) {
        if (piece->IsWriting() && piece->IsShown()) writing.push_back(piece->ScreenBounds());
    }
    const Vec3 standing = offer.Bubble->Object().Position();
    const Vec2 foot = camera.WorldToScreenPoint(Vec2(standing));
    // Whole in view where it can be, else out of it; of those, one over no writing, then the spot nearest where it
    // stands.
    std::optional<std::tuple<Sight, bool, float, Vec3>> best;
    for (const Vec3& spot : offer.Spots) {
        // The bounds move by as many pixels as the foot does: if the foot is at (500, 300) and the
        // spot at (560, 330), they shift by (60, 30).
        const Vec2 shift = camera.WorldToScreenPoint(Vec2(spot)) - foot;
        const Rect moved{shown.Min + shift, shown.Max + shift};
        const Sight sight = Judge(moved);
        if (sight == Sight::Cut) continue;
        const bool coversWriting = sight == Sight::Clear && std::ranges::any_of(writing, [&](const Rect& words) {
                                       return words.Overlaps(moved);
                                   });
        const std::tuple candidate{sight, coversWriting, glm::distance(Vec2(spot), Vec2(standing)), spot};
        // Compared in order, so a clear spot 5 away over no writing beats a clear one 1 away that
        // covers a sign. The position is left out because glm vectors have no order.
        if (!best || std::tie(std::get<0>(candidate), std::get<1>(candidate), std::get<2>(candidate)) <
                         std::tie(std::get<0>(*best), std::get<1>(*best), std::get<2>(*best)))
            best = candidate;
    }
    // If every spot is cut, the bubble stays. After a move, WorldBubbleBase::KeepApart finds it
    // away from where it left it and takes the new place as its anchor.
    if (best) offer.Bubble->Object().SetPosition(std::get<3>(*best));
}

void TownUnlockRegionBubbleSpawner::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!_isInitialized || !save || !_unlockRegionBubblePrefab) return;
    const auto offered = GameLogic::RegionUnlock().GetUnlockableRegions(*save);
    // With bubbles for regions 2 and 3 and an offer of 3 and 4, the bubble of 2 is destroyed, that
    // of 3 stays where it stands, and 4 gets a new one.
    std::erase_if(_offerByRegion, [&](const auto& entry) {
        const bool isWithdrawn = std::ranges::count(offered, entry.first, &RegionData::Index) == 0;
        if (isWithdrawn) DestroyObject(entry.second.Bubble);
        return isWithdrawn;
    });
    for (const RegionData* region : offered) {
        if (!_offerByRegion.contains(region->Index)) SpawnUnlockRegionBubble(region->Index);
    }
}

void TownUnlockRegionBubbleSpawner::SpawnUnlockRegionBubble(int regionIndex) {
    auto center = _nearestTo ? _tilemapSystem->TryGetRegionBlockCellNearestWorld(regionIndex, *_nearestTo, _keepWithin)
                             : _tilemapSystem->TryGetRegionBlockCenterWorld(regionIndex);
    // No entry is made, so the next Refresh tries this region again.
    if (!center) return;
    // Within (-10, -5) to (10, 5), a cell at (14, 3) becomes (10, 3). The depth is kept.
    if (_keepWithin && std::ranges::count(_keptWithinRegions, regionIndex) > 0)
        center = Vec3(glm::clamp(Vec2(*center), _keepWithin->Min, _keepWithin->Max), center->z);
    const auto parent = TownWorldUiSystem::FindOrCreateInstance()->WorldSpawnRoot();
    const auto bubble = _unlockRegionBubblePrefab->Instantiate<UnlockRegionBubble>(parent);
    bubble->Object().SetName(fmt::format("UnlockRegionBubble_{}", regionIndex));
    bubble->Object().SetPosition(*center);
    bubble->Bind(regionIndex);
    bubble->OnCellClicked.Subscribe(this, [this](int clicked) { OnUnlockRegionClicked.Raise(clicked); });
    const Vec2 blockCenter(_tilemapSystem->TryGetRegionBlockCenterWorld(regionIndex).value_or(*center));
    Offer& offer =
        _offerByRegion[regionIndex] = {bubble, _tilemapSystem->RegionBlockCellCentersWorld(regionIndex), blockCenter};
    // The starting place may be no cell's centre, as after the clamp, so it is added for
    // KeepInSight to be able to return to it.
    offer.Spots.push_back(*center);
}

void TownUnlockRegionBubbleSpawner::SetUnlockRegionTutorialIndicatorActive(int regionIndex, bool isActive) {
    const auto found = _offerByRegion.find(regionIndex);
    // Bind switches the indicator off, so a bubble spawned later needs a new call.
    if (found != _offerByRegion.end() && found->second.Bubble)
        found->second.Bubble->SetTutorialIndicatorActive(isActive);
}

}  // namespace qm
