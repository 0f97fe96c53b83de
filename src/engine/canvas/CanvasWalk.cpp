#include "engine/canvas/CanvasWalk.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/controls/Selectable.h"

namespace qm {
namespace {

constexpr Color HeldShade{0.9f, 0.88f, 0.86f};
constexpr float DisabledGrayscale = 0.85f;
/// Grey alone leaves a cream, linen or white button as it was: faded too, a switched-off one reads as off in any
/// colour.
constexpr float DisabledAlpha = 0.55f;

}  // namespace

std::optional<CanvasState> CanvasState::Above(const Canvas& canvas) {
    CanvasState state;
    for (const UIRect* rect = canvas.Rect().ParentRect(); rect; rect = rect->ParentRect()) {
        const UIRect::Parts& parts = rect->OwnParts();
        if (parts.Canvas && !parts.Canvas->IsEnabled()) return std::nullopt;
        state.Enter(parts);
    }
    return state;
}

void CanvasState::Enter(const UIRect::Parts& parts) {
    if (parts.Canvas) AcceptsInput &= parts.Canvas->AcceptsInput();
    if (parts.Group && parts.Group->IsEnabled()) {
        Tint.A *= parts.Group->Alpha();
        BlocksRaycasts &= parts.Group->BlocksRaycasts();
    }
    if (parts.Selectable) {
        const ControlLook look = parts.Selectable->Look();
        if (look == ControlLook::Held) Tint = Tint * HeldShade;
        if (look == ControlLook::Disabled) {
            Grayscale = DisabledGrayscale;
            Tint.A *= DisabledAlpha;
        }
    }
}

bool CanvasState::EnterMask(const Mask& mask) {
    if (!mask.IsEnabled()) return true;
    Clip = Clip ? Clip->Intersection(mask.WorldClip()) : mask.WorldClip();
    if (mask.IsRounded()) RoundedMask = &mask;
    return !Clip->IsEmpty();
}

}  // namespace qm
