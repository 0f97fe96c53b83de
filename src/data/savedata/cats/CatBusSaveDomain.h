#pragma once

#include <cstdint>
#include <memory>

#include "data/savedata/SaveDomain.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "data/types/GameItem.h"

namespace qm {

/// A cat on the bus. It is not among the town's cats while it travels.
struct CatBusPassengerSaveRecord {
    int SeatIndex = 0;
    std::shared_ptr<CatSaveRecord> Cat{};
    bool IsReturned = false;
    qm::FlowerColor FlowerColor = qm::FlowerColor::Red;
    int FlowerAmount = 0;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// One bus. It is idle while it has no passengers.
struct CatBusSlotSaveRecord {
    int SlotIndex = 0;
    std::int64_t DepartedAtEpochSeconds = 0;
    std::int64_t ArrivesAtEpochSeconds = 0;
    RecordList<CatBusPassengerSaveRecord> Passengers{};

    bool IsRunningOrArrived() const { return !Passengers.empty() && ArrivesAtEpochSeconds > 0; }
    void Clear();
    void EnsureDefaults(int slotIndex);
    void Describe(JsonFields& fields);
};

/// A cat that did not come back from its trip.
struct MissingCatSaveRecord {
    int MissingSequence = 0;
    std::int64_t MissingAtEpochSeconds = 0;
    std::shared_ptr<CatSaveRecord> Cat{};

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// The cat buses, and the cats that went missing on them in the order that they did.
class CatBusSaveDomain final : public SaveDomainBase {
public:
    static constexpr int DefaultSlotCount = 2;

    CatBusSaveDomain() : SaveDomainBase(SaveDomain::CatBus) {}

    RecordList<CatBusSlotSaveRecord>& Slots() { return _slots; }
    const RecordList<CatBusSlotSaveRecord>& Slots() const { return _slots; }
    RecordList<MissingCatSaveRecord>& MissingCats() { return _missingCats; }
    const RecordList<MissingCatSaveRecord>& MissingCats() const { return _missingCats; }

    int NextMissingSequence() const { return _nextMissingSequence; }
    void SetNextMissingSequence(int value) { SetValue(_nextMissingSequence, value); }
    /// Takes the next number. The caller notifies once the cat is on the list.
    int IssueMissingSequence();

    /// 0 when the player has no package.
    std::int64_t PackageExpiresAtEpochSeconds() const { return _packageExpiresAtEpochSeconds; }
    void SetPackageExpiresAtEpochSeconds(std::int64_t value) { SetValue(_packageExpiresAtEpochSeconds, value); }

    void NotifyChanged() { RaiseChanged(); }
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<CatBusSlotSaveRecord> _slots;
    RecordList<MissingCatSaveRecord> _missingCats;
    int _nextMissingSequence = 1;
    std::int64_t _packageExpiresAtEpochSeconds = 0;
};

}  // namespace qm
