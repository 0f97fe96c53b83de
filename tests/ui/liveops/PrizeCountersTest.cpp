#include "engine/canvas/UIRect.h"
#include "engine/render/view/Screen.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

using enum GameItemType;

/// An event window on the day that its event runs, every slot open, its guide seen, over a main screen that has no
/// counters of its own: a prize must find its counter in the event's window.
struct Show {
    std::string_view WindowId;
    std::string_view UtcNow;
    int EventIndex;

    friend void PrintTo(const Show& show, std::ostream* out) { *out << show.WindowId; }
};

class PrizeCounters : public WindowTest, public testing::WithParamInterface<Show> {
protected:
    PrizeCounters()
        : WindowTest({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot1,Always,"
                       "0\nLiveOpsEventSlot2,Always,0\nLiveOpsEventSlot3,Always,0\nSeasonPass,Always,0\n"}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc(GetParam().UtcNow));
        FirstEntryGuide::TryConsume("HasShownLiveOpsEventGuide_" + std::to_string(GetParam().EventIndex));
        GameLogic::SpookyCatTown().TryEnsureHouse();
        GameLogic::SpookyCatTown().CompleteTutorial();
        Save().SetLevel(60);
        Make("<CollectEffectManager/>");
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }
};

// The stages' coins and gems (and the mission boards' stage boxes') used to fly towards the main screen's counters,
// hidden under the event's window.
TEST_P(PrizeCounters, TheStagesCoinsAndGemsLandOnACounterOfTheEventsWindow) {
    const auto window = Open(std::string(GetParam().WindowId));
    ASSERT_TRUE(window);
    const Rect screen({0, 0}, Screen::Size());
    for (const auto& [type, counter] : {std::pair(Coin, "CoinCounter"), std::pair(Gem, "GemCounter")}) {
        SCOPED_TRACE(EnumName(type));
        ASSERT_TRUE(CollectEffectManager::Instance()->HasCollectTarget(type));
        const auto icon = window->Object().Find(fmt::format("{}/Currency ({})/IconImage", counter, EnumName(type)));
        ASSERT_TRUE(icon && icon->IsActive());
        EXPECT_TRUE(screen.Contains(icon->GetComponent<UIRect>()->ScreenBounds().Center()));

        CollectEffectManager::Instance()->PlayCollectEffect({type, 5}, Middle);
        EXPECT_TRUE(RunUntil([&] { return icon->LocalScale() != Vec3(1); }, 3)) << "its counter takes the landing";
        RunFor(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, PrizeCounters,
                         testing::Values(Show{WindowIds::LiveOpsEvent1, "2026-10-20T12:00:00Z", 1},
                                         Show{WindowIds::LiveOpsEvent2, "2026-10-20T12:00:00Z", 2},
                                         Show{WindowIds::LiveOpsEvent3, "2026-06-26T06:00:00Z", 3},
                                         Show{WindowIds::LiveOpsEvent4, "2026-06-10T12:00:00Z", 4},
                                         Show{WindowIds::LiveOpsEvent5, "2026-06-10T12:00:00Z", 5},
                                         Show{WindowIds::LiveOpsEvent6, "2026-10-12T12:00:00Z", 6},
                                         Show{WindowIds::LiveOpsEvent7, "2026-10-20T12:00:00Z", 7}),
                         [](const auto& info) { return std::to_string(info.param.EventIndex); });

}  // namespace
}  // namespace qm
