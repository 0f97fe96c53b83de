#include "ui/widgets/indicators/TutorialArrowIndicator.h"

#include <optional>

#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"

namespace qm {

QM_COMPONENT(TutorialArrowIndicator);

void TutorialArrowIndicator::SetContextVisible(bool visible) {
    _isContextVisible = visible;
    Refresh();
}

void TutorialArrowIndicator::SetTargetTutorialIndex(int index) {
    _targetTutorialIndex = std::max(index, 0);
    Refresh();
}

void TutorialArrowIndicator::Bind(Fields& fields) {
    fields.Optional("_targetObject", _targetObject);
    fields.Value("_targetTutorialIndex", _targetTutorialIndex);
    fields.Value("_refreshInterval", _refreshInterval);
    fields.Value("_showDelaySeconds", _showDelaySeconds);
    fields.Optional("_indicatorImage", _indicatorImage);
    fields.Optional("_sortingCanvas", _sortingCanvas);
    fields.Value("_sortingOrderOffset", _sortingOrderOffset);
    _motion.Bind(fields);
}

void TutorialArrowIndicator::Awake() {
    if (!_targetObject) _targetObject = &Object();
    if (!_indicatorImage) _indicatorImage = GetComponent<Image>();
    // A copy of a hidden arrow starts out clear.
    if (_indicatorImage && _indicatorImage->Alpha() > 0) _baseAlpha = _indicatorImage->Alpha();
    if (_targetObject.Get() != &Object()) return;
    _ownGroup = Object().GetOrAddComponent<CanvasGroup>();
    _ownGroup->SetInteractable(false);
    _ownGroup->SetBlocksRaycasts(false);
}

void TutorialArrowIndicator::OnDisable() {
    _motion.Stop();
    _isShown = false;
    _showTime.reset();
    if (_indicatorImage) _indicatorImage->SetAlpha(_baseAlpha);
    BringToFront(false);
}

void TutorialArrowIndicator::Update() {
    const bool isDelayed = _showTime && !_isShown;
    if (isDelayed || Time::UnscaledNow() >= _nextRefreshTime) Refresh();
}

void TutorialArrowIndicator::Refresh() {
    if (!IsActiveAndEnabled()) return;
    _nextRefreshTime = Time::UnscaledNow() + std::max(_refreshInterval, 0.05f);
    const bool isRequested = _isContextVisible && GameLogic::TutorialProgress().IsTutorialPending(_targetTutorialIndex);
    const bool isShown = PassShowDelay(isRequested);
    const bool wasShown = std::exchange(_isShown, isShown);

    if (!isShown) _motion.Stop();
    ApplyVisibility(isShown);
    if (!isShown || !_targetObject || !_targetObject->IsActive()) return;
    if (!wasShown) _motion.Appear(*_targetObject);
    _motion.Bounce(*_targetObject);
}

Rect TutorialArrowIndicator::SweptScreenBounds() const {
    if (!_isShown || !IsActiveAndEnabled()) return {};
    return _motion.Swept([this] {
        std::optional<Rect> bounds;
        for (const auto& graphic : Object().GetComponentsInChildren<Graphic>()) {
            if (!graphic->IsActiveAndEnabled()) continue;
            const Rect drawn = graphic->Rect().ScreenBounds();
            bounds = bounds ? bounds->Union(drawn) : drawn;
        }
        return bounds.value_or(Rect{});
    });
}

bool TutorialArrowIndicator::PassShowDelay(bool isRequested) {
    if (!isRequested) {
        _showTime.reset();
        return false;
    }
    if (!_showTime) _showTime = Time::UnscaledNow() + _showDelaySeconds;
    return Time::UnscaledNow() >= *_showTime;
}

void TutorialArrowIndicator::ApplyVisibility(bool isShown) {
    if (_indicatorImage) _indicatorImage->SetAlpha(isShown ? _baseAlpha : 0);
    BringToFront(isShown);
    if (_ownGroup) {
        _ownGroup->SetAlpha(isShown ? 1 : 0);
    } else {
        SetActive(_targetObject, isShown);
    }
}

void TutorialArrowIndicator::BringToFront(bool isShown) {
    if (!_sortingCanvas) return;
    _sortingCanvas->SetEnabled(isShown);
    if (!isShown) return;
    const Canvas* enclosing = _sortingCanvas->ParentCanvas();
    _sortingCanvas->SetOverrideSorting(true);
    _sortingCanvas->SetSortingOrder((enclosing ? enclosing->SortingOrder() : 0) + _sortingOrderOffset);
}

}  // namespace qm
