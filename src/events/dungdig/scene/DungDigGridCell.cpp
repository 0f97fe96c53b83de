#include "events/dungdig/scene/DungDigGridCell.h"

#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/physics/ColliderButton.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/scene/DungDigTiming.h"
#include "framework/utils/components/UIUtil.h"

namespace qm {

QM_COMPONENT(DungDigGridCell);

void DungDigGridCell::Bind(Fields& fields) {
    fields.Optional("_sandRenderer", _sandRenderer);
}

void DungDigGridCell::Awake() {
    _button = Object().GetOrAddComponent<ColliderButton>();
    _button->OnClick.Subscribe(this, [this] { HandleClicked(); });
}

void DungDigGridCell::OnDestroy() {
    if (_sandRenderer) Tween::KillAll(_sandRenderer);
}

void DungDigGridCell::Bind(int cellIndex, ClickHandler onClicked) {
    _cellIndex = cellIndex;
    _onClicked = std::move(onClicked);
    _isDug = false;
    ApplySandVisual(false);
}

void DungDigGridCell::SetDugImmediate() {
    _isDug = true;
    if (_sandRenderer) Tween::KillAll(_sandRenderer);
    ApplySandVisual(true);
}

void DungDigGridCell::ApplySandVisual(bool isDug) {
    if (!_sandRenderer) return;
    _sandRenderer->Object().SetActive(!isDug);
    _sandRenderer->SetColor(_sandRenderer->Color().WithAlpha(isDug ? 0.f : 1.f));
}

Task<> DungDigGridCell::PlayDigAsync(float durationSeconds, CancellationToken token) {
    if (_isDug) co_return;
    _isDug = true;
    if (_sandRenderer) Tween::Fade(_sandRenderer, 0, durationSeconds).SetEase(Easing::OutQuad).SetUnscaled();
    co_await DelayUnscaled(DungDigTiming::WholeMilliseconds(durationSeconds), token);
    ApplySandVisual(true);
}

void DungDigGridCell::HandleClicked() {
    if (_isDug || !_isInteractable || !_onClicked || IsPointerOverUI()) return;
    _onClicked(_cellIndex);
}

bool DungDigGridCell::IsPointerOverUI() {
    const auto& touches = Input::Touches();
    if (touches.empty()) return UIUtil::IsPointerOverUIElement();
    std::vector<UIHit> hits;
    for (const Touch& touch : touches) {
        hits.clear();
        UIRaycast::All(touch.Position, hits);
        if (UIUtil::IsPointerOverUIElement(hits)) return true;
    }
    return false;
}

}  // namespace qm
