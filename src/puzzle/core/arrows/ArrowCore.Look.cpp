// How an arrow is drawn, coloured and made to throb.

#include <utility>

#include "engine/physics/Collider.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "puzzle/core/arrows/ArrowCore.h"

namespace qm {
namespace {

// Shows the arrow from `_visualPoints`, where point 0 is the head: a line, its stitches if it has
// them, and a sprite at either end. `Settle` draws it at rest and refits both colliders.
// `ShowStep` draws it partway through a step by clipping the line, so the colliders keep their
// shape until the next `Settle`. The click punch scales the arrow itself and returns it to the
// sizes that `Awake` took, while the pulse swells and fades a copy that is destroyed afterwards.
constexpr float PulseDurationSeconds = 1;
constexpr float PulseScaleMultiplier = 3;

void Place(const Handle<SpriteRenderer>& sprite, Vec2 position, Vec2 facing, float degreesOffset) {
    if (!sprite) return;
    sprite->Object().SetPosition(position);
    // A facing of no length has no angle, so the sprite keeps the rotation it had.
    if (SqrLength(facing) > 0.0001f)
        sprite->Object().SetLocalRotation(std::atan2(facing.y, facing.x) * RadiansToDegrees + degreesOffset);
}

void Clip(LineRenderer& line, float head, float tail) {
    // Distances come in world units and the clip wants texture units: 0.5 at a texture scale of 2
    // becomes 1. A scale near zero counts as 1, and a negative distance is passed on as -1, for no
    // clip.
    const float uvPerUnit = line.TextureScale() > 0.0001f ? line.TextureScale() : 1;
    line.Properties().HeadClipUV = head < 0 ? -1 : head * uvPerUnit;
    line.Properties().TailClipUV = tail < 0 ? -1 : tail * uvPerUnit;
}

}  // namespace

std::vector<Handle<LineRenderer>> ArrowCore::Lines() const {
    return Object().GetComponentsInChildren<LineRenderer>(Inactive::Include);
}

float ArrowCore::VisualLength() const {
    float length = 0;
    for (size_t i = 1; i < _visualPoints.size(); ++i) length += glm::distance(_visualPoints[i - 1], _visualPoints[i]);
    return length;
}

void ArrowCore::DrawLine() {
    _lineRenderer->SetPositions(_visualPoints);
    if (_stitches) _stitches->SetPositions(_visualPoints);
}

// Needs at least one point, since it reads both the first and the last. The colliders take points
// local to the arrow's object, the lines take them in world space.
void ArrowCore::Settle() {
    DrawLine();
    SetLineClip(-1, -1);
    PlaceEnds(_visualPoints.front(), _visualPoints.back());
    std::vector<Vec2> local;
    for (const Vec2 point : _visualPoints) local.push_back(Object().InverseTransformPoint(point));
    _bodyCollider->SetPoints(local);
    _clickCollider->SetPoints(std::move(local));
}

// Expects the new head already in front and the old tail still at the back, so at least two
// points. With (2,0), (1,0), (0,0) and progress 0.25 the head shows at 1.25 and the tail at 0.25;
// the clips are 0.75 and 1.75 from the front, which leaves a length of 1 in view.
void ArrowCore::ShowStep(float progress) {
    const Vec2 newHead = _visualPoints[0];
    const Vec2 oldTail = _visualPoints.back();
    const Vec2 head = Lerp(_visualPoints[1], newHead, progress);
    const Vec2 tail = Lerp(oldTail, _visualPoints.end()[-2], progress);
    SetLineClip(glm::distance(newHead, head), VisualLength() - glm::distance(oldTail, tail));
    PlaceEnds(head, tail);
}

// Each end faces outward along its own last segment, even between two points of a step. A lone
// point has no segment, so both ends then face right.
void ArrowCore::PlaceEnds(Vec2 head, Vec2 tail) {
    const bool isLine = _visualPoints.size() > 1;
    Place(_headSprite, head, isLine ? _visualPoints[0] - _visualPoints[1] : Vec2(1, 0), _headRotationOffset);
    Place(_tailSprite, tail, isLine ? _visualPoints.back() - _visualPoints.end()[-2] : Vec2(1, 0), 0);
}

void ArrowCore::SetLineClip(float head, float tail) {
    // Yarn is drawn whole, so during a step its line spans both the new head and the old tail.
    if (IsYarn()) head = tail = -1;
    Clip(*_lineRenderer, head, tail);
    if (_stitches) Clip(*_stitches, head, tail);
}

Color ArrowCore::GetVisualColor() const {
    return _headSprite ? _headSprite->Color() : _lineRenderer->StartColor();
}

void ArrowCore::SetVisualColor(Color color) {
    // The stitches keep their own colour and take over only the alpha.
    for (const auto& line : Lines()) line->SetColor(line == _stitches ? line->StartColor().WithAlpha(color.A) : color);
    for (const auto& sprite : Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include))
        sprite->SetColor(color);
}

void ArrowCore::SetHintedLook(bool isHinted) {
    // The wish is stored before the sprites are checked, so asking twice for the same look does
    // nothing the second time.
    if (std::exchange(_hasHintedLook, isHinted) == isHinted || !_hintedFelt || !_stitches) return;
    // Taken once, before the first swap. The stitch width is then always reckoned from the plain
    // one and cannot build up: 0.2 at a scale of 1.5 gives 0.3, then 0.2 again.
    if (!_plainLook) _plainLook = SewnLook{_lineRenderer->Sprite(), _stitches->Sprite(), _stitches->Width()};
    _lineRenderer->SetSprite(isHinted ? _hintedFelt : _plainLook->Felt);
    _stitches->SetSprite(isHinted ? _hintedStitches : _plainLook->Stitches);
    _stitches->SetWidth(_plainLook->StitchWidth * (isHinted ? _hintedStitchWidthScale : 1));
}

void ArrowCore::SetVisualAlpha(float alpha) {
    alpha = Clamp01(alpha);
    for (const auto& line : Lines()) {
        // Start and end are faded apart, so a line with two colours keeps both.
        line->SetStartColor(line->StartColor().WithAlpha(alpha));
        line->SetEndColor(line->EndColor().WithAlpha(alpha));
    }
    for (const auto& sprite : Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include))
        sprite->SetColor(sprite->Color().WithAlpha(alpha));
}

// The middle of the box round line and sprites, which for a bent arrow may lie off its line.
Vec2 ArrowCore::GetVisualCenterWorldPosition() const {
    Rect bounds = _lineRenderer->Bounds();
    for (const auto& sprite : Object().GetComponentsInChildren<SpriteRenderer>())
        bounds = bounds.Union(sprite->Bounds());
    return bounds.Center();
}

void ArrowCore::SetLineCapStyle(int capVertices, int cornerVertices) {
    _lineRenderer->SetCapVertices(std::max(capVertices, 0));
    _lineRenderer->SetCornerVertices(std::max(cornerVertices, 0));
}

float ArrowCore::GetLineWidthMultiplier() const {
    return _lineRenderer->WidthMultiplier();
}

void ArrowCore::SetLineWidthMultiplier(float multiplier) {
    _lineRenderer->SetWidthMultiplier(multiplier);
}

// `Awake` reads the initial scale through this getter, so without a head sprite the field simply
// keeps its value.
Vec3 ArrowCore::GetHeadLocalScale() const {
    return _headSprite ? _headSprite->Object().LocalScale() : _initialHeadLocalScale;
}

void ArrowCore::SetHeadLocalScale(Vec3 scale) {
    if (_headSprite) _headSprite->Object().SetLocalScale(scale);
}

Vec3 ArrowCore::GetTailLocalScale() const {
    return _tailSprite ? _tailSprite->Object().LocalScale() : _initialTailLocalScale;
}

void ArrowCore::SetTailLocalScale(Vec3 scale) {
    if (_tailSprite) _tailSprite->Object().SetLocalScale(scale);
}

void ArrowCore::KillClickPunchTweens() {
    for (const Tween& tween : std::exchange(_clickTweens, {})) tween.Kill();
    // Set back by hand, so that whatever comes next starts from the rest sizes, however far the
    // punch had got.
    SetLineWidthMultiplier(_initialLineWidthMultiplier);
    SetHeadLocalScale(_initialHeadLocalScale);
    SetTailLocalScale(_initialTailLocalScale);
}

void ArrowCore::PlayClickPunch() {
    constexpr int Vibrato = 8;
    constexpr float Elasticity = 0.8f;
    // The reveal sets the head's scale on each frame, and a punch would pull at the same value.
    if (_isPlayingSpawnReveal) return;
    KillClickPunchTweens();

    const float duration = std::max(_clickPunchDuration, 0.01f);
    const auto widen = [&](float from, float to) {
        return Tween::Value(this, from, to, duration / 2, [this](float width) { SetLineWidthMultiplier(width); })
            .SetEase(_clickPunchEase);
    };
    const float rest = _initialLineWidthMultiplier;
    // A scale below 1 counts as 1, so the line never thins: a rest width of 0.4 peaks at 0.6 with
    // 1.5, and stays at 0.4 with 0.5. Each way takes half the duration.
    const float peak = rest * std::max(_clickLineWidthMultiplierScale, 1.f);
    _clickTweens = {Tween::Sequence(this).Append(widen(rest, peak)).Append(widen(peak, rest)),
                    Tween::PunchScale(_headSprite, _clickSpritePunchScale, duration, Vibrato, Elasticity),
                    Tween::PunchScale(_tailSprite, _clickSpritePunchScale, duration, Vibrato, Elasticity)};
}

Handle<ArrowCore> ArrowCore::CreateHintPulseClone(ObjectRef parent) const {
    const Handle<SceneObject> object = Object().Clone(parent.Get() ? parent : ObjectRef(Object().Parent()));
    object->SetName(Object().Name() + "_HintPulseClone");
    const auto copy = object->GetComponent<ArrowCore>();
    // With its colliders off the copy blocks no other arrow's path.
    copy->Freeze();
    copy->SetEnabled(false);

    const Vec2 pivot = GetVisualCenterWorldPosition();
    // Moving the object carries its children along, so each is moved back by the same shift: with
    // the object going from (1,1) to (3,1), a child at (4,1) lands on (6,1) and returns to (4,1).
    // Only the pivot has changed.
    const Vec2 shift = pivot - Vec2(object->Position());
    object->SetPosition(pivot);
    for (const auto& child : object->Children()) child->SetPosition(Vec2(child->Position()) - shift);
    // Must follow the move of the pivot, since the points are made local to where the line's
    // object now stands. From then on the line goes wherever the copy is moved.
    for (const auto& line : copy->Lines()) {
        std::vector<Vec2> points = line->Positions();
        for (Vec2& point : points) point = line->Object().InverseTransformPoint(point);
        line->SetUseWorldSpace(false);
        line->SetPositions(points);
    }
    return copy;
}

Task<> ArrowCore::PlayPulseAsync(std::function<bool()> canContinue, CancellationToken token) {
    const Handle<ArrowCore> copy = CreateHintPulseClone();
    // Runs on every way out of the coroutine, so no copy is left behind when the pulse is cut
    // short.
    const ScopeGuard removeCopy([copy] { DestroyObject(copy); });
    const Vec3 headScale = copy->GetHeadLocalScale();
    const Vec3 tailScale = copy->GetTailLocalScale();
    const float width = copy->GetLineWidthMultiplier();
    const float alpha = Clamp01(copy->GetVisualColor().A);
    // Answers false once the copy is gone or the caller no longer wants the pulse. At progress 0.5
    // the growth is 2 and the alpha half of what it was.
    const auto swell = [&](float progress) {
        if (!copy || (canContinue && !canContinue())) return false;
        const float growth = Lerp(1.f, PulseScaleMultiplier, progress);
        copy->SetHeadLocalScale(headScale * growth);
        copy->SetTailLocalScale(tailScale * growth);
        copy->SetLineWidthMultiplier(width * growth);
        copy->SetVisualAlpha(alpha * (1 - progress));
        return true;
    };
    // Awaited here because `swell` refers to locals of this coroutine, and leaving would also
    // destroy the copy.
    co_await EaseUtility::Play(PulseDurationSeconds, EaseType::EaseOutCubic, swell, token);
}

}  // namespace qm
