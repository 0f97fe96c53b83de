/*
 * Fills a local cloud database with one ranking entry per player, then times a pair of reads on
 * it: the page of the best hundred and a count over the whole week. Both answers are checked in
 * each iteration, so a query that finds too little fails the benchmark instead of looking fast.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "core/Random.h"
#include "platform/cloud/CloudPaths.h"
#include "platform/localcloud/server/LocalCloud.h"

namespace qm {
namespace {

constexpr int Players = 100'000;
constexpr int TopScore = 50'000;

/// A cloud on disk in which every player has entered one week.
struct CrowdedCloud {
    CrowdedCloud() {
        Random random(1);
        const Json cat = Json::Object({{"catId", 1000}, {"equippedSkinIds", Json::Array({1, 2})}, {"bodyShape", 0}});
        Cloud->Transact([&] {
            for (int player = 0; player < Players; ++player) {
                // The number is padded to 28 digits, so player 7 has 27 zeros before the 7 and all
                // ids are equally long.
                Cloud->Documents().Set(CloudPaths::RankEntries(fmt::format("{:028}", player)) / "week",
                                       Json::Object({{"seasonId", "week"},
                                                     {"score", random.Next(TopScore)},
                                                     {"nickname", fmt::format("Player {}", player)},
                                                     {"repCat", cat},
                                                     {"updatedAt", Timestamp::ServerTime()}}));
            }
        });
    }
    ~CrowdedCloud() {
        // The database is closed before the folder that holds its file is removed.
        Cloud.reset();
        remove_all(Folder);
    }

    // Must stay declared before Cloud, whose initialiser builds its path from this folder.
    std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("quiltmoor-ranking-" + NewId());
    std::optional<LocalCloud> Cloud{std::in_place, Folder / "cloud.db", DateTime::Utc(2026, 6, 10)};
};

/// The top hundred, and the rank of the last player, whose count is the longest.
void ReadRanking(benchmark::State& state) {
    // Static, because the library may call this function several times to settle the iteration
    // count, and the crowd is built just once.
    static CrowdedCloud crowd;
    const DocumentStore store = crowd.Cloud->Documents();
    const auto week = [] { return DocumentQuery::InGroup(CloudPaths::RankGroup).WhereEqual("seasonId", "week"); };
    for (auto _ : state) {
        const auto top = store.Query(week().OrderByDescending("score").Limit(100));
        // Scores do not go below 0, so this matches all 100,000 entries.
        const auto above = store.Count(week().WhereGreater("score", -1));
        if (top.size() != 100 || above != Players) state.SkipWithError("The ranking is wrong.");
    }
}
BENCHMARK(ReadRanking)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
