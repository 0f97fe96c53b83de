/*
 * Runs one linear clock over the whole label and derives each character's eased scale from it.
 */
#include "ui/widgets/text/TMPCharacterPop.h"

#include "engine/text/Label.h"

namespace qm {

Tween TMPCharacterPop::Play(const Handle<Label>& label, float characterStagger, float characterDuration, Easing ease) {
    if (!label || !label->IsActiveAndEnabled()) return {};
    const int count = label->Block().CharacterCount();
    if (count < 1) return {};

    const float stagger = std::max(characterStagger, 0.f);
    const float duration = std::max(characterDuration, 0.01f);
    // The last character starts after count - 1 staggers: 5 characters with stagger 0.05 and
    // duration 0.2 take 0.4.
    const float total = duration + stagger * static_cast<float>(count - 1);
    const auto showAt = [=](float elapsed) {
        // Once the character count has changed, the indices may no longer fit the text.
        if (!label || label->Block().CharacterCount() != count) return;
        for (int i = 0; i < count; ++i) {
            label->Block().SetCharacterScale(i, Eased(ease, (elapsed - stagger * static_cast<float>(i)) / duration));
        }
    };
    // Applied at once, so the full text does not show before the tween's first step.
    showAt(0);
    return Tween::Value(label, 0, total, total, showAt).SetEase(Easing::Linear).SetUnscaled().OnKill([label] {
        if (label) label->Block().ResetCharacters();
    });
}

}  // namespace qm
