/*
 * Times the advance and posing of many animated skeletons that share one set of loaded data, as a
 * frame with a full town of cats would.
 */
#include <benchmark/benchmark.h>
#include <vector>

#include "engine/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonParser.h"

namespace qm {
namespace {

/// Sixty walking cats, each with all four tracks playing. The budget is 0.5 ms.
void PoseSixtyCats(benchmark::State& timer) {
    const auto data = std::make_shared<SkeletonData>(
        ParseSkeleton("Cats/Cat", [](std::string_view path) { return Resources::Read(path, ".skel"); }));
    std::vector<Skeleton> skeletons(60, Skeleton(data));
    std::vector<AnimationState> states(skeletons.size(), AnimationState(data));
    // Grows by 0.13 s with each track, across all cats, so that no two tracks start at the same
    // time: the first cat's begin at 0.13, 0.26, 0.39 and 0.52.
    float headStart = 0;
    for (AnimationState& state : states) {
        int track = 0;
        for (const char* clip :
             {"behavior@walk_front_loop", "head@up_loop", "face@blink_loop", "tail@wag_front_loop"}) {
            state.SetAnimation(track++, clip, true)->TrackTime = headStart += 0.13f;
        }
    }
    for (auto _ : timer) {
        for (size_t i = 0; i < states.size(); ++i) {
            states[i].Update(1.f / 60);
            states[i].Apply(skeletons[i]);
        }
        // Makes the compiler treat the poses as read, so that it cannot drop the work of writing
        // them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PoseSixtyCats)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
