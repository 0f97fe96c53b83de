/*
 * Runs the digging rules over the saved progress, the stage layout and the event's tokens. Both
 * ways to dig start with OpenSite, which yields the current stage only while it can still be dug.
 * They then spend tokens, write dug cells to the stage record, uncover pieces through TryReveal
 * and end a finished stage in CompleteStage. Layouts are generated from a seed and kept in memory,
 * so the cells and serials in the record keep their meaning only while the same seed gives the
 * same board.
 */
#include "events/dungdig/DungDigEventLogic.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/DungDigData.h"
#include "data/savedata/RecordUtils.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

std::shared_ptr<DungDigSaveRecord> GetOrCreateProgress() {
    return GameLogic::LiveOpsEvent().GetOrCreateProgress<DungDigSaveRecord>(DungDigEventLogic::EventIndex);
}

void DigEveryCell(const DungDigStageLayout& layout, DungDigStageSaveRecord& record) {
    for (int cell = 0; cell < layout.TotalCells(); ++cell) AddUnique(record.DugCellIndices, cell);
}

// A null record counts as an untouched stage. The result stops at zero even if the record lists
// more cells than the grid has.
int CellsLeft(int totalCells, const DungDigStageSaveRecord* record) {
    return std::max(0, totalCells - (record ? static_cast<int>(record->DugCellIndices.size()) : 0));
}

}  // namespace

QM_RULE_OBJECT(DungDigEventLogic, DungDig);

const DungDigStageLayout* DungDigEventLogic::GetStageLayout(int stage) {
    const LiveOpsEventLogic& frame = GameLogic::LiveOpsEvent();
    const auto record = frame.GetLiveOpsSaveDataForEvent(EventIndex);
    // The record's period comes before the running one, so cells already dug are read against the
    // board they were dug on.
    if (record && record->PeriodIndex > 0) return GetStageLayout(record->PeriodIndex, stage);
    const auto* period = frame.GetActivePeriodForEvent(EventIndex, ServerTimeProvider::UtcNow());
    return period ? GetStageLayout(period->Seed(), stage) : nullptr;
}

const DungDigStageLayout* DungDigEventLogic::GetStageLayout(int seed, int stage) {
    if (const auto cached = _layouts.find({seed, stage}); cached != _layouts.end()) return &cached->second;
    const DungDigStageData* row = GameDataContainer::DungDigStagesByStage().Find(stage);
    auto layout =
        row ? DungDigStageLayout::Generate(seed, *row, GameDataContainer::DungDigPoopsByIndex()) : std::nullopt;
    // Map entries keep their address when others are added, so the returned pointer stays good. A
    // failed layout is not cached, and the next call generates it again.
    return layout ? &(_layouts[{seed, stage}] = std::move(*layout)) : nullptr;
}

int DungDigEventLogic::GetCurrentStage() const {
    const auto progress = GetOrCreateProgress();
    return progress ? progress->CurrentStage : 1;
}

int DungDigEventLogic::GetMaxStage() const {
    return HighestKey(GameDataContainer::DungDigStagesByStage());
}

int DungDigEventLogic::GetRemainingCellsFromCurrent() const {
    const auto progress = GetOrCreateProgress();
    int cells = 0;
    for (const auto& [stage, row] : GameDataContainer::DungDigStagesByStage()) {
        // Without progress every stage is skipped and the sum is 0, which makes CanClearRemaining
        // false.
        if (!progress || stage < progress->CurrentStage || progress->IsStageCompleted(stage)) continue;
        cells += CellsLeft(row.TotalCells(), progress->FindStage(stage).get());
    }
    return cells;
}

bool DungDigEventLogic::CanClearRemaining() const {
    const int cells = GetRemainingCellsFromCurrent();
    return cells > 0 && GameLogic::LiveOpsEvent().GetTokenAmount(EventIndex) >= cells;
}

std::optional<DungDigEventLogic::Site> DungDigEventLogic::OpenSite() {
    const auto progress = GetOrCreateProgress();
    // The last stage stays current after it is completed, so this check is what ends digging
    // there.
    if (!progress || progress->IsStageCompleted(progress->CurrentStage)) return std::nullopt;
    const DungDigStageLayout* layout = GetStageLayout(progress->CurrentStage);
    if (!layout) return std::nullopt;
    return Site{progress, progress->GetOrCreateStage(progress->CurrentStage), layout};
}

DungDigDigResult DungDigEventLogic::TryDig(int cellIndex) {
    using enum DungDigDigResult;
    const auto site = OpenSite();
    // All these refusals come before the token is spent, so a bad or repeated cell costs nothing.
    if (!site || cellIndex < 0 || cellIndex >= site->Layout->TotalCells() || site->Record->HasDugCell(cellIndex))
        return Failed;
    if (!GameLogic::LiveOpsEvent().SpendToken(EventIndex, 1)) return Failed;

    site->Record->DugCellIndices.push_back(cellIndex);
    // An empty cell gives serial -1, for which GetPlacement returns null. For a piece on cells 5
    // and 6, digging 5 returns DugPoopCell and then digging 6 returns PoopRevealed.
    const DungDigPoopPlacement* piece = site->Layout->GetPlacement(site->Layout->GetPlacementSerialAt(cellIndex));
    const DungDigDigResult result = !piece ? DugEmpty : TryReveal(*site, *piece) ? PoopRevealed : DugPoopCell;
    LiveOpsEventLogic::MarkDirty();
    OnCellDug.Raise(site->Layout->Stage, cellIndex);
    // Serials enter the record once each, so comparing the counts is enough. Empty cells may still
    // be undug at this point.
    if (site->Record->RevealedPoopSerials.size() >= site->Layout->Placements.size()) CompleteStage(*site);
    return result;
}

bool DungDigEventLogic::TryCompleteCurrentStageByFill() {
    const auto site = OpenSite();
    if (!site) return false;
    const int price = CellsLeft(site->Layout->TotalCells(), site->Record.get());
    // With every cell already dug the price is 0 and no token is asked for, yet the stage can
    // still be completed.
    if (price > 0 && !GameLogic::LiveOpsEvent().SpendToken(EventIndex, price)) return false;

    DigEveryCell(*site->Layout, *site->Record);
    // Must follow DigEveryCell, since TryReveal accepts a piece only when all its cells are dug.
    // Listeners get OnPoopRevealed for each newly found piece, but no OnCellDug.
    for (const DungDigPoopPlacement& piece : site->Layout->Placements) TryReveal(*site, piece);
    LiveOpsEventLogic::MarkDirty();
    CompleteStage(*site);
    return true;
}

void DungDigEventLogic::FillAllCells(const DungDigStageLayout& layout, DungDigStageSaveRecord& record) {
    DigEveryCell(layout, record);
    for (const DungDigPoopPlacement& piece : layout.Placements) AddUnique(record.RevealedPoopSerials, piece.Serial);
}

bool DungDigEventLogic::TryReveal(const Site& site, const DungDigPoopPlacement& piece) {
    DungDigStageSaveRecord& record = *site.Record;
    const bool liesBare = std::ranges::all_of(piece.CellIndices, [&](int cell) { return record.HasDugCell(cell); });
    if (!liesBare || std::ranges::count(record.RevealedPoopSerials, piece.Serial) > 0) return false;
    record.RevealedPoopSerials.push_back(piece.Serial);
    OnPoopRevealed.Raise(record.Stage, piece.Serial);
    return true;
}

void DungDigEventLogic::CompleteStage(const Site& site) {
    const int stage = site.Layout->Stage;
    if (site.Progress->IsStageCompleted(stage)) return;
    // Marked before the reward is granted, so a repeated call returns above and cannot pay twice.
    site.Progress->MarkStageCompleted(stage);
    if (const auto* row = GameDataContainer::DungDigStagesByStage().Find(stage); row && row->RewardAmount > 0) {
        LiveOpsEventLogic::GrantReward(EventIndex, row->Reward());
        LiveOpsEventLogic::TrackStageReach(EventIndex, stage, row->Reward());
    }
    site.Progress->CurrentStage = std::min(stage + 1, GetMaxStage());
    LiveOpsEventLogic::MarkDirty();
    OnStageCleared.Raise(stage);
    if (stage >= GetMaxStage()) GameLogic::LiveOpsEvent().MarkEventCompleted(EventIndex);
}

}  // namespace qm
