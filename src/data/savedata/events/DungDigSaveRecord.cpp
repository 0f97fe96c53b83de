/*
 * Finds a stage's digging record by its number, adding one when there is none, and keeps stage
 * numbers at 1 or above when it repairs the data.
 */
#include "data/savedata/events/DungDigSaveRecord.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

bool DungDigStageSaveRecord::HasDugCell(int cellIndex) const {
    return ListHas(DugCellIndices, cellIndex);
}

void DungDigStageSaveRecord::EnsureDefaults() {
    // A record starts with Stage 0, for which StageMask has no bit, so it is lifted to 1.
    Stage = std::max(Stage, 1);
}

std::shared_ptr<DungDigStageSaveRecord> DungDigSaveRecord::GetOrCreateStage(int stage) {
    if (auto existing = FindStage(stage)) return existing;
    return Stages.emplace_back(std::make_shared<DungDigStageSaveRecord>(std::max(stage, 1)));
}

std::shared_ptr<DungDigStageSaveRecord> DungDigSaveRecord::FindStage(int stage) const {
    return FindRecordBy(Stages, &DungDigStageSaveRecord::Stage, stage);
}

void DungDigSaveRecord::EnsureDefaults() {
    CurrentStage = std::max(CurrentStage, 1);
    RaiseToZero(CompletedStagesMask);
    RepairRecords(Stages);
}

}  // namespace qm
