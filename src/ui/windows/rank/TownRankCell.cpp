/*
 * Fills one ranking row and offers two bubbles from it, one with the band's rewards and one with a
 * visit button. Setup stores the rank and the click action that the two button handlers read
 * later, so a tap answers for the row's latest content. SetContentActive hides the row by
 * disabling its graphics one by one and remembers which ones it turned off. The bubbles open
 * through tasks that wait for the window stack before they fill in the content.
 */
#include "ui/windows/rank/TownRankCell.h"

#include "core/text/Format.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/rank/TownRankRewardLogic.h"
#include "ui/cells/ProfileCell.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(TownRankCell);

namespace {

Vec2 ScreenSpot(const Handle<Button>& button) {
    return button->GetComponent<UIRect>()->ScreenBounds().Center();
}

// The rewards come by value so that they live in the coroutine's own frame; a reference to the
// caller's vector would dangle once the push is awaited.
Task<> ShowRewardsBubbleAsync(std::vector<GameItem> rewards, Vec2 spot) {
    const auto bubble = co_await UIManager::Instance()->Push<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    if (bubble) bubble->SetContent({}, rewards, spot);
}

Task<> ShowButtonsBubbleAsync(TooltipBubbleWindow::Buttons buttons, Vec2 spot) {
    const auto bubble = co_await UIManager::Instance()->Push<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    if (bubble) bubble->SetContent(buttons, spot);
}

}  // namespace

void TownRankCell::Bind(Fields& fields) {
    fields.Optional("_rankText", _rankText);
    fields.Required("_scoreText", _scoreText);
    fields.Required("_firstRankObject", _firstRankObject);
    fields.Required("_secondRankObject", _secondRankObject);
    fields.Required("_thirdRankObject", _thirdRankObject);
    fields.Required("_profileCell", _profileCell);
    fields.Optional("_myEntryHighlight", _myEntryHighlight);
    fields.Optional("_cellButton", _cellButton);
    fields.Optional("_rewardButton", _rewardButton);
    fields.Optional("_rewardTierImage", _rewardTierImage);
}

void TownRankCell::OnInitialize() {
    if (_cellButton) _cellButton->OnClick.Subscribe(this, &TownRankCell::ShowVisitBubble);
    if (_rewardButton) _rewardButton->OnClick.Subscribe(this, &TownRankCell::ShowRewardTooltip);
}

void TownRankCell::OnDestroy() {
    if (_cellButton) _cellButton->OnClick.Unsubscribe(this);
    if (_rewardButton) _rewardButton->OnClick.Unsubscribe(this);
}

void TownRankCell::Setup(int rank, const LeaderboardEntryDto* entry, bool isMyEntry, ClickAction onClicked) {
    // Restored before anything is filled in, so that the remembered graphics are not switched back
    // on over what the steps below decide.
    SetContentActive(true);
    _onClicked = std::move(onClicked);
    _rank = rank;

    SetActive(_firstRankObject, rank == 1);
    SetActive(_secondRankObject, rank == 2);
    SetActive(_thirdRankObject, rank == 3);
    if (_rankText) {
        // Ranks 1 to 3 show a medal and an empty text; rank 4 shows "4", and a rank of 0 shows
        // "0".
        const bool hasMedal = rank >= 1 && rank <= 3;
        SetActive(_rankText, !hasMedal);
        _rankText->SetText(hasMedal ? "" : std::to_string(rank));
    }

    if (_rewardTierImage) {
        const int displayTier = TownRankRewardLogic::ResolveDisplayTierIndex(rank);
        const TownRankRewardTierData* tier =
            TownRankRewardLogic::ResolvePreviewTier(displayTier, GameDataContainer::TownRankRewardTiers());
        // Without a tier, or with a tier that names no icon, the image gets no sprite, so a reused
        // row does not keep the icon of its previous rank.
        ShowSprite(_rewardTierImage, tier && !tier->IconPath.empty() ? Sprite::Load(tier->IconPath) : nullptr);
    }

    _scoreText->SetText(FormatNumber(entry ? entry->Score : 0, "N0"));
    SetActive(_myEntryHighlight, isMyEntry);

    // A row without an entry still shows its rank and a score of 0, but its profile is cleared
    // instead of keeping the last player's.
    if (!entry) return _profileCell->Clear();
    const CatAppearanceDto& cat = entry->RepCat;
    _profileCell->Setup(cat.CatId, cat.EquippedSkinIds, cat.BodyShape, cat.TailLength, entry->FrameId,
                        entry->Nickname.empty() ? "???" : entry->Nickname, entry->NicknameThemeId,
                        entry->NicknameTag.empty() ? "0000" : entry->NicknameTag);
}

void TownRankCell::SetContentActive(bool isActive) {
    // A repeated call ends here, before the search through the children.
    if (isActive == _isContentActive) return;
    _isContentActive = isActive;
    if (isActive) {
        // Only what was enabled at the time of hiding comes back; a graphic that was already off
        // then stays off. Handles are tested because a child may have been destroyed in between.
        for (const Handle<Graphic>& graphic : _hiddenGraphics) {
            if (graphic) graphic->SetEnabled(true);
        }
        return _hiddenGraphics.clear();
    }
    for (Handle<Graphic>& graphic : Object().GetComponentsInChildren<Graphic>()) {
        if (!graphic->IsEnabled()) continue;
        graphic->SetEnabled(false);
        _hiddenGraphics.push_back(std::move(graphic));
    }
}

void TownRankCell::ShowRewardTooltip() {
    if (!UIManager::HasInstance() || !_rewardButton) return;
    // Worked out at the tap from the stored rank, with the same display tier that Setup used for
    // the icon, so the bubble and the icon agree.
    std::vector<GameItem> rewards = TownRankRewardLogic::ResolvePreviewRewards(
        TownRankRewardLogic::ResolveDisplayTierIndex(_rank), GameDataContainer::TownRankRewardTiers());
    // A band without rewards opens no bubble.
    if (rewards.empty()) return;
    ShowRewardsBubbleAsync(std::move(rewards), ScreenSpot(_rewardButton)).Forget();
}

void TownRankCell::ShowVisitBubble() {
    // Passing Setup an empty action is how a row is made to offer no visit; the tap then does
    // nothing.
    if (!UIManager::HasInstance() || !_cellButton || !_onClicked) return;
    // The action is passed on without a move, so the row keeps it and can offer the visit again.
    TooltipBubbleWindow::Buttons buttons{{Localize("UI/Visit/VisitButton"), _onClicked, false}};
    ShowButtonsBubbleAsync(std::move(buttons), ScreenSpot(_cellButton)).Forget();
}

}  // namespace qm
