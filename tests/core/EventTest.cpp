/*
 * Exercises events and handles whose objects die or change in mid-use, then enum names, rounding
 * and colour text. Listener serves the first two: its death must drop its subscriptions and turn
 * handles to it false.
 */
#include "core/Event.h"

#include <gtest/gtest.h>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Error.h"
#include "core/Math.h"

namespace qm {
namespace {

struct Listener : Tracked {
    void Hear(int value) { Sum += value; }
    void Count() { ++Calls; }

    int Sum = 0;
    int Calls = 0;
};

TEST(Event, RemovesByOwnerAndMethodAndDropsDeadOwners) {
    Event<int> event;
    Listener kept;
    event.Subscribe(&kept, &Listener::Hear);
    // Repeating an owner and method adds nothing: Raise(3) brings Sum to 3, not 6.
    event.Subscribe(&kept, &Listener::Hear);
    event.Subscribe(&kept, &Listener::Count);
    {
        Listener gone;
        event.Subscribe(&gone, &Listener::Hear);
    }
    event.Raise(3);
    event.Unsubscribe(&kept, &Listener::Hear);
    event.Raise(4);

    EXPECT_EQ(kept.Sum, 3);
    EXPECT_EQ(kept.Calls, 2);
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, MayBeChangedReenteredAndDestroyedWhileFiring) {
    auto event = std::make_unique<Event<int>>();
    std::string heard;
    Subscription removed, added;
    const Subscription first = event->Watch([&](int depth) {
        heard += "a";
        if (depth > 0) return;
        removed.Run();
        added = event->Watch([&] { heard += "n"; });
        // The nested raise runs a, b and the new n, but not the removed x. The outer raise then
        // still reaches b although its event is gone, and passes over n, which was added after it
        // began: "a", "abn", "b".
        event->Raise(1);
        event.reset();
    });
    removed = event->Watch([&] { heard += "x"; });
    const Subscription last = event->Watch([&] { heard += "b"; });

    event->Raise(0);
    EXPECT_EQ(heard, "aabnb");
}

TEST(Handle, IsFalseAndThrowsOnceItsObjectIsGone) {
    auto listener = std::make_unique<Listener>();
    const Handle handle(listener.get());
    const Handle copy = handle;
    handle->Count();
    listener.reset();

    EXPECT_FALSE(handle);
    // Two handles to the same object stay equal after its death.
    EXPECT_TRUE(handle == copy);
    EXPECT_THROW(handle->Count(), DeadHandleError);
}

// Values follow C++ counting: Playful is 0, Sleepy 8 and Hungry 9. Mood{3} has no name and prints
// as its number.
QM_ENUM(Mood, Calm = -1, Playful, Sleepy = 1 << 3, Hungry);

TEST(Enum, KnowsItsNamesAndValues) {
    EXPECT_EQ(fmt::format("{} {} {}", Mood::Playful, Mood::Hungry, Mood{3}), "Playful Hungry 3");
    EXPECT_EQ(ParseEnum<Mood>("sleepy", true), Mood::Sleepy);
    EXPECT_EQ(ParseEnum<Mood>("sleepy"), std::nullopt);
    EXPECT_EQ(EnumValues<Mood>().size(), 4u);
}

TEST(Math, RoundsAsItsNameSaysAndNeverOverflows) {
    EXPECT_EQ(RoundHalfToEven(2.5), 2);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(FloorToInt(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(SaturatingAdd(std::numeric_limits<int>::max() - 1, 5), std::numeric_limits<int>::max());
    // 2.25 is exact in binary, so the tie goes to the even digit, giving 2.2. The format applies
    // to both components.
    EXPECT_EQ(fmt::format("{:.1f}", Vec2(1, 2.25f)), "(1.0, 2.2)");
}

TEST(Color, ParsesAndSurvivesHsv) {
    // Each short digit is doubled, and a missing alpha reads as FF.
    EXPECT_EQ(Color::Parse("#f80")->ToHex(true), "FF8800FF");
    EXPECT_EQ(Color::Parse("coral"), Colors::Coral);
    for (const char* bad : {"", "#", "#12345", "#GG0000", "F2836B"}) EXPECT_FALSE(Color::Parse(bad)) << bad;
    for (const Color felt : {Colors::Coral, Colors::Mint, Colors::Sky, Colors::Lilac, Colors::Grass, Colors::Gray}) {
        EXPECT_EQ(Color::FromHsv(felt.ToHsv()).ToHex(), felt.ToHex());
    }
}

}  // namespace
}  // namespace qm
