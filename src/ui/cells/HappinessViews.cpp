/*
 * Shows a cat's happiness as an icon, and a badge that opens the guide when the cat is unhappy.
 * Both stay hidden or empty until the happiness feature is unlocked. The icon goes from value to
 * state, from state to its data row, and from there to a sprite.
 */
#include "ui/cells/HappinessViews.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tween.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/rules/care/HappinessLogic.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(HappinessIconView);
QM_COMPONENT(HappinessGuideBadgeView);

namespace {

constexpr float EmoteStartScale = 0.6f;
constexpr float EmoteSeconds = 0.3f;

bool IsHappinessUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Happiness);
}

// A missing row or an empty path quietly gives no icon; only a path that fails to load is logged.
SpriteRef LoadIcon(HappinessState state) {
    const HappinessStateData* row = GameDataContainer::HappinessStatesByIndex().Find(static_cast<int>(state));
    if (!row || row->IconPath.empty()) return nullptr;
    SpriteRef icon = Sprite::Load(row->IconPath);
    if (!icon) {
        Log::Error(
            "[HappinessIconView] 행복도 아이콘 로드 실패: '{}' (state={}). "
            "Resources 경로/임포트 타입(Sprite) 확인. (data_happiness_state.csv IconPath)",
            row->IconPath, EnumName(state));
    }
    return icon;
}

}  // namespace

void HappinessIconView::Refresh(int happinessValue) {
    Refresh(HappinessLogic::GetState(happinessValue));
}

void HappinessIconView::Refresh(HappinessState state) {
    ShowSprite(_iconImage, IsHappinessUnlocked() ? LoadIcon(state) : nullptr);
}

// Call it after Refresh, as it animates whatever the image shows by then and skips a disabled one.
void HappinessIconView::PlayEntryEmote() {
    if (!_iconImage->IsEnabled()) return;
    SceneObject& icon = _iconImage->Object();
    // Stops a pop still in progress, so that two tweens do not fight over the scale.
    Tween::KillAll(icon);
    icon.SetLocalScale(EmoteStartScale);
    // OutBack swells a little past 1 before settling, and unscaled time keeps it moving while the
    // game is paused or slowed.
    Tween::Scale(icon, 1, EmoteSeconds).SetEase(Easing::OutBack).SetUnscaled();
}

void HappinessIconView::Bind(Fields& fields) {
    fields.Required("_iconImage", _iconImage);
}

void HappinessGuideBadgeView::Refresh(int happinessValue) {
    SetActive(_badgeRoot, IsHappinessUnlocked() && HappinessLogic::IsUnhappy(happinessValue));
}

void HappinessGuideBadgeView::Bind(Fields& fields) {
    fields.Required("_badgeRoot", _badgeRoot);
    fields.Required("_badgeButton", _badgeButton);
}

void HappinessGuideBadgeView::Awake() {
    _badgeButton->OnClick.Subscribe(this, [] {
        // A tap without a UIManager does nothing, and Instance is not touched.
        if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::HappinessGuide).Forget();
    });
}

}  // namespace qm
