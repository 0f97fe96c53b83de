/*
 * Animates two small pictures on unscaled time, so that a paused game clock does not stop them.
 * One swaps two sprites in an endless routine; the other starts a pair of looping tweens when
 * enabled and rewinds them when disabled.
 */
#include "ui/windows/puzzle/TutorialPictures.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

constexpr float MinCycleSeconds = 0.01f;
// Closer than this the two points give no usable direction, and normalizing a zero vector would
// yield NaN; straight up is used instead.
constexpr float SamePlaceDistance = 0.00001f;

}  // namespace

QM_COMPONENT(TwoFramePicture);
QM_COMPONENT(PinchZoomPicture);

void TwoFramePicture::Bind(Fields& fields) {
    fields.Required("_image", _image);
    fields.Value("_firstSprite", _firstSprite);
    fields.Value("_secondSprite", _secondSprite);
}

Routine TwoFramePicture::SwapSprites() {
    for (bool isFirst = true;; isFirst = !isFirst) {
        // With both sprites set they alternate; with one missing, the other is shown on every
        // turn.
        _image->SetSprite((isFirst && _firstSprite) || !_secondSprite ? _firstSprite : _secondSprite);
        co_await DelayUnscaled(SpriteSwapIntervalSeconds);
    }
}

void PinchZoomPicture::Bind(Fields& fields) {
    fields.Required("_imageA", _imageA);
    fields.Required("_imageB", _imageB);
    fields.Value("_spreadDistance", _spreadDistance);
    fields.Value("_cycleSeconds", _cycleSeconds);
}

void PinchZoomPicture::OnEnable() {
    const Vec2 apart = _imageA->AnchoredPosition() - _imageB->AnchoredPosition();
    const Vec2 direction = glm::length(apart) > SamePlaceDistance ? glm::normalize(apart) : Vec2(0, 1);
    // Half the spread goes to each finger, on top of the gap they already have: at x = 30 and -30
    // with a spread of 80 they swing out to 70 and -70. A negative spread counts as 0.
    const Vec2 offset = direction * std::max(_spreadDistance / 2, 0.f);
    _swingA = Swing(_imageA, offset);
    _swingB = Swing(_imageB, -offset);
}

void PinchZoomPicture::OnDisable() {
    _swingA.Rewind();
    _swingB.Rewind();
}

Tween PinchZoomPicture::Swing(const Handle<UIRect>& finger, Vec2 offset) const {
    // One leg lasts half a cycle, so 1.2 s gives 0.6 s out and 0.6 s back; the floor keeps the
    // duration above zero.
    return Tween::AnchoredMove(finger, finger->AnchoredPosition() + offset,
                               std::max(_cycleSeconds, MinCycleSeconds) / 2)
        .SetEase(Easing::InOutSine)
        .SetLoops(Tween::Forever, LoopType::Yoyo)
        .SetUnscaled();
}

}  // namespace qm
