#pragma once

#include <memory>
#include <vector>

#include "data/savedata/SaveDomain.h"
#include "data/savedata/events/ILiveOpsEventProgress.h"

namespace qm {

/// What has been dug in one stage, in the order that it was.
struct DungDigStageSaveRecord {
    int Stage = 0;
    std::vector<int> DugCellIndices{};
    std::vector<int> RevealedPoopSerials{};

    bool HasDugCell(int cellIndex) const;
    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// Progress in the dung dig.
struct DungDigSaveRecord final : ILiveOpsEventProgress {
    int CurrentStage = 1;
    int CompletedStagesMask = 0;
    RecordList<DungDigStageSaveRecord> Stages;

    std::shared_ptr<DungDigStageSaveRecord> GetOrCreateStage(int stage);
    std::shared_ptr<DungDigStageSaveRecord> FindStage(int stage) const;
    bool IsStageCompleted(int stage) const { return StageMask::Has(CompletedStagesMask, stage); }
    void MarkStageCompleted(int stage) { StageMask::Add(CompletedStagesMask, stage); }

    void EnsureDefaults() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
