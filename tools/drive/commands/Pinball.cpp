// Summer Pinball's beach board, played with real taps on its fire button, and what its landings pay.

#include <fmt/format.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/scene/Scene.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"
#include "events/pinball/windows/SummerPinballGameTab.h"
#include "logic/GameLogic.h"

namespace qm {
namespace {

// Fires shots at the beach board and keeps a separate sum of what they should pay, to hold against
// the game's own balance. Before each tap ListenToBoard makes sure that landings and granted
// milestones are heard, and their callbacks add to the tally. Shots that a kill will cut off are
// added by CountPendingShots, and IsEveryLandingPaid compares the sum with the season tokens held.
// The tally outlives a restart of the game, while the subscriptions are made anew.
int OutletPay(int outletIndex) {
    const SummerPinballOutletData* row = GameDataContainer::SummerPinballOutletsByIndex().Find(outletIndex);
    // An outlet without a row in the table counts as paying nothing.
    return row ? row->SeasonTokenAmount : 0;
}

/// What the landings seen so far pay, with the seashells of the milestones passed, kept across restarts of the game:
/// the script's own arithmetic.
struct Tally {
    int Landings = 0;
    // Sums outlet pay, season-token milestones and counted pending shots, so it can grow without
    // Landings growing.
    int Paid = 0;
};
Tally tally;

/// The board being listened to, until the game boots again.
struct Watch {
    Handle<SummerPinballGameBoard> Board;
    Subscription Landings;
    Subscription Milestones;
    bool HearsMilestones = false;
};
ProcessState<Watch> watch;

void ListenToBoard() {
    // The exchange sets the flag and returns its old value, so only the first call after a boot
    // subscribes; a second subscription would count each milestone twice.
    if (!std::exchange(watch->HearsMilestones, true)) {
        watch->Milestones = GameLogic::SummerPinball().OnMilestoneGranted.Watch([](int, const auto& milestone) {
            // Milestones of other reward types leave the season tokens alone, so they stay out of
            // the sum.
            if (milestone.RewardType == SummerPinballRewardType::SeasonToken) tally.Paid += milestone.RewardAmount;
        });
    }
    const auto board = Scenes::FindComponent<SummerPinballGameBoard>(Inactive::Include);
    // This runs before every shot: a board already heard is left as it is, and a new one gets its
    // own subscription.
    if (!board || board == watch->Board) return;
    watch->Board = board;
    watch->Landings = board->OnOutletResolved.Watch([](int, int outlet) {
        ++tally.Landings;
        tally.Paid += OutletPay(outlet);
    });
}

void FirePinball(Driver& driver, const Arguments& arguments) {
    const int shots = arguments.Integer(0);
    const Seconds gap = arguments.Count() > 1 ? arguments.Number(1) : 0.45f;
    for (int shot = 0; shot < shots; ++shot) {
        const Vec2 point = Gestures::AwaitPointOn(driver, "FireButton");
        driver.WaitFor("the beach board", [] {
            const auto tab = Scenes::FindComponent<SummerPinballGameTab>();
            return tab && tab->SceneController();
        });
        // Must come before the tap, or a landing could pass unheard and the tally fall short.
        ListenToBoard();
        Gestures::Tap(driver, point);
        // The gap follows the last shot too, so 3 shots at 0.45 s run for at least 1.35 s, but a
        // ball may still be in flight afterwards.
        driver.Run(gap);
    }
}
QM_COMMAND("fire-pinball", "COUNT [SECONDS]: tap the beach board's fire button so often, so far apart", FirePinball);

void CountPendingShots(Driver&, const Arguments&) {
    const auto progress = GameLogic::SummerPinball().GetProgressOrNull();
    if (!progress) return;
    // For use just before the kill: a shot that lands after all is added again by the landing
    // callback, so one paying 5 would count as 10.
    for (const auto& shot : progress->PendingShots) tally.Paid += OutletPay(shot.OutletIndex);
}
QM_COMMAND("pinball pending", "count the shots still in flight as paid, for a kill that they will not land through",
           CountPendingShots);

Finding IsEveryLandingPaid(Driver&, const Arguments&) {
    const int seashells = GameLogic::SummerPinball().GetSeasonToken();
    // The tally starts at 0 and hears only pinball, so this holds only if the balance began at 0
    // and nothing else has added to it or spent from it.
    return {seashells == tally.Paid,
            fmt::format("{} seashells for {} landings paying {}", seashells, tally.Landings, tally.Paid)};
}
QM_CONDITION("pinball-paid",
             "the seashells are what the pools of every landing seen pay, and the counted pending shots",
             IsEveryLandingPaid);

Finding IsRollingOver(Driver&, const Arguments&) {
    const auto tab = Scenes::FindComponent<SummerPinballGameTab>();
    return tab && tab->IsCycleRolloverPlaying();
}
QM_CONDITION("pinball-rollover", "the milestone track of the beach board is rolling over to a new cycle",
             IsRollingOver);

}  // namespace
}  // namespace qm
