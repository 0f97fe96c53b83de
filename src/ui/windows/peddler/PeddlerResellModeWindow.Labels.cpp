#include <algorithm>
#include <utility>

#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "framework/core/SceneServices.h"
#include "town/camera/ITownCamera.h"
#include "town/placement/ITownPlacement.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/windows/peddler/PeddlerResellModeWindow.h"
#include "ui/windows/peddler/PeddlerResellPriceLabel.h"

namespace qm {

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
        candidates.push_back({record->InstanceId, *center, price, glm::dot(offset, offset)});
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
