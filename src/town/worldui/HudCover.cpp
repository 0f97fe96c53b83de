#include "town/worldui/HudCover.h"

#include <algorithm>
#include <vector>

#include "core/ProcessState.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Tilemap.h"

namespace qm {

QM_COMPONENT(FadesUnderHud);

namespace HudCover {
namespace {

ProcessState<std::vector<Rect>> Covered;

}  // namespace

void Set(std::span<const Rect> screenRects) {
    Covered->assign(screenRects.begin(), screenRects.end());
}

void Clear() {
    Covered->clear();
}

bool Overlaps(const Rect& screenRect) {
    return std::ranges::any_of(*Covered, [&](const Rect& cover) { return cover.Overlaps(screenRect); });
}

}  // namespace HudCover

void FadesUnderHud::Bind(Fields& fields) {
    fields.Value("_coveredAlpha", _coveredAlpha);
    fields.Value("_fadeSeconds", _fadeSeconds);
}

void FadesUnderHud::Awake() {
    _label = Object().GetComponentInChildren<WorldLabel>();
    _post = Object().GetComponent<Tilemap>();
}

void FadesUnderHud::LateUpdate() {
    const float wanted = HudCover::Overlaps(ScreenBounds()) ? _coveredAlpha : 1;
    if (_alpha == wanted) return;
    const float step = Time::UnscaledDelta() / std::max(_fadeSeconds, 0.01f);
    Show(_alpha < wanted ? std::min(wanted, _alpha + step) : std::max(wanted, _alpha - step));
}

Rect FadesUnderHud::ScreenBounds() const {
    const Handle<Camera> camera = Camera::Main();
    if (!camera || !_label) return {};
    // The board and the legs below it, which reach down about as far again as the board is tall.
    const Rect board = _label->Bounds();
    const Rect sign{board.Min - Vec2(0, board.Height()), board.Max};
    const Vec2 a = camera->WorldToScreenPoint(sign.Min), b = camera->WorldToScreenPoint(sign.Max);
    return {glm::min(a, b), glm::max(a, b)};
}

void FadesUnderHud::Show(float alpha) {
    _alpha = alpha;
    if (_label) _label->SetColor(_label->Color().WithAlpha(alpha));
    if (_post) _post->SetColor(_post->Color().WithAlpha(alpha));
}

}  // namespace qm
