/*
 * Supplies the otter board's tables and settles which of several missions sharing a slot is in
 * play. EnsureAlternativeSlotSelected stores the choice per stage; it runs when a record is
 * fetched for a change and when a stage opens. IsMissionVisible reads that choice, and through it
 * the base class decides what counts, shows and can be claimed.
 */
#include "events/missionboard/OtterClapPartyEventLogic.h"

#include "data/gamedata/GameDataContainer.h"
#include "events/frame/AlternativeMissionSlotLogic.h"
#include "events/frame/LiveOpsEventLogic.h"

namespace qm {

QM_RULE_OBJECT(OtterClapPartyEventLogic, OtterClapParty);

OtterClapPartyEventLogic::BoardTables OtterClapPartyEventLogic::Tables() const {
    return {GameDataContainer::OtterClapPartyMissionsByStage(), GameDataContainer::OtterClapPartyStagesByStage(),
            GameDataContainer::OtterClapPartyFinalReward(), GameDataContainer::OtterClapPartyBonus()};
}

std::shared_ptr<OtterClapPartyProgress> OtterClapPartyEventLogic::GetOrCreateProgress() {
    const auto progress = MissionBoardLogic::GetOrCreateProgress();
    // Covers a record whose current stage has no choice yet, such as a new one, for which
    // OnStageOpened has not run.
    if (progress) EnsureAlternativeSlotSelected(*progress, progress->CurrentStage);
    return progress;
}

bool OtterClapPartyEventLogic::IsMissionVisible(const Mission& mission) const {
    const auto rows = GetAllMissionRows(mission.Stage);
    if (!OtterClapPartyMissionSlots::IsAlternativeSlot(rows, mission.SlotIndex)) return true;
    const auto progress = GetProgressOrNull();
    // An index of 0 means that nothing is stored yet. Visibility then follows the type preferred
    // at this moment, so for an unsettled stage the answer can differ between calls.
    const int chosen = progress ? progress->GetAlternativeSlotMissionIndex(mission.Stage) : 0;
    return OtterClapPartyMissionSlots::IsVisible(rows, mission, chosen,
                                                 chosen > 0 ? std::nullopt : ResolveAlternativeSlotTypeNow());
}

std::optional<OtterClapPartyMissionType> OtterClapPartyEventLogic::ResolveAlternativeSlotTypeNow() {
    if (AlternativeMissionSlotLogic::IsRepairSlotNow()) return std::nullopt;
    return OtterClapPartyMissionType::TileObjectUpgrade;
}

void OtterClapPartyEventLogic::EnsureAlternativeSlotSelected(OtterClapPartyProgress& progress, int stage) const {
    using namespace OtterClapPartyMissionSlots;
    // A stored choice is kept, so a later change in the preferred type does not swap out a mission
    // the player has already advanced.
    if (progress.GetAlternativeSlotMissionIndex(stage) > 0) return;
    // A stage has at most one such slot.
    const auto rows = GetAllMissionRows(stage);
    const auto shared =
        std::ranges::find_if(rows, [&](const Mission& row) { return IsAlternativeSlot(rows, row.SlotIndex); });
    if (shared == rows.end()) return;
    progress.SetAlternativeSlotMissionIndex(
        stage, FindFallbackMissionIndex(rows, shared->SlotIndex, ResolveAlternativeSlotTypeNow()));
    LiveOpsEventLogic::MarkDirty();
}

}  // namespace qm
