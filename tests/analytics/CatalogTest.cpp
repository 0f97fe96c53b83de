/*
 * Pins the analytics event catalogue to exact counts and checks what the event builders produce.
 * The first two tests read the catalogue and the funnel lookups, while the others build or track
 * events and read their parameters back. Adding, removing or rerouting an event shifts the
 * expected numbers, so they have to change together with the catalogue.
 */
#include <gmock/gmock.h>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/events/ProviderParameterBuilder.h"
#include "analytics/generated/AnalyticsEventCatalog.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/providers/AdjustFunnelEvents.h"
#include "support/RecordedAnalytics.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

TEST(Catalog, EveryEventForTheAttributionServiceHasATokenOfItsOwn) {
    std::map<std::vector<std::string>, int> routes;
    std::set<std::string> tokens;
    int withoutParameters = 0;
    for (const auto& [id, event] : AnalyticsEventCatalog::Events()) {
        // The whole provider list is the key, so the same two providers in the other order would
        // count as a separate route.
        ++routes[event.TargetProviders];
        withoutParameters += event.Parameters.empty();
        // Looking only at the last provider works because the routes expected below put
        // attribution last wherever it appears.
        const bool isAttributed = event.TargetProviders.back() == ProviderNames::Attribution;
        EXPECT_THAT(event.AdjustToken, MatchesRegex(isAttributed ? "[a-z0-9]{6}" : "^$")) << id;
        if (isAttributed) tokens.insert(event.AdjustToken);
    }
    const std::string analytics(ProviderNames::Analytics), attribution(ProviderNames::Attribution);
    EXPECT_EQ(routes, (decltype(routes){{{analytics}, 39}, {{attribution}, 42}, {{analytics, attribution}, 9}}));
    // The set drops duplicates, so 51, the 42 attribution-only events plus the 9 sent to both,
    // proves that no token is shared.
    EXPECT_EQ(tokens.size(), 51u);
    EXPECT_EQ(withoutParameters, 62);
    EXPECT_FALSE(AnalyticsEventCatalog::TryGet("Level_Clear"));
}

TEST(Catalog, FunnelEventsAreAllCatalogued) {
    for (const int level : AdjustFunnelEvents::LevelMilestones) {
        // A milestone without an event makes value() throw, which fails the test before the
        // catalogue is asked.
        EXPECT_TRUE(AnalyticsEventCatalog::TryGet(AdjustFunnelEvents::TryGetLevelEvent(level).value())) << level;
    }
    for (const int region : AdjustFunnelEvents::RegionIndices) {
        EXPECT_TRUE(AnalyticsEventCatalog::TryGet(AdjustFunnelEvents::TryGetRegionEvent(region).value())) << region;
    }
    EXPECT_EQ(AdjustFunnelEvents::TryGetLevelEvent(50), EventNames::Level_050);
    EXPECT_FALSE(AdjustFunnelEvents::TryGetLevelEvent(40));
    EXPECT_FALSE(AdjustFunnelEvents::TryGetRegionEvent(10));
}

TEST(Builders, KeepOrderWidthAndMissingValues) {
    const AnalyticsEvent clear = AnalyticsEvents::LevelClear(12, std::nullopt, 2, 77);
    // The missing cat_count keeps its place in the parameters and is logged as null, but its key
    // is left out of the provider dictionary.
    EXPECT_EQ(clear.Parameters,
              (EventParams{{"level", 12}, {"cat_count", std::nullopt}, {"difficulty", 2}, {"seed", 77}}));
    EXPECT_EQ(ProviderParameterBuilder::ToLogString(clear), "{ level: 12, cat_count: null, difficulty: 2, seed: 77 }");
    EXPECT_THAT(ProviderParameterBuilder::ToDictionary(clear).Keys(), ElementsAre("level", "difficulty", "seed"));
    EXPECT_THAT(clear.InstanceId, MatchesRegex("[0-9a-f]{32}"));
    // Equal arguments still have to give each event a fresh id.
    EXPECT_NE(clear.InstanceId, AnalyticsEvents::LevelClear(12, std::nullopt, 2, 77).InstanceId);

    EXPECT_EQ(AnalyticsEvents::EarnVirtualCurrency("Coin", 5, std::string("Shop")).Parameters[1].Value,
              EventValue(std::int64_t{5}));
    EXPECT_EQ(AnalyticsEvents::CouponRedeem(3, "OK").Parameters.size(), 2u);
    // The optional third argument accounts for two more parameters, not one.
    EXPECT_EQ(AnalyticsEvents::CouponRedeem(3, "OK", "spring").Parameters.size(), 4u);
    EXPECT_EQ(AnalyticsEvents::AppLowMemory().Priority, AnalyticsEventPriority::Normal);
}

TEST(Builders, PlainPairsTakeTextsNumbersAndFlags) {
    const auto analytics = RecordedAnalytics::Install();
    Analytics::Track("trip", {{"reason", "abandoned"}, {"warned", true}, {"share", 0.5}});
    EXPECT_EQ(analytics->Last<std::string>("trip", "reason"), "abandoned");
    EXPECT_TRUE(analytics->Last<bool>("trip", "warned"));
    EXPECT_EQ(analytics->Last<double>("trip", "share"), 0.5);
    EXPECT_THROW(Analytics::Track(""), ArgumentError);
}

}  // namespace
}  // namespace qm
