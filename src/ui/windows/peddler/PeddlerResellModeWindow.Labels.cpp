#include <algorithm>
#include <utility>

#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SceneServices.h"
#include "town/bubbles/BubbleSeparation.h"
#include "town/camera/ITownCamera.h"
#include "town/placement/ITownPlacement.h"
#include "town/visuals/ITownObjectVisual.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/peddler/PeddlerResellModeWindow.h"
#include "ui/windows/peddler/PeddlerResellPriceLabel.h"

namespace qm {
namespace {

/// How far apart the labels stand, and above the piece each prices, in screen pixels.
constexpr float PriceLabelGap = 4;
/// How far a label may move to stand clear, in its own larger sides; one that cannot stays over its piece.
constexpr float PriceLabelReach = 2.5f;

Rect ToScreen(const Camera& camera, const Rect& world) {
    const Vec2 a = camera.WorldToScreenPoint(world.Min), b = camera.WorldToScreenPoint(world.Max);
    return {glm::min(a, b), glm::max(a, b)};
}

Rect Shifted(const Rect& rect, Vec2 shift) {
    return {rect.Min + shift, rect.Max + shift};
}

/// How far up the screen `label` goes to stand above the top of `picture`, a world rectangle; 0 where it does already.
Vec2 LiftAbove(const Camera& camera, const Rect& label, const Rect& picture) {
    const float top = camera.WorldToScreenPoint(Vec2(picture.Center().x, picture.Max.y)).y;
    const float bottom = camera.WorldToScreenPoint(Vec2(picture.Center().x, picture.Min.y)).y;
    // A hair more than the gap, so that the separation sees it clear of its piece.
    const float gap = PriceLabelGap + 1;
    if (top >= bottom) return {0, std::max(0.f, top + gap - label.Min.y)};
    return {0, std::min(0.f, top - gap - label.Max.y)};
}

}  // namespace

void PeddlerResellModeWindow::ChoosePriceLabelCandidates(const RecordList<Placement>& placements, TileObjectLayer layer,
                                                         const ITownPlacement& placement, const Camera* camera,
                                                         Vec2 screenSize,
                                                         std::vector<PriceLabelCandidate>& candidates) {
    candidates.clear();
    const Vec2 screenCenter = screenSize * 0.5f;
    for (const auto& record : placements) {
        if (record->InstanceId.empty() || ResolveLayer(record->TileObjectId) != layer) continue;
        const int price = GameLogic::Peddler().GetResellPrice(record->TileObjectId, std::max(record->Level, 1));
        if (PeddlerLogic::GetResellBlockReason(*record, price) != PeddlerResellBlockReason::None) continue;
        const auto center = placement.TryGetFootprintCenterWorld(record->TileObjectId, record->IsFlipped,
                                                                 {record->CellX, record->CellY, 0});
        if (!center) continue;
        const Vec2 offset = camera ? camera->WorldToScreenPoint(Vec2(*center)) - screenCenter : Vec2(0);
        candidates.push_back(
            {record->InstanceId, *center, price, glm::dot(offset, offset), {record->CellX, record->CellY, 0}});
    }
    // Only the nearest are shown, so only they need to be in order.
    const auto shown = candidates.begin() + std::min<std::ptrdiff_t>(std::ssize(candidates), MaxVisiblePriceLabels);
    std::partial_sort(candidates.begin(), shown, candidates.end(),
                      [](const auto& a, const auto& b) { return a.ScreenDistanceSqr < b.ScreenDistanceSqr; });
    candidates.erase(shown, candidates.end());
}

void PeddlerResellModeWindow::Update() {
    if (!IsVisible() || !_priceLabel) return;
    // The labels stand in the town, outside the window's canvas: they leave with it while it steps aside for a
    // piece being placed, and come back with it.
    if (std::exchange(_wereLabelsSteppedAside, IsSteppedAside()) != IsSteppedAside()) return RefreshPriceLabels();
    if (_selectedInstanceId || IsSteppedAside()) return;
    // A label new from its template knows its size only once it has been laid out, and the lesson's arrow shows a
    // moment after it is placed.
    if (std::exchange(_arePriceLabelsToArrange, false) || TutorialMarkerBounds() != _arrangedMarkerBounds)
        ArrangePriceLabels();
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    if (!view) return;
    if (_priceLabelCameraWatch.ShouldRefresh(Time::UnscaledNow(), view->Object().Position(), view->OrthographicSize()))
        RefreshPriceLabels();
}

void PeddlerResellModeWindow::RefreshPriceLabels() {
    if (!_priceLabel) return;
    if (_selectedInstanceId || IsSteppedAside()) return HidePriceLabels();
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = SceneServices::TryGet<ITownPlacement>();
    if (!save || !placement) return ClearPriceLabels();

    const auto camera = SceneServices::TryGet<ITownCamera>();
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    ChoosePriceLabelCandidates(save->PlacedTiles(), _activeLayer, *placement, view.Get(), Vec2(Screen::Size()),
                               _priceLabelCandidateBuffer);
    _livePriceLabelBuffer.clear();
    for (const PriceLabelCandidate& candidate : _priceLabelCandidateBuffer) {
        const auto label = AcquirePriceLabel(candidate.InstanceId);
        if (!label) continue;
        label->Show(candidate.CenterWorld, candidate.Price);
        _livePriceLabelBuffer.insert(candidate.InstanceId);
    }
    _deadPriceLabelBuffer.clear();
    for (const auto& [instanceId, label] : _priceLabelByInstanceId) {
        if (!label || !_livePriceLabelBuffer.contains(instanceId)) _deadPriceLabelBuffer.push_back(instanceId);
    }
    for (const std::string& instanceId : _deadPriceLabelBuffer) {
        const auto found = _priceLabelByInstanceId.find(instanceId);
        ReleasePriceLabel(found->second);
        _priceLabelByInstanceId.erase(found);
    }
    ArrangePriceLabels();
    _arePriceLabelsToArrange = true;
}

void PeddlerResellModeWindow::ArrangePriceLabels() {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    const auto visual = SceneServices::TryGet<ITownObjectVisual>();
    if (!view || !visual) return;

    // The pieces priced and the lesson's arrow stay where they are, and the labels keep off them where they can.
    std::vector<BubbleFootprint> footprints;
    std::vector<std::optional<Rect>> pictures;
    for (const PriceLabelCandidate& candidate : _priceLabelCandidateBuffer) {
        pictures.push_back(visual->PictureBoundsOf({_activeLayer, candidate.Origin}));
        if (pictures.back()) footprints.push_back({ToScreen(*view, *pictures.back()), true});
    }
    // The buttons and counters over the town, under which a label would fade.
    for (const Rect& hud : HudCover::KeptClearRects()) footprints.push_back({hud, true});
    // The arrow is drawn on the canvas, and it bobs: the labels keep off all that it sweeps.
    _arrangedMarkerBounds = TutorialMarkerBounds();
    if (!_arrangedMarkerBounds.IsEmpty()) footprints.push_back({_arrangedMarkerBounds, true});

    struct Moved {
        Handle<PeddlerResellPriceLabel> Label;
        Vec2 Lift;
    };
    std::vector<Moved> labels;
    const size_t fixedCount = footprints.size();
    // Nearest the screen's centre first, as the candidates are, so those keep their places.
    for (size_t i = 0; i < _priceLabelCandidateBuffer.size(); ++i) {
        const auto found = _priceLabelByInstanceId.find(_priceLabelCandidateBuffer[i].InstanceId);
        if (found == _priceLabelByInstanceId.end() || !found->second) continue;
        const Handle<PeddlerResellPriceLabel>& label = found->second;
        label->Object().SetPosition(label->Home());
        const Rect bounds = label->ScreenBounds();
        if (bounds.IsEmpty()) continue;
        const Vec2 lift = pictures[i] ? LiftAbove(*view, bounds, *pictures[i]) : Vec2(0);
        labels.push_back({label, lift});
        footprints.push_back({Shifted(bounds, lift), false});
    }
    const std::vector<Vec2> shifts = SeparateBubbles(footprints, PriceLabelGap, PriceLabelReach);
    for (size_t i = 0; i < labels.size(); ++i) {
        const Vec2 shift = labels[i].Lift + shifts[fixedCount + i];
        if (shift == Vec2(0)) continue;
        const Vec3 home = labels[i].Label->Home();
        const Vec2 moved = view->ScreenToWorldPoint(view->WorldToScreenPoint(Vec2(home)) + shift);
        labels[i].Label->Object().SetPosition(Vec3(moved, home.z));
    }
}

Rect PeddlerResellModeWindow::TutorialMarkerBounds() const {
    if (!_spawnedTutorialTargetMarker || !_spawnedTutorialTargetMarker->IsActive()) return {};
    const auto arrow = _spawnedTutorialTargetMarker->GetComponentInChildren<TutorialArrowIndicator>();
    return arrow ? arrow->SweptScreenBounds() : Rect{};
}

void PeddlerResellModeWindow::HidePriceLabels() {
    for (const auto& [instanceId, label] : _priceLabelByInstanceId) {
        if (label) label->Hide();
    }
}

void PeddlerResellModeWindow::ClearPriceLabels() {
    for (const auto& label : _priceLabelPool) {
        if (label) DestroyObject(label->Object());
    }
    _priceLabelPool.clear();
    for (const auto& [instanceId, label] : _priceLabelByInstanceId) ReleasePriceLabel(label);
    _priceLabelByInstanceId.clear();
}

Handle<PeddlerResellPriceLabel> PeddlerResellModeWindow::AcquirePriceLabel(const std::string& instanceId) {
    if (const auto assigned = _priceLabelByInstanceId.find(instanceId);
        assigned != _priceLabelByInstanceId.end() && assigned->second)
        return assigned->second;
    std::erase_if(_priceLabelPool, [](const auto& label) { return !label; });
    Handle<PeddlerResellPriceLabel> label;
    if (!_priceLabelPool.empty()) {
        label = _priceLabelPool.back();
        _priceLabelPool.pop_back();
    } else {
        const auto worldUi = TownWorldUiSystem::FindOrCreateInstance();
        const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
        label = root ? _priceLabel->Instantiate<PeddlerResellPriceLabel>(ObjectRef(root))
                     : _priceLabel->Instantiate<PeddlerResellPriceLabel>();
        if (!label) return nullptr;
        label->Object().SetName("PeddlerResellPriceLabel");
        label->Object().SetAsLastSibling();
    }
    _priceLabelByInstanceId[instanceId] = label;
    return label;
}

void PeddlerResellModeWindow::ReleasePriceLabel(const Handle<PeddlerResellPriceLabel>& label) {
    if (!label) return;
    if (std::ssize(_priceLabelPool) >= MaxVisiblePriceLabels) return DestroyObject(label->Object());
    label->Hide();
    _priceLabelPool.push_back(label);
}

}  // namespace qm
