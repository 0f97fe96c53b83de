/*
 * Turns a click on a cell's collider into a call to the handler given in Bind, and hides or fades
 * the cell's sand. Clicks are dropped when the cell is dug, not interactable, or when a finger is
 * or began over the interface. That last test relies on a record shared by all cells, which their
 * Update keeps current every frame.
 */
#include "events/dungdig/scene/DungDigGridCell.h"

#include <algorithm>
#include <map>

#include "core/ProcessState.h"
#include "engine/Time.h"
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
namespace {

bool IsOverUI(Vec2 screenPoint) {
    std::vector<UIHit> hits;
    UIRaycast::All(screenPoint, hits);
    return UIUtil::IsPointerOverUIElement(hits);
}

/// For each finger that is down, whether it came down over the interface; noted once a frame for all cells.
struct PressOrigins {
    // No real frame has this number, so the first call to Note does its work.
    int64_t Frame = -1;
    std::map<int, bool> OverUIByFinger;

    void Note() {
        if (Frame == Time::FrameCount()) return;
        Frame = Time::FrameCount();
        for (const Touch& touch : Input::Touches()) {
            // Entries are never erased: a finger id that comes down again overwrites its old one,
            // and AnyOverUI looks up only fingers present now.
            if (touch.Phase == TouchPhase::Began) OverUIByFinger[touch.FingerId] = IsOverUI(touch.Position);
        }
    }
    bool AnyOverUI() const {
        for (const Touch& touch : Input::Touches()) {
            const auto found = OverUIByFinger.find(touch.FingerId);
            if (found != OverUIByFinger.end() && found->second) return true;
        }
        return false;
    }
};

ProcessState<PressOrigins> TheOrigins;

PressOrigins& Origins() {
    return *TheOrigins;
}

}  // namespace

QM_COMPONENT(DungDigGridCell);

// A touch is in its Began phase only briefly, so it has to be noted as it happens, not when the
// click arrives.
void DungDigGridCell::Update() {
    Origins().Note();
}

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
    // A fade still running would go on changing the alpha set below.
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
    // Set before the wait, since HandleClicked and a second PlayDigAsync both test it.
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
    const auto touches = Input::Touches();
    // Without touches, as with a mouse, there is no finger to trace, so only the present pointer
    // is tested.
    if (touches.empty()) return UIUtil::IsPointerOverUIElement();
    // The click may be handled before any cell's Update has run in this frame.
    Origins().Note();
    return Origins().AnyOverUI() ||
           std::ranges::any_of(touches, [](const Touch& touch) { return IsOverUI(touch.Position); });
}

}  // namespace qm
