/*
 * Works out the lines of the happiness guide from the loaded tables and from the constants that
 * HappinessLogic itself applies. Both getters go through EnsureCache, which rebuilds the shared
 * guide when the tables' generation differs from the one it was built from. A source that yields
 * no usable figure logs an error and loses its own line, while the other lines are still built.
 */
#include "town/rules/care/HappinessGuideLogic.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/Log.h"
#include "core/Math.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "town/rules/care/FeedLogic.h"
#include "town/rules/care/HappinessLogic.h"

namespace qm::HappinessGuideLogic {
namespace {

using Range = HappinessGainRange;
using Kind = HappinessGuideRuleKind;

struct Guide {
    std::vector<HappinessGuideRule> GainRules;
    std::vector<HappinessGuideRule> DrainRules;
    // Empty until a guide has been built. An empty optional differs from every number, so the
    // first call with loaded tables builds.
    std::optional<int> TablesGeneration;
};

ProcessState<Guide> CachedGuide;

/// What the log says when a table gives the guide no line.
struct Complaints {
    std::string_view EmptyTable;
    std::string_view NoUsableRow;
    std::string_view Advice;
};

Range Exactly(int value) {
    return {value, value};
}

/// The span of the rows whose range reaches 1.
template <class Table, class RangeOf>
std::optional<Range> Aggregate(const Table& table, RangeOf rangeOf, const Complaints& complaints) {
    std::optional<Range> span;
    for (const auto& [index, row] : table) {
        const Range range = rangeOf(row);
        // Rows that give nothing are passed over, so that they cannot pull the minimum down to 0.
        // Ranges 0-0, 2-4 and 3-7 give 2-7.
        if (range.Max < 1) continue;
        span = span ? Range{std::min(span->Min, range.Min), std::max(span->Max, range.Max)} : range;
    }
    if (!span) {
        Log::Error("[HappinessGuideLogic] {} {}", table.empty() ? complaints.EmptyTable : complaints.NoUsableRow,
                   complaints.Advice);
    }
    return span;
}

std::optional<Range> TryAggregateFeedGain() {
    return Aggregate(GameDataContainer::FeedsByIndex(), FeedLogic::GetHappinessGainRange,
                     {"FeedsByIndex가 비어 있습니다.", "행복도 상승량이 양수인 사료가 없습니다.",
                      "data_feed.csv 확인. 밥 주기 행을 제외합니다."});
}

std::optional<Range> TryAggregateFacilityGain() {
    const auto gainOf = [](const TileObjectData& object) { return Exactly(object.HappinessOnMount); };
    return Aggregate(GameDataContainer::TileObjectsByIndex(), gainOf,
                     {"TileObjectsByIndex가 비어 있습니다.", "HappinessOnMount가 양수인 타일오브젝트가 없습니다.",
                      "data_tile_object.csv 확인. 시설 이용 행을 제외합니다."});
}

std::optional<Range> TryResolvePoopCleanupGain() {
    const auto* config = GameDataContainer::CatPoopConfig();
    if (config && config->CleanupHappinessGain > 0) return Exactly(config->CleanupHappinessGain);
    Log::Error(
        "[HappinessGuideLogic] CatPoopConfig.CleanupHappinessGain이 비었거나 0 이하입니다. data_cat_poop_config.csv "
        "확인. 똥 치우기 행을 제외합니다.");
    return std::nullopt;
}

std::optional<Range> TryAggregateOfflineDecayMinutes() {
    const auto minutesOf = [](const CatData& cat) {
        // Seconds become whole minutes here: 600 s with a multiplier of 1.5 gives 15. A cat whose
        // interval rounds to 0 minutes is then skipped by Aggregate.
        return Exactly(RoundHalfToEven(cat.HappinessDrainInterval * cat.HappinessOfflineIntervalMultiplier / 60));
    };
    return Aggregate(GameDataContainer::CatsByIndex(), minutesOf,
                     {"CatsByIndex가 비어 있습니다.", "오프라인 감소 주기가 1분 이상인 고양이가 없습니다.",
                      "data_cat.csv 확인. 자리 비움 행을 제외합니다."});
}

Guide BuildGuide() {
    Guide guide;
    const auto addGain = [&guide](Kind kind, std::optional<Range> range) {
        if (range) guide.GainRules.push_back({kind, true, range->Min, range->Max});
    };
    const auto addDrain = [&guide](Kind kind, std::optional<Range> range) {
        // Drain figures are stored as positive sizes, and the false flag alone tells that they
        // lower happiness.
        if (range) guide.DrainRules.push_back({kind, false, range->Min, range->Max});
    };
    // The order of these calls is the order of the lines in each list.
    addGain(Kind::Feed, TryAggregateFeedGain());
    addGain(Kind::Play, Exactly(HappinessLogic::PlayGain));
    addGain(Kind::Facility, TryAggregateFacilityGain());
    addGain(Kind::PoopCleanup, TryResolvePoopCleanupGain());
    addDrain(Kind::OfflineDecay, TryAggregateOfflineDecayMinutes());
    addDrain(Kind::ConsecutiveLift, Exactly(HappinessLogic::ConsecutiveLiftPenalty));
    // Stamped even when a line was left out, so a bad table is reported once for each build and
    // not at every call.
    guide.TablesGeneration = GameDataContainer::Generation();
    return guide;
}

// The reference is to the shared guide, which is overwritten in place. A caller should not keep
// iterators or elements of its lists across a later call.
const Guide& EnsureCache() {
    if (!GameDataContainer::IsInitialized()) {
        Log::Error("[HappinessGuideLogic] GameDataContainer가 초기화되지 않았습니다. 규칙표를 비웁니다.");
        *CachedGuide = {};
    } else if (CachedGuide->TablesGeneration != GameDataContainer::Generation()) {
        *CachedGuide = BuildGuide();
    }
    return *CachedGuide;
}

}  // namespace

const std::vector<HappinessGuideRule>& GetGainRules() {
    return EnsureCache().GainRules;
}

const std::vector<HappinessGuideRule>& GetDrainRules() {
    return EnsureCache().DrainRules;
}

}  // namespace qm::HappinessGuideLogic
