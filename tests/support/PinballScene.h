#pragma once

#include <array>

#include "engine/scene/Scene.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"
#include "events/pinball/scene/SummerPinballPieces.h"

namespace qm {

/// The authored beach board, loaded beside the test's scene.
inline Handle<SummerPinballGameBoard> LoadPinballScene() {
    Scenes::Load("LiveOpsEvent5");
    return Scenes::FindComponent<SummerPinballGameBoard>(Inactive::Include);
}

/// How shots spread evenly over the launcher's sweep end on a board.
struct PinballSweep {
    static constexpr int OutletCount = 7;

    std::array<int, OutletCount> Landings{};
    int Shots = 0;
    int ForcedSettles = 0;
    int LongestSteps = 0;

    /// The launch points run from one end of the sweep to the other, at the muzzle's height.
    static PinballSweep Run(const SummerPinballGameBoard& board, int shots) {
        const SummerPinballShooter& shooter = *board.Shooter();
        const SceneObject& root = board.Object();
        const float y = Vec2(root.InverseTransformPoint(shooter.CurrentSpawnPosition())).y;
        const float muzzleX = shooter.SpawnWorldOffset().x;
        PinballSweep sweep;
        for (int shot = 0; shot < shots; ++shot) {
            const float t = static_cast<float>(shot) / static_cast<float>(shots - 1);
            const float x = shooter.LeftLocalX() + (shooter.RightLocalX() - shooter.LeftLocalX()) * t + muzzleX;
            const auto ball = SummerPinballSimulation::SimulateToCompletion(*board.Layout(), board.SimParams(), x, y,
                                                                            static_cast<uint32_t>(shot + 1));
            ++sweep.Landings.at(static_cast<size_t>(ball.OutletIndex));
            sweep.ForcedSettles += ball.WasForcedSettle ? 1 : 0;
            sweep.LongestSteps = std::max(sweep.LongestSteps, ball.Steps);
            ++sweep.Shots;
        }
        return sweep;
    }
    float Share(int outlet) const { return static_cast<float>(Landings.at(static_cast<size_t>(outlet))) / Shots; }
};

}  // namespace qm
