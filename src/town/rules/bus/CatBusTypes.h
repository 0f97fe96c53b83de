#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "data/savedata/cats/CatBusSaveDomain.h"

namespace qm {

QM_ENUM(CatBusSlotState, Idle, Running, Arrived);
QM_ENUM(DepartFailure, None, Locked, InvalidSlot, SlotUnavailable, SlotBusy, SeatCountMismatch, DuplicateSeat,
        CatNotOwned, ConfigMissing);
QM_ENUM(ClaimFailure, None, NotArrived, InvalidSlot, ConfigMissing);
QM_ENUM(CatBusTripLogKind, Flavor, FlowerFound, Tangled);

/// A number of flowers of each colour.
class FlowerCounts {
public:
    int& operator[](FlowerColor color) { return _amounts.at(static_cast<std::size_t>(color)); }
    int operator[](FlowerColor color) const { return _amounts.at(static_cast<std::size_t>(color)); }
    int Total() const { return _amounts[0] + _amounts[1] + _amounts[2]; }

private:
    std::array<int, 3> _amounts{};
};

/// How a trip ends for one cat.
struct CatBusPassengerOutcome {
    bool IsReturned = false;
    qm::FlowerColor FlowerColor = qm::FlowerColor::Red;
    int FlowerAmount = 0;
};

/// Something that happened on the way.
struct CatBusTripLogEntry {
    CatBusTripLogKind Kind = CatBusTripLogKind::Flavor;
    std::shared_ptr<CatSaveRecord> Cat{};
    qm::FlowerColor FlowerColor = qm::FlowerColor::Red;
    int FlowerAmount = 0;
    int VariantSeed = 0;        ///< Chooses among the sentences that tell of it.
    float RevealThreshold = 0;  ///< The trip's progress from which it is shown.

    bool operator==(const CatBusTripLogEntry&) const = default;
};

struct DepartResult {
    DepartFailure Failure = DepartFailure::None;
    std::vector<std::string> DepartedInstanceIds{};  ///< In seat order.

    bool IsSuccess() const { return Failure == DepartFailure::None; }
};

struct ClaimPassengerView {
    std::shared_ptr<CatSaveRecord> Cat{};
    bool IsReturned = false;
    qm::FlowerColor FlowerColor = qm::FlowerColor::Red;
    int FlowerAmount = 0;
};

/// All that a bus brought back, and whom it did not.
struct ClaimResult {
    ClaimFailure Failure = ClaimFailure::None;
    int SlotIndex = -1;
    std::vector<CatBusTripLogEntry> TripLog{};
    std::vector<ClaimPassengerView> Passengers{};  ///< In seat order.
    RecordList<CatSaveRecord> Returned{};
    RecordList<MissingCatSaveRecord> Missing{};
    RecordList<MissingCatSaveRecord> PushedOut{};  ///< Lost for good, because the queue was full.
    FlowerCounts Flowers{};

    bool IsSuccess() const { return Failure == ClaimFailure::None; }
    int GetFlowerAmount(FlowerColor color) const { return Flowers[color]; }
};

/// A line of the missing list.
struct MissingCatView {
    std::shared_ptr<MissingCatSaveRecord> Record{};
    int Ordinal = 0;        ///< Its place in the queue, from 1.
    int RecoveryLevel = 0;  ///< The level at which it is expected back; 0 when that is not known.
};

}  // namespace qm
