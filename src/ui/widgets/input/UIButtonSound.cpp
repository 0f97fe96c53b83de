/*
 * Chooses between the button's own sound and the cancel sound when the click arrives, by whether
 * the button is still interactable then.
 */
#include "ui/widgets/input/UIButtonSound.h"

#include "app/sound/SoundManager.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(UIButtonSound);

void UIButtonSound::SetSfxKey(std::string sfxKey, bool useVariants) {
    _sfxKey = std::move(sfxKey);
    _useVariants = useVariants;
}

void UIButtonSound::Bind(Fields& fields) {
    ButtonListener::Bind(fields);
    fields.Value("_sfxKey", _sfxKey);
    fields.Value("_playOnlyWhenInteractable", _playOnlyWhenInteractable);
    fields.Value("_useVariants", _useVariants);
}

void UIButtonSound::OnButtonClicked() {
    if (!TargetButton() || !SoundManager::HasInstance()) return;
    // The cancel sound does not depend on _sfxKey, so a button with an empty key still gives it.
    if (!_playOnlyWhenInteractable && !TargetButton()->IsInteractable()) {
        PlaySfx(CancelSfxKey);
    } else if (!_sfxKey.empty()) {
        PlaySfx(_sfxKey);
    }
}

}  // namespace qm
