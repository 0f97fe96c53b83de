/*
 * Fills the peddler's stall with a cell for each ware on offer and keeps it in step with the
 * current round. Bind clears the stall, spawns the cells and remembers the round's key. Update
 * compares that key with the current one at intervals and binds again when they differ. A refresh
 * paid in gems goes through a prompt and ends in the same Bind.
 */
#include "ui/windows/shop/PeddlerShopSection.h"

#include "core/Log.h"
#include "data/gamedata/rows/PeddlerData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/prompts/Prompt.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/shop/PeddlerShopCell.h"

namespace qm {

QM_COMPONENT(PeddlerShopSection);

namespace {

PeddlerRotationRound CurrentRound() {
    return GameLogic::Peddler().GetCurrentRound(CurrentSave(), ServerTimeProvider::UtcNow());
}

// An invalid round gives no key, which never equals a bound one, so Update rebuilds the stall when
// the round lapses.
std::optional<std::string> CurrentRoundKey() {
    const PeddlerRotationRound round = CurrentRound();
    return round.IsValid ? std::optional(round.Key()) : std::nullopt;
}

// Serves both the button and the confirmation, so the two show the same cost.
std::string RefreshCostText() {
    return GameItemLogic::GetPriceRichText(FindCurrentSave(),
                                           {GameItemType::Gem, GameLogic::Peddler().GetRefreshGemCost()});
}

}  // namespace

// Without a rotation the stall stays empty and the key unset, which also stops the checks in
// Update until the next Bind.
void PeddlerShopSection::Bind() {
    _timerRefreshElapsed = 0;
    _boundRoundKey.reset();
    // The list is emptied before the cells are destroyed, so it never holds a dead one. A preview
    // still open on such a cell withdraws its offer when the player tries to buy.
    for (const auto& cell : std::exchange(_spawnedCoinCells, {})) cell->Object().DestroyNow();
    if (const auto rotation = GameLogic::Peddler().GetCurrentRotation(CurrentSave(), ServerTimeProvider::UtcNow())) {
        for (const PeddlerPoolData* entry : rotation->TileObjectEntries) Spawn(entry);
        Spawn(rotation->CostumeEntry);
        for (const PeddlerPoolData* entry : rotation->ItemEntries) Spawn(entry);
        _boundRoundKey = CurrentRoundKey();
    }
    RefreshRemainTime();
    RefreshRefreshButton();
}

// Redraws the cells in place, without respawning them or touching the countdown.
void PeddlerShopSection::RefreshCells() {
    for (const auto& cell : _spawnedCoinCells) cell->Refresh();
    RefreshRefreshButton();
}

bool PeddlerShopSection::HasTutorialFreeEntry() const {
    return GameLogic::Peddler().TryGetTutorialFreePoolEntry(CurrentSave(), ServerTimeProvider::UtcNow()) != nullptr;
}

void PeddlerShopSection::Bind(Fields& fields) {
    fields.Required("_coinCellContainer", _coinCellContainer);
    fields.Required("_coinCellTemplate", _coinCellTemplate);
    fields.Required("_remainTimeText", _remainTimeText);
    fields.Required("_refreshButton", _refreshButton);
    fields.Required("_refreshCostText", _refreshCostText);
}

void PeddlerShopSection::OnLoaded() {
    _refreshButton->OnClick.Subscribe(this, &PeddlerShopSection::OnRefreshButtonClicked);
}

void PeddlerShopSection::Update() {
    if (!_boundRoundKey) return;
    // Unscaled time keeps the countdown running while the game's time scale is zero.
    _timerRefreshElapsed += Time::UnscaledDelta();
    if (_timerRefreshElapsed < TimerRefreshIntervalSeconds) return;
    _timerRefreshElapsed = 0;
    // The same key means the same wares, so only the countdown is redrawn.
    if (CurrentRoundKey() == _boundRoundKey) {
        RefreshRemainTime();
    } else {
        Bind();
    }
}

// A null entry is skipped, so Bind can pass the costume without checking that there is one.
void PeddlerShopSection::Spawn(const PeddlerPoolData* entry) {
    // A costume stays off the stall for as long as no cat can wear one.
    if (!entry || (entry->PoolType == PeddlerPoolType::Costume &&
                   !GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CatSkin)))
        return;
    const auto cell = UITemplateInstantiator::Instantiate(_coinCellTemplate, _coinCellContainer);
    // Numbered by cells actually spawned: after two tile objects and a skipped costume, the first
    // item is Ware3.
    cell->Object().SetName(fmt::format("Ware{}", _spawnedCoinCells.size() + 1));
    cell->Setup(*entry);
    _spawnedCoinCells.push_back(cell);
}

void PeddlerShopSection::RefreshRemainTime() {
    const PeddlerRotationRound round = CurrentRound();
    // An invalid round has no next refresh to count towards and shows zero.
    const TimeSpan remaining = round.IsValid ? round.NextRefreshAtUtc - ServerTimeProvider::UtcNow() : TimeSpan::Zero();
    _remainTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
}

void PeddlerShopSection::RefreshRefreshButton() {
    // A cost of zero or less means no paid refresh is offered, and the button is hidden.
    SetActive(_refreshButton, GameLogic::Peddler().GetRefreshGemCost() > 0);
    _refreshCostText->SetText(RefreshCostText());
}

void PeddlerShopSection::OnRefreshButtonClicked() {
    // The section may be gone by the time the player accepts; the handle then tests false and an
    // empty task is returned.
    const auto onAccepted = [self = Handle(this)] { return self ? self->RefreshRotationAsync() : Task<>(); };
    Prompt::OfferAsync(Localize("UI/Peddler/RefreshConfirm"), RefreshCostText(), onAccepted).Forget();
}

Task<> PeddlerShopSection::RefreshRotationAsync() {
    const auto result = GameLogic::Peddler().TryRefreshRotation(CurrentSave(), ServerTimeProvider::UtcNow());
    // Too few gems leaves the stall as it is and leads to the gem shop. Any other result, success
    // or not, falls through to Bind, which shows whatever rotation now holds.
    if (result == PeddlerRefreshResult::InsufficientGem) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
        co_return;
    }
    if (result != PeddlerRefreshResult::Success)
        Log::Warning("[PeddlerShopSection] 새로고침이 진행되지 않았습니다. result={}", EnumName(result));
    Bind();
}

}  // namespace qm
