#include <gmock/gmock.h>

#include "engine/text/WorldLabel.h"
#include "engine/tilemap/Tilemap.h"
#include "support/EngineTest.h"
#include "town/worldui/HudCover.h"

namespace qm {
namespace {

using HudCoverTest = EngineTest;

TEST_F(HudCoverTest, ASignpostFadesWhileTheCountersLieOverItAndComesBackAfter) {
    Make(R"(<Camera main="true" position="0 0 -10" orthographicSize="5"/>)");
    const auto sign = Make(R"(
        <Tilemap name="Sign"><FadesUnderHud/><WorldLabel name="RegionName" text="Market Lane" box="140 36"/></Tilemap>)");
    const auto label = sign->GetComponentInChildren<WorldLabel>();
    const auto post = sign->GetComponent<Tilemap>();

    const Rect elsewhere{{0, 0}, {10, 10}};
    HudCover::Set(std::span(&elsewhere, 1));
    RunFor(0.5f);
    EXPECT_EQ(label->Color().A, 1);

    const Rect everywhere{{-1e4f, -1e4f}, {1e4f, 1e4f}};
    HudCover::Set(std::span(&everywhere, 1));
    RunFor(0.05f);
    EXPECT_GT(label->Color().A, 0.15f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(label->Color().A, 0.15f);
    EXPECT_FLOAT_EQ(post->Color().A, 0.15f);

    HudCover::Clear();
    RunFor(0.5f);
    EXPECT_EQ(label->Color().A, 1);
}

}  // namespace
}  // namespace qm
