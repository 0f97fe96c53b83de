#include <benchmark/benchmark.h>

#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/SceneObject.h"
#include "logic/social/FriendLogic.h"
#include "support/BenchWindow.h"
#include "support/ScrollFrames.h"
#include "ui/windows/friends/FriendCell.h"
#include "ui/windows/friends/FriendWindow.h"
#include "ui/windows/friends/SocialWindows.h"

namespace qm {
namespace {

/// The friend list at its fullest in use: thirty requests received, ten sent and fifty friends, each with a cat.
class BenchFriends : public BenchWindow {
public:
    BenchFriends() : BenchWindow("Art/UI/Prefab/Window/FriendWindow") {
        // The records are those of the week the window reads, or every row would be drawn without its player.
        const std::string seasonId = SocialWindows::CurrentSeasonId();
        std::vector<FriendEdgeSnapshot> edges;
        for (int i = 0; i < 90; ++i) {
            const std::string uid = fmt::format("uid_friend_{:03}_0000000000", i);
            const auto state = i < 30   ? FriendRelationState::Received
                               : i < 40 ? FriendRelationState::Requested
                                        : FriendRelationState::Mutual;
            edges.push_back({uid, state, DateTime::FromUnixSeconds(1'780'000'000 + i)});
            GameLogic::Friend().SetDisplaySnapshot(uid, seasonId,
                                                   {.Uid = uid,
                                                    .Nickname = fmt::format("Friend{}", i),
                                                    .NicknameTag = "1234",
                                                    .CatId = 1000 + i % 20,
                                                    .EquippedSkinIds = {1001},
                                                    .FrameId = i % 2 ? 1001 : 0,
                                                    .NicknameThemeId = i % 3 ? 1002 : 0,
                                                    .Score = 9000 - i * 7,
                                                    .Level = 10 + i,
                                                    .LastActiveAtUtc = DateTime::FromUnixSeconds(1'780'000'000)});
        }
        GameLogic::Friend().SetServerState(std::move(edges));
        // Nobody signs in here, so the list is shown by hand, as a signed-in player sees it.
        Window->Object().Find("Body/SignInGroup")->SetActive(false);
        Window->Object().Find("Body/ListGroup")->SetActive(true);
        Scroll = Window->Object().GetComponentInChildren<ScrollView>(Inactive::Include);
    }

    Handle<FriendWindow> Friends() const { return Window.As<FriendWindow>(); }

    void Rebuild() {
        Friends()->RebuildList();
        Tick();
    }

    Handle<ScrollView> Scroll;
};

/// Every row made again, as each change to the relations does, and laid out.
void FriendListRebuild(benchmark::State& state) {
    BenchFriends bench;
    for (auto _ : state) bench.Rebuild();
    state.counters["rows"] = static_cast<double>(bench.Friends()->SpawnedCells().size());
    if (!bench.Friends()->SpawnedCells().front()->Object().IsActive()) state.SkipWithError("the list is not shown");
}
BENCHMARK(FriendListRebuild)->Name("FriendListRebuild/90")->Unit(benchmark::kMillisecond);

/// A frame of the full list while it scrolls.
void FriendListFrame(benchmark::State& state) {
    BenchFriends bench;
    bench.Rebuild();
    RunScrollFrames(state, [&](float position) {
        bench.Scroll->SetVerticalNormalizedPosition(position);
        bench.Tick();
    });
}
BENCHMARK(FriendListFrame)->Name("FriendListFrame/90")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
