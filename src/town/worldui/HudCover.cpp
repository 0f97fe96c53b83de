#include "town/worldui/HudCover.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/ProcessState.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Tilemap.h"
#include "ui/stack/UIWindow.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"

namespace qm {

QM_COMPONENT(CoversTownWriting);
QM_COMPONENT(FadesUnderHud);

namespace {

/// The gap, as a share of the screen's width, that the town's words keep from the buttons and counters over it.
constexpr float WritingClearanceOfWidth = 0.02f;

}  // namespace

namespace HudCover {
namespace {

struct Cover {
    const void* Owner;
    std::vector<Rect> Rects;
};

ProcessState<std::vector<Cover>> Covered;
ProcessState<std::vector<Cover>> Bubbles;

void Put(std::vector<Cover>& covers, std::span<const Rect> screenRects, const void* owner) {
    const auto found = std::ranges::find(covers, owner, &Cover::Owner);
    Cover& cover = found != covers.end() ? *found : covers.emplace_back(Cover{owner, {}});
    cover.Rects.assign(screenRects.begin(), screenRects.end());
}

bool AnyOverlaps(const std::vector<Cover>& covers, const Rect& screenRect) {
    return std::ranges::any_of(covers, [&](const Cover& cover) {
        return std::ranges::any_of(cover.Rects, [&](const Rect& rect) { return rect.Overlaps(screenRect); });
    });
}

}  // namespace

void Set(std::span<const Rect> screenRects, const void* owner) {
    Put(*Covered, screenRects, owner);
}

void Clear(const void* owner) {
    for (std::vector<Cover>* covers : {&*Covered, &*Bubbles})
        std::erase_if(*covers, [&](const Cover& cover) { return cover.Owner == owner; });
}

bool Overlaps(const Rect& screenRect) {
    return AnyOverlaps(*Covered, screenRect);
}

std::vector<Rect> KeptClearRects() {
    std::vector<Rect> rects;
    for (const Cover& cover : *Covered) {
        for (const Rect& rect : cover.Rects) rects.push_back(rect.Expanded(Screen::Size().x * WritingClearanceOfWidth));
    }
    return rects;
}

void SetBubbles(std::span<const Rect> screenRects, const void* owner) {
    Put(*Bubbles, screenRects, owner);
}

bool OverlapsBubble(const Rect& screenRect) {
    return AnyOverlaps(*Bubbles, screenRect);
}

}  // namespace HudCover

void CoversTownWriting::Bind(Fields& fields) {
    fields.Optional("_panels", _panels);
    fields.Value("_buttons", _buttons);
    fields.Value("_whileFaded", _whileFaded);
}

void CoversTownWriting::Awake() {
    _window = Object().GetComponentInParent<UIWindow>(Inactive::Include);
}

void CoversTownWriting::OnEnable() {
    // Gathered at each show, so that buttons that the screen made meanwhile count too.
    Regather();
}

void CoversTownWriting::Regather() {
    if (_buttons) _buttonsFound = Object().GetComponentsInChildren<Button>(Inactive::Include);
}

bool CoversTownWriting::IsSeen() const {
    if (!_window || !_window->IsVisible()) return false;
    return _whileFaded || !_window->WindowGroup() || _window->WindowGroup()->Alpha() > 0;
}

void CoversTownWriting::Update() {
    Publish();
}

namespace {

/// A lesson's arrow that waits for its lesson is there, but clear, and covers nothing.
bool Covers(const SceneObject& panel) {
    if (!panel.IsActive()) return false;
    const auto arrow = panel.GetComponent<TutorialArrowIndicator>();
    return !arrow || arrow->IsShown();
}

}  // namespace

void CoversTownWriting::Publish() {
    if (!IsSeen()) return HudCover::Clear(this);
    _rects.clear();
    for (const auto& panel : _panels) {
        if (panel && Covers(panel->Object())) _rects.push_back(panel->ScreenBounds());
    }
    for (const auto& button : _buttonsFound) {
        if (button && button->IsActiveAndEnabled()) _rects.push_back(button->Rect().ScreenBounds());
    }
    HudCover::Set(_rects, this);
}

void CoversTownWriting::OnDisable() {
    HudCover::Clear(this);
}

void CoversTownWriting::OnDestroy() {
    HudCover::Clear(this);
}

void FadesUnderHud::Bind(Fields& fields) {
    fields.Value("_coveredAlpha", _coveredAlpha);
    fields.Value("_fadeSeconds", _fadeSeconds);
    fields.Value("_isWriting", _isWriting);
    fields.Value("_edgeMargin", _edgeMargin);
}

void FadesUnderHud::Awake() {
    _label = Object().GetComponentInChildren<WorldLabel>();
    _post = Object().GetComponent<Tilemap>();
    if (_label) return;
    _group = Object().GetOrAddComponent<CanvasGroup>();
    // A guiding arrow that hangs over the piece is not the piece.
    for (const auto& graphic : Object().GetComponentsInChildren<Graphic>(Inactive::Include)) {
        if (!graphic->Object().GetComponentInParent<TutorialArrowIndicator>(Inactive::Include))
            _drawn.push_back({graphic, graphic.As<Label>()});
    }
}

void FadesUnderHud::SetShown(bool isShown) {
    if (std::exchange(_isShown, isShown) != isShown) Show(_alpha);
}

void FadesUnderHud::LateUpdate() {
    if (_isWriting && _group) MoveIn();
    const Rect bounds = ScreenBounds();
    // A word against a button reads as its caption: a name, a signpost or a price keeps a gap from them, or fades.
    const Rect kept = _isWriting ? bounds.Expanded(Screen::Size().x * WritingClearanceOfWidth) : bounds;
    const bool isUnderBubble = _isWriting && HudCover::OverlapsBubble(bounds);
    _isCut = IsCut(bounds);
    const bool wasCovered =
        std::exchange(_isCovered, _isShown && (HudCover::Overlaps(kept) || _isCut || isUnderBubble));
    // A word read in part, however faintly, is still read wrong.
    const float wanted = _isCovered ? (_isWriting ? 0 : _coveredAlpha) : 1;
    if (_alpha == wanted && _isCovered == wasCovered) return;
    const float step = Time::UnscaledDelta() / std::max(_fadeSeconds, 0.01f);
    Show(_alpha < wanted ? std::min(wanted, _alpha + step) : std::max(wanted, _alpha - step));
}

void FadesUnderHud::MoveIn() {
    const UIRect* rect = UIRect::Of(Object());
    if (!rect) return;
    if (const Vec3 at = Object().Position(); at != _movedTo) {
        _home = at;
        _movedTo.reset();
    }
    const Rect words = ScreenBounds();
    if (words.Width() <= 0 || words.Height() <= 0) return;
    const Vec2 anchor = ScreenAnchor();
    const Vec2 moved = rect->LocalToScreen(Vec2(0)) - anchor;
    const Rect atHome{words.Min - moved, words.Max - moved};
    const Rect inside = Rect{Vec2(0), Vec2(Screen::Size())}.Expanded(-_edgeMargin);
    Vec2 shift(0);
    for (const int axis : {0, 1}) {
        const float wanted =
            std::max(0.f, inside.Min[axis] - atHome.Min[axis]) - std::max(0.f, atHome.Max[axis] - inside.Max[axis]);
        // No farther than keeps the named point inside its words.
        const float least = std::min(0.f, anchor[axis] + _edgeMargin - atHome.Max[axis]);
        const float most = std::max(0.f, anchor[axis] - _edgeMargin - atHome.Min[axis]);
        shift[axis] = std::clamp(wanted, least, std::max(least, most));
    }
    if (glm::all(glm::lessThan(glm::abs(shift - moved), Vec2(0.5f)))) return;
    const Vec3 target =
        shift == Vec2(0) ? _home : Vec3(Vec2(Object().TransformPoint(rect->ScreenToLocal(anchor + shift))), _home.z);
    Object().SetPosition(target);
    _movedTo = Object().Position();
}

bool FadesUnderHud::IsCut(const Rect& screenBounds) const {
    // Half a pixel over is drawn as within.
    const Rect screen = Rect{Vec2(0), Vec2(Screen::Size())}.Expanded(0.5f);
    if (!_isWriting || !screenBounds.Overlaps(screen)) return false;
    return glm::any(glm::lessThan(screenBounds.Min, screen.Min)) ||
           glm::any(glm::greaterThan(screenBounds.Max, screen.Max));
}

Vec2 FadesUnderHud::ScreenAnchor() const {
    if (_label) return SignpostScreenBounds().Center();
    const UIRect* rect = UIRect::Of(Object());
    if (!rect) return {};
    return _movedTo ? rect->LocalToScreen(Vec2(Object().InverseTransformPoint(_home))) : rect->LocalToScreen(Vec2(0));
}

Rect FadesUnderHud::ScreenBounds() const {
    if (_label) return SignpostScreenBounds();
    std::optional<Rect> bounds;
    for (const auto& [graphic, text] : _drawn) {
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        // A text's box is often wider than its words; only the words count.
        if (text && text->Text().empty()) continue;
        const Rect local = text ? text->Block().DrawnBounds() : graphic->Rect().LocalRect();
        if (local.Width() <= 0 || local.Height() <= 0) continue;
        const Vec2 a = graphic->Rect().LocalToScreen(local.Min), b = graphic->Rect().LocalToScreen(local.Max);
        const Rect screen{glm::min(a, b), glm::max(a, b)};
        bounds = bounds ? bounds->Union(screen) : screen;
    }
    return bounds.value_or(Rect{});
}

Rect FadesUnderHud::SignpostScreenBounds() const {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return {};
    // The board and the legs below it, which reach down about as far again as the board is tall.
    const Rect board = _label->Bounds();
    const Rect sign{board.Min - Vec2(0, board.Height()), board.Max};
    const Vec2 a = camera->WorldToScreenPoint(sign.Min), b = camera->WorldToScreenPoint(sign.Max);
    return {glm::min(a, b), glm::max(a, b)};
}

void FadesUnderHud::Show(float alpha) {
    _alpha = alpha;
    if (_label) _label->SetColor(_label->Color().WithAlpha(alpha));
    // Its words leave the board, which stays as faint as under the buttons; at the screen's edge, where nothing
    // stands over it, the board goes with them, or it would stand there as an empty box.
    if (_post) _post->SetColor(_post->Color().WithAlpha(_isCut ? alpha : std::max(alpha, _coveredAlpha)));
    if (!_group) return;
    // Faded under the screen's buttons, a piece lets taps through to them.
    const bool answers = _isShown && !_isCovered;
    _group->SetAlpha(_isShown ? alpha : 0);
    _group->SetInteractable(answers);
    _group->SetBlocksRaycasts(answers);
}

}  // namespace qm
