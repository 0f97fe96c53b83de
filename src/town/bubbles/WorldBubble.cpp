#include "town/bubbles/WorldBubble.h"

#include <vector>

#include "app/sound/SoundManager.h"
#include "core/ProcessState.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

ProcessState<std::vector<WorldBubbleBase*>> activeBubbles;
ProcessState<bool> isHiddenGlobally;

}  // namespace

void WorldBubbleBase::SetAllBubblesVisible(bool isVisible) {
    *isHiddenGlobally = !isVisible;
    for (WorldBubbleBase* bubble : *activeBubbles) bubble->ApplyGlobalVisibility();
}

void WorldBubbleBase::Bind(Fields& fields) {
    fields.Optional("_button", _button);
}

void WorldBubbleBase::OnEnable() {
    activeBubbles->push_back(this);
    AddClickListener(_button);
    ApplyGlobalVisibility();
}

void WorldBubbleBase::OnDisable() {
    std::erase(*activeBubbles, this);
    RemoveClickListener(_button);
}

void WorldBubbleBase::ApplyGlobalVisibility() {
    const bool isVisible = !*isHiddenGlobally;
    const auto group = Object().GetOrAddComponent<CanvasGroup>();
    group->SetAlpha(isVisible ? 1 : 0);
    group->SetInteractable(isVisible);
    group->SetBlocksRaycasts(isVisible);
}

void WorldBubbleBase::AddClickListener(const Handle<Button>& button) {
    if (button) button->OnClick.Subscribe(this, &WorldBubbleBase::HandleButtonClicked);
}

void WorldBubbleBase::RemoveClickListener(const Handle<Button>& button) {
    if (button) button->OnClick.Unsubscribe(this, &WorldBubbleBase::HandleButtonClicked);
}

void WorldBubbleBase::HandleButtonClicked() {
    PlaySfx(ClickSfxKey());
    OnClicked();
}

}  // namespace qm
