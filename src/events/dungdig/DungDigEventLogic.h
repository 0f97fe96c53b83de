#pragma once

#include <map>
#include <memory>
#include <utility>

#include "core/Event.h"
#include "data/types/LiveOpsTypes.h"
#include "events/dungdig/DungDigStageLayout.h"
#include "logic/RuleObject.h"

namespace qm {

struct DungDigSaveRecord;
struct DungDigStageSaveRecord;

QM_ENUM(DungDigDigResult, Failed, DugEmpty, DugPoopCell, PoopRevealed);

/// The dung dig: a token digs a cell of sand, and a stage is cleared when every piece buried in it lies bare.
class DungDigEventLogic final : public RuleObject {
public:
    static constexpr int EventIndex = LiveOpsEventIds::DungDig;

    /// The stage, and the cell or the piece's serial.
    Event<int, int> OnCellDug;
    Event<int, int> OnPoopRevealed;
    /// After the current stage has moved on.
    Event<int> OnStageCleared;

    /// In the period of the stored record, or else in the running one. A layout lasts as long as this object.
    const DungDigStageLayout* GetStageLayout(int stage);
    const DungDigStageLayout* GetStageLayout(int seed, int stage);

    int GetCurrentStage() const;
    int GetMaxStage() const;
    /// In this stage and all later ones.
    int GetRemainingCellsFromCurrent() const;
    /// The tokens would pay for every cell that is left in the whole event.
    bool CanClearRemaining() const;

    DungDigDigResult TryDig(int cellIndex);
    /// Buys and digs every cell that is left in the current stage.
    bool TryCompleteCurrentStageByFill();
    /// Records every cell as dug and every piece as found. It costs nothing and raises nothing.
    static void FillAllCells(const DungDigStageLayout& layout, DungDigStageSaveRecord& record);

private:
    /// The stage that can be dug now.
    struct Site {
        std::shared_ptr<DungDigSaveRecord> Progress;
        std::shared_ptr<DungDigStageSaveRecord> Record;
        const DungDigStageLayout* Layout;
    };

    std::optional<Site> OpenSite();
    /// True when the piece has just come to lie bare.
    bool TryReveal(const Site& site, const DungDigPoopPlacement& piece);
    void CompleteStage(const Site& site);

    std::map<std::pair<int, int>, DungDigStageLayout> _layouts;
};

}  // namespace qm
