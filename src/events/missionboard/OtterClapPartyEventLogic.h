#pragma once

#include <optional>

#include "events/missionboard/MissionBoardLogic.h"

namespace qm {

/// The otters' mission board. A stage may offer several missions for one slot; the one in play is chosen from the state
/// of the town when the stage opens, and then stays.
class OtterClapPartyEventLogic final : public MissionBoardLogic<OtterClapPartyMissionType, OtterClapPartyProgress> {
public:
    static constexpr int EventIndex = LiveOpsEventIds::OtterClapParty;

    OtterClapPartyEventLogic() : MissionBoardLogic(EventIndex) {}

    std::shared_ptr<OtterClapPartyProgress> GetOrCreateProgress() override;
    bool IsMissionVisible(const Mission& mission) const override;
    /// The type that a choice made now would prefer.
    static std::optional<OtterClapPartyMissionType> ResolveAlternativeSlotTypeNow();
    void EnsureAlternativeSlotSelected(OtterClapPartyProgress& progress, int stage) const;

private:
    BoardTables Tables() const override;
    void OnStageOpened(OtterClapPartyProgress& progress) override {
        EnsureAlternativeSlotSelected(progress, progress.CurrentStage);
    }
};

}  // namespace qm
