#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/DateTime.h"
#include "data/gamedata/rows/PeddlerData.h"

namespace qm {

/// One stretch of time with one stock. Rounds pass by the clock alone, without a write to the save.
struct PeddlerRotationRound {
    bool IsValid = false;
    int Seq = 0;
    DateTime IssuedAtUtc{};
    DateTime NextRefreshAtUtc{};

    /// The round at `utcNow`, counting on from the last one that was issued. A clock set back never undoes a round.
    static PeddlerRotationRound Resolve(int issuedSeq, DateTime issuedAtUtc, int intervalMinutes, DateTime utcNow);
    static std::string KeyOf(int seq) { return "r" + std::to_string(seq); }
    std::string Key() const { return KeyOf(Seq); }
};

/// A round's stock, as rows of the tables. It is never stored: the round's key draws the same stock on every device.
struct PeddlerRotation {
    static constexpr int TileObjectDrawCount = 3;
    static constexpr int CostumeDrawCount = 1;
    static constexpr int ItemDrawCount = 2;

    const PeddlerIapPoolData* IapEntry = nullptr;
    std::vector<const PeddlerPoolData*> TileObjectEntries{};
    const PeddlerPoolData* CostumeEntry = nullptr;
    std::vector<const PeddlerPoolData*> ItemEntries{};  ///< One of them may be a costume, which then comes first.

    static std::int32_t DeriveRotationSeed(std::string_view roundKey);
    /// No reward is offered twice, even through different rows.
    static PeddlerRotation Draw(std::string_view roundKey);

    /// Puts the object that the tutorial gives away first on the counter.
    void ApplyTutorialFreeItemOverride();
    const PeddlerPoolData* Find(int poolIndex) const;

    bool operator==(const PeddlerRotation&) const = default;
};

}  // namespace qm
