#include "engine/canvas/CanvasWalk.h"

#include <utility>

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
/// A control not yet ready for a press looks as one switched off: "not yet" reads as plainly as "off", and it is the
/// look of the out-of-hearts card's buttons through their wait. A plain one keeps its colours and only fades.
constexpr float NotReadyGrayscale = DisabledGrayscale;
constexpr float NotReadyAlpha = DisabledAlpha;

}  // namespace

std::optional<CanvasState> CanvasState::Above(const Canvas& canvas, bool hasLooks) {
    CanvasState state;
    state.HasLooks = hasLooks;
    for (const UIRect* rect = canvas.Rect().ParentRect(); rect; rect = rect->ParentRect()) {
        const UIRect::Parts& parts = rect->OwnParts();
        if (parts.Canvas && !parts.Canvas->IsEnabled()) return std::nullopt;
        state.Enter(parts);
        state.EnterContent();
    }
    return state;
}

void CanvasState::Enter(const UIRect::Parts& parts) {
    if (parts.Canvas) AcceptsInput &= parts.Canvas->AcceptsInput();
    if (parts.Group && parts.Group->IsEnabled()) {
        Tint.A *= parts.Group->Alpha();
        BlocksRaycasts &= parts.Group->BlocksRaycasts();
    }
    if (!parts.Selectable || !HasLooks) return;
    switch (parts.Selectable->Look()) {
        case ControlLook::Normal: break;
        case ControlLook::Held: Tint = Tint * HeldShade; break;
        case ControlLook::Disabled:
            Grayscale = DisabledGrayscale;
            Tint.A *= DisabledAlpha;
            break;
        case ControlLook::NotReady:
            if (parts.Selectable->IsPlain()) {
                ContentAlpha = NotReadyAlpha;
            } else {
                Grayscale = NotReadyGrayscale;
                Tint.A *= NotReadyAlpha;
            }
            break;
    }
}

void CanvasState::EnterContent() {
    Tint.A *= std::exchange(ContentAlpha, 1.f);
}

bool CanvasState::EnterMask(const Mask& mask) {
    if (!mask.IsEnabled()) return true;
    Clip = Clip ? Clip->Intersection(mask.WorldClip()) : mask.WorldClip();
    if (mask.IsRounded()) RoundedMask = &mask;
    return !Clip->IsEmpty();
}

}  // namespace qm
