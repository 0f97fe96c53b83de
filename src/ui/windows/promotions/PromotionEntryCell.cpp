/*
 * Keeps one promotion entry in step with the save: whether it shows, which icon it has and how
 * much time is left. Refresh is throttled and leads to RefreshNow, which asks VisibleSlot for the
 * group's slot, switches the cell's own object on or off by the answer, and only then updates the
 * icon and the timer. Because the cell can switch itself off, it relies on outside calls to
 * Refresh to come back. A click opens the window of the same group, so a new group needs a case in
 * each switch here.
 */
#include "ui/windows/promotions/PromotionEntryCell.h"

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/stack/UIManager.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/promotions/GlobalOpenGiftWindow.h"
#include "ui/windows/promotions/PromotionWindows.h"

namespace qm {

QM_COMPONENT(PromotionEntryCell);

void PromotionEntryCell::PromotionIconBinding::Bind(Fields& fields) {
    fields.Value("_shopIndex", ShopIndex);
    fields.Value("_icon", Icon);
}

void PromotionEntryCell::Bind(Fields& fields) {
    fields.Value("_group", _group);
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_iconSpine", _iconSpine);
    fields.Optional("_timerObject", _timerObject);
    fields.Optional("_timerText", _timerText);
    fields.Optional("_entryButton", _entryButton);
    fields.Optional("_redDotContainer", _redDotContainer);
    fields.Records("_iconBindings", _iconBindings);
}

void PromotionEntryCell::OnInitialize() {
    if (_entryButton) _entryButton->OnClick.Subscribe(this, &PromotionEntryCell::OnEntryClicked);
    if (!_redDotContainer) return;
    switch (_group) {
        case PromotionGroupType::Starter: return _redDotContainer->ChangePath(PromotionRedDotPath::Starter);
        case PromotionGroupType::LevelMilestone: return _redDotContainer->ChangePath(PromotionRedDotPath::Level);
        case PromotionGroupType::GlobalOpenGift:
            return _redDotContainer->ChangePath(PromotionRedDotPath::GlobalOpenGift);
        default:
            // An unmapped group is logged and still gets a path, that of the starter group.
            Log::Error("[PromotionEntryCell] 레드닷 경로가 매핑되지 않은 그룹입니다. group={}", EnumName(_group));
            _redDotContainer->ChangePath(PromotionRedDotPath::Starter);
    }
}

void PromotionEntryCell::OnEnable() {
    // Forgetting the last slot makes RefreshIcon set the sprite again even if the slot has not
    // changed.
    _visualShopIndex = -1;
    RefreshNow();
}

void PromotionEntryCell::OnDestroy() {
    if (_entryButton) _entryButton->OnClick.Unsubscribe(this);
}

void PromotionEntryCell::Refresh() {
    // After a refresh at 10.0 a call at 10.3 does nothing and one at 10.5 runs. Unscaled time
    // keeps this going while game time is slowed or stopped.
    if (Time::UnscaledNow() >= _nextRefreshTime) RefreshNow();
}

void PromotionEntryCell::RefreshNow() {
    // Set before the early return below, so a hidden cell waits between checks as well.
    _nextRefreshTime = Time::UnscaledNow() + RefreshIntervalSeconds;
    const PlayerSaveData* save = FindCurrentSave();
    const std::optional<int> shopIndex = save ? VisibleSlot(*save) : std::nullopt;
    // Having no save counts as having no slot, and hides the cell.
    Object().SetActive(shopIndex.has_value());
    if (!shopIndex) return;
    RefreshIcon(*shopIndex);
    RefreshTimer(*save);
}

// Two groups must pass a visibility test of their own before the slot is looked up. The starter
// group has no such test, so for it the lookup alone decides. An empty result hides the entry.
std::optional<int> PromotionEntryCell::VisibleSlot(const PlayerSaveData& save) const {
    const PromotionLogic& promotion = GameLogic::Promotion();
    switch (_group) {
        case PromotionGroupType::GlobalOpenGift:
            if (!promotion.IsGlobalOpenGiftVisible(save)) return std::nullopt;
            break;
        case PromotionGroupType::LevelMilestone:
            if (!promotion.IsLevelEntryVisible(save, ServerTimeProvider::UtcNow())) return std::nullopt;
            break;
        case PromotionGroupType::Starter: break;
        default:
            Log::Error("[PromotionEntryCell] 노출 판정이 매핑되지 않은 그룹입니다. group={}", EnumName(_group));
            return std::nullopt;
    }
    return promotion.TryGetNextVisibleSlot(save, _group);
}

void PromotionEntryCell::RefreshIcon(int shopIndex) {
    // A cell with a spine icon leaves its image alone, and so does a slot whose icon was already
    // handled.
    if (_iconSpine || !_iconImage || shopIndex == _visualShopIndex) return;
    // Noted before the lookup, so a slot with a missing icon logs its error once and not on every
    // half-second refresh.
    _visualShopIndex = shopIndex;
    const auto binding = std::ranges::find(_iconBindings, shopIndex, &PromotionIconBinding::ShopIndex);
    SpriteRef icon;
    // The two errors tell a slot with no binding from a binding whose sprite is null. Both leave
    // the icon empty, so the previous slot's picture is not shown for this one.
    if (binding == _iconBindings.end()) {
        Log::Error("[PromotionEntryCell] 진입 아이콘이 배선되지 않았습니다. ShopIndex={}", shopIndex);
    } else if (!binding->Icon) {
        Log::Error("[PromotionEntryCell] 진입 아이콘 참조가 끊겼습니다(배선은 있으나 스프라이트가 null). ShopIndex={}",
                   shopIndex);
    } else {
        icon = binding->Icon;
    }
    ShowSprite(_iconImage, std::move(icon));
}

void PromotionEntryCell::RefreshTimer(const PlayerSaveData& save) {
    if (!_timerText) return;
    // Only the level group has a countdown here. The others get 0, which hides the timer.
    const int seconds = _group == PromotionGroupType::LevelMilestone
                            ? GameLogic::Promotion().GetPaidOfferRemainingSeconds(save, ServerTimeProvider::UtcNow())
                            : 0;
    // Without a separate timer object the label itself is switched.
    SetActive(_timerObject ? ObjectRef(_timerObject) : ObjectRef(_timerText), seconds > 0);
    if (seconds > 0) _timerText->SetText(TimeFormatUtil::FormatRemainingTime(TimeSpan::FromSeconds(seconds)));
}

void PromotionEntryCell::OnEntryClicked() {
    if (!UIManager::HasInstance()) return;
    switch (_group) {
        // Nothing waits for the opened window. For the level and starter groups the slot is looked
        // up again before the push, since what this cell shows may be up to a refresh interval
        // old.
        case PromotionGroupType::GlobalOpenGift: return GlobalOpenGiftWindow::OpenAsync().Forget();
        case PromotionGroupType::LevelMilestone: return LevelPromotionWindow::OpenAsync().Forget();
        case PromotionGroupType::Starter: return StarterPromotionWindow::OpenAsync().Forget();
        default: Log::Error("[PromotionEntryCell] 열 창이 매핑되지 않은 그룹입니다. group={}", EnumName(_group));
    }
}

}  // namespace qm
