/*
 * Fills in the current season's texts when the window shows, then grows the children of a
 * container from nothing to full size, one after another. The close button is held back until the
 * last of them has had its time. A showing has its own cancellation source: OnShow cancels the old
 * one before it makes the next, and OnHide and OnDestroy cancel it as well, so that an earlier
 * sequence does not go on beside a new one.
 */
#include "ui/windows/season/SeasonPassGuideWindow.h"

#include <cmath>

#include "app/sound/SoundManager.h"
#include "data/gamedata/rows/SeasonData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "logic/GameLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/season/SeasonExpIcon.h"
#include "ui/windows/season/SeasonPassLocalization.h"

namespace qm {

QM_COMPONENT(SeasonPassGuideWindow);

namespace {

constexpr const char* AppearSfxKey = "UI/sfx_ui_appear";

/// The waits go by whole milliseconds, never shorter than asked.
Seconds WholeMilliseconds(float seconds) {
    // Rounded up: 0.1201 s is 120.1 ms and becomes 0.121 s, while the float nearest to 0.12 lies
    // just under 120 ms and comes out as 0.12 s.
    return static_cast<float>(std::ceil(static_cast<double>(seconds) * 1000) / 1000);
}

bool IsSoundedItem(int index) {
    return index == 0 || index == 2 || index == 4;
}

}  // namespace

void SeasonPassGuideWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_descriptionText", _descriptionText);
    fields.Optional("_collectExpText", _collectExpText);
    fields.Optional("_expIconImage", _expIconImage);
    fields.Optional("_sequenceContainer", _sequenceContainer);
    fields.Value("_itemDuration", _itemDuration);
    fields.Value("_itemInterval", _itemInterval);
    fields.Value("_itemEase", _itemEase);
}

void SeasonPassGuideWindow::OnInitialize() {
    if (_closeButton) {
        _closeButton->OnClick.Subscribe(this, [this] {
            if (_isSequenceComplete) PopIfTop().Forget();
        });
    }
}

void SeasonPassGuideWindow::OnShow() {
    if (!GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass))
        return UIManager::Instance()->Pop().Forget();

    const SeasonData* season = GameLogic::SeasonPass().GetCurrentSeason(ServerTimeProvider::UtcNow());
    // Index 0 stands for no season, and the names looked up with it come back empty.
    const int index = season ? season->Index : 0;
    const std::string styledName = SeasonPassLocalization::GetStyledName(index);
    if (_titleText) _titleText->SetText(styledName);
    ShowSeasonExpIcon(_expIconImage, season);
    if (_descriptionText)
        _descriptionText->SetText(Localize("UI/SeasonPass/PremiumDescription", {{"SEASONPASS", styledName}}));
    if (_collectExpText) {
        _collectExpText->SetText(
            Localize("UI/SeasonPass/CollectExp", {{"SEASONEXP", SeasonPassLocalization::GetExpName(index)}}));
    }

    _isSequenceComplete = false;
    // The lock comes before the sequence starts. Without a container the sequence completes
    // without a single wait, and a lock set after that would have nothing left to lift it.
    if (_closeButton) _closeButton->SetInteractable(false);
    CancelSequence();
    _sequenceCts.emplace();
    PlaySequenceAsync(_sequenceCts->Token()).Forget();
}

void SeasonPassGuideWindow::OnHide() {
    CancelSequence();
    if (!_sequenceContainer) return;
    for (const auto& item : _sequenceContainer->Children()) {
        // The tweens go first, since one still running could write its own scale over the reset.
        Tween::KillAll(item);
        item->SetLocalScale(1);
    }
}

void SeasonPassGuideWindow::OnDestroy() {
    CancelSequence();
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
}

void SeasonPassGuideWindow::CancelSequence() {
    if (_sequenceCts) _sequenceCts->Cancel();
    _sequenceCts.reset();
}

Task<> SeasonPassGuideWindow::PlaySequenceAsync(CancellationToken token) {
    // With nothing to play, the window still has to become closable.
    if (!_sequenceContainer) co_return CompleteSequence();
    const auto items = _sequenceContainer->Children();
    for (const auto& item : items) item->SetLocalScale(0);
    for (int i = 0; i < std::ssize(items); ++i) {
        if (token.IsCancelled()) co_return;
        if (IsSoundedItem(i)) PlaySfx(AppearSfxKey);
        if (items[i]) Tween::Scale(items[i], 1, _itemDuration).SetEase(_itemEase).SetUnscaled();
        // No gap follows the last item. Five items at 0.12 s apart and 0.35 s each start their
        // last at 0.48 s, and the sequence completes at about 0.83 s.
        if (i + 1 < std::ssize(items)) co_await DelayUnscaled(WholeMilliseconds(_itemInterval), token);
    }
    co_await DelayUnscaled(WholeMilliseconds(_itemDuration), token);
    CompleteSequence();
}

void SeasonPassGuideWindow::CompleteSequence() {
    _isSequenceComplete = true;
    if (_closeButton) _closeButton->SetInteractable(true);
}

}  // namespace qm
