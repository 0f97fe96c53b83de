/*
 * Turns a clock time into a round and a round's key into its stock. Resolve counts the whole
 * intervals since the last issue, and Draw hashes the key into a seed for one generator that fills
 * the shelves in turn. Since the shelves share that generator and the list of rewards already
 * offered, the result depends on the order of the draws as well as on the seed and the tables. The
 * stock points to table rows and copies none of them.
 */
#include "logic/peddler/PeddlerRotation.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/text/Unicode.h"
#include "data/gamedata/GameDataContainer.h"
#include "logic/GameConstants.h"

namespace qm {
namespace {

using Entries = std::vector<const PeddlerPoolData*>;

/// By ascending index, so that the order of a table's lines does not change the stock.
template <class Row, class Predicate>
std::vector<const Row*> RowsWhere(const KeyedTable<Row>& table, Predicate matches) {
    std::vector<const Row*> rows;
    for (const auto& [index, row] : table) {
        if (matches(row)) rows.push_back(&row);
    }
    std::ranges::sort(rows, {}, &Row::Index);
    return rows;
}

/// Of one candidate or more.
template <class Row>
const Row* PickByWeight(const std::vector<const Row*>& candidates, Random& random) {
    // Each row owns a stretch of the roll as long as its weight. With weights 5, 3 and 2 the total
    // is 10; a roll of 6 becomes 1 after the first row and -2 after the second, which is picked.
    // The total saturates, so large weights cannot turn it negative.
    int total = 0;
    for (const Row* row : candidates) total = SaturatingAdd(total, row->Weight);
    int roll = random.Next(total);
    for (const Row* row : candidates) {
        roll -= row->Weight;
        if (roll < 0) return row;
    }
    return candidates.back();
}

bool IsCostume(const PeddlerPoolData* entry) {
    return entry->PoolType == PeddlerPoolType::Costume;
}

/// The draws of one round, which share a generator and remember what is already on offer.
class StockDraw {
public:
    explicit StockDraw(std::int32_t seed) : _random(seed) {}

    const PeddlerIapPoolData* DrawIapEntry() {
        const auto candidates =
            RowsWhere(GameDataContainer::PeddlerIapPoolByIndex(), [](const auto& row) { return row.Weight > 0; });
        if (!candidates.empty()) return PickByWeight(candidates, _random);
        Log::Error("[PeddlerLogic] IAP 풀 후보가 없습니다 (data_peddler_iap_pool.csv).");
        return nullptr;
    }

    Entries DrawCoinEntries(PeddlerPoolType type, int count) {
        const Entries drawn = DrawFrom({type}, count);
        if (std::ssize(drawn) < count) {
            Log::Error(
                "[PeddlerLogic] {} 풀 고갈 — 요구 {}개 중 {}개만 추첨했습니다 (data_peddler_pool.csv 후보 부족).", type,
                count, drawn.size());
        }
        return drawn;
    }

    Entries DrawItemAreaEntries(int count) {
        Entries drawn = DrawFrom({PeddlerPoolType::Item, PeddlerPoolType::Costume}, count);
        if (std::ssize(drawn) < count) {
            Log::Error(
                "[PeddlerLogic] 아이템 영역 풀 고갈 — 요구 {}개 중 {}개만 추첨했습니다 (data_peddler_pool.csv 후보 "
                "부족).",
                count, drawn.size());
        }
        // Brings a costume to the front after the draw and leaves the others in the order they
        // were drawn.
        std::ranges::stable_partition(drawn, IsCostume);
        return drawn;
    }

private:
    /// One shelf, which holds at most one costume.
    Entries DrawFrom(std::initializer_list<PeddlerPoolType> types, int count) {
        Entries candidates = RowsWhere(GameDataContainer::PeddlerPoolByIndex(), [&](const PeddlerPoolData& row) {
            return row.Weight > 0 && std::ranges::count(types, row.PoolType) > 0;
        });
        Entries drawn;
        while (std::ssize(drawn) < count) {
            // The first pass drops rewards that earlier shelves offer, later ones the last pick
            // and other rows with the same reward. As the pick itself goes too, the candidates
            // shrink each time and the loop ends even when the count cannot be met.
            std::erase_if(candidates, [&](const PeddlerPoolData* row) { return IsOffered(*row); });
            if (candidates.empty()) break;
            const PeddlerPoolData* pick = PickByWeight(candidates, _random);
            drawn.push_back(pick);
            _offered.push_back(pick);
            if (IsCostume(pick)) std::erase_if(candidates, IsCostume);
        }
        return drawn;
    }

    bool IsOffered(const PeddlerPoolData& row) const {
        return std::ranges::any_of(_offered, [&](const PeddlerPoolData* other) {
            return other->RewardType == row.RewardType && other->RewardIndex == row.RewardIndex;
        });
    }

    Random _random;
    Entries _offered;
};

}  // namespace

PeddlerRotationRound PeddlerRotationRound::Resolve(int issuedSeq, DateTime issuedAtUtc, int intervalMinutes,
                                                   DateTime utcNow) {
    if (intervalMinutes < 1) {
        Log::Error("[PeddlerLogic] 갱신 주기가 0 이하입니다 (data_peddler_config.csv RefreshIntervalMinutes).");
        return {};
    }
    if (utcNow < issuedAtUtc) {
        Log::Warning(
            "[PeddlerLogic] 현재 시각이 회차 발급 시각보다 이릅니다 — 경과 0으로 클램프합니다(회차는 되돌리지 "
            "않는다).");
    }
    const TimeSpan interval = TimeSpan::FromMinutes(intervalMinutes);
    // The division drops the unfinished interval. Round 4 issued at 10:00 with 240 minutes, seen
    // at 19:30, has 570 / 240 = 2 passed, which gives round 6 from 18:00 to 22:00. The sum is
    // 64-bit and capped before the cast, so a long absence cannot overflow the number.
    const std::int64_t passed = (std::max(utcNow, issuedAtUtc) - issuedAtUtc).Ticks() / interval.Ticks();
    const auto seq = std::min<std::int64_t>(std::max(issuedSeq, 0) + passed, std::numeric_limits<int>::max());
    const DateTime start = issuedAtUtc + TimeSpan(passed * interval.Ticks());
    return {true, static_cast<int>(seq), start, start + interval};
}

std::int32_t PeddlerRotation::DeriveRotationSeed(std::string_view roundKey) {
    if (roundKey.empty()) {
        Log::Error("[PeddlerLogic] 회차 키가 비어 있어 시드를 파생할 수 없습니다.");
        return 0;
    }
    // Unsigned arithmetic wraps the same way on every device. "r1" gives 17 * 31 + 114 = 641, then
    // 641 * 31 + 49 = 19920, and "r2" gives 19921.
    std::uint32_t hash = 17;
    for (const char16_t unit : ToUtf16(roundKey)) hash = hash * 31 + unit;

    // The keys of two rounds in a row differ by one bit or so; this mix (lowbias32) spreads that over the whole seed.
    hash = (hash ^ (hash >> 16)) * 0x7FEB352Du;
    hash = (hash ^ (hash >> 15)) * 0x846CA68Bu;
    return static_cast<std::int32_t>(hash ^ (hash >> 16));
}

// Reordering these draws, or adding one between them, changes the stock of rounds already running.
// Costumes come before the item area, so a costume there has a different reward from CostumeEntry.
PeddlerRotation PeddlerRotation::Draw(std::string_view roundKey) {
    StockDraw draw(DeriveRotationSeed(roundKey));
    PeddlerRotation rotation;
    rotation.IapEntry = draw.DrawIapEntry();
    rotation.TileObjectEntries = draw.DrawCoinEntries(PeddlerPoolType::TileObject, TileObjectDrawCount);
    const Entries costumes = draw.DrawCoinEntries(PeddlerPoolType::Costume, CostumeDrawCount);
    if (!costumes.empty()) rotation.CostumeEntry = costumes.front();
    rotation.ItemEntries = draw.DrawItemAreaEntries(ItemDrawCount);
    return rotation;
}

void PeddlerRotation::ApplyTutorialFreeItemOverride() {
    using GameConstants::TutorialPeddlerFreeTileObjectId;
    // Weight is not tested, so a row that is never drawn by chance can still be the gift.
    const Entries gifts = RowsWhere(GameDataContainer::PeddlerPoolByIndex(), [](const PeddlerPoolData& row) {
        return row.PoolType == PeddlerPoolType::TileObject && row.RewardIndex == TutorialPeddlerFreeTileObjectId;
    });
    if (gifts.empty()) {
        Log::Error(
            "[PeddlerLogic] 튜토리얼 지정 무료 시설(타일 {})을 파는 행이 data_peddler_pool.csv TileObject 풀에 "
            "없습니다 — 자연 로테이션을 유지합니다.",
            TutorialPeddlerFreeTileObjectId);
        return;
    }
    if (TileObjectEntries.empty()) TileObjectEntries.push_back(gifts.front());
    // Swaps the gift with the first entry if it was drawn already: A, B, G becomes A, B, A and
    // then G, B, A. Without this step G would be on the shelf twice. If it was not drawn, the
    // first entry is simply replaced.
    std::ranges::replace(TileObjectEntries, gifts.front(), TileObjectEntries.front());
    TileObjectEntries.front() = gifts.front();
}

const PeddlerPoolData* PeddlerRotation::Find(int poolIndex) const {
    // CostumeEntry may be null and still makes a list of one, hence the null test below. The IAP
    // entry comes from another table and is not searched.
    for (const Entries& shelf : {TileObjectEntries, Entries{CostumeEntry}, ItemEntries}) {
        for (const PeddlerPoolData* entry : shelf) {
            if (entry && entry->Index == poolIndex) return entry;
        }
    }
    return nullptr;
}

}  // namespace qm
