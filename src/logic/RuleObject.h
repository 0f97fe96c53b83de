#pragma once

#include <memory>

#include "core/Handle.h"
#include "core/ProcessState.h"
#include "logic/GameLogic.h"

namespace qm {

/// Base of the rule objects: the rules of one feature, with no window and no scene behind them. One is built without
/// arguments and does nothing in its constructor. Its subscriptions, and those to its events, end with it.
class RuleObject : public Shared {
public:
    /// For whatever must be undone outside the object as the game restarts.
    virtual void Dispose() {}

private:
    friend class RuleRegistry;
};

/// The rule objects in the order that they are made and ended in. Those from AnalyticsCounter on wait for their first
/// use.
enum class RuleSlot {
    Reward,
    FeatureUnlock,
    CatThinkingGuide,
    CatSkin,
    TutorialProgress,
    RegionUnlock,
    SeasonPass,
    StoreReviewOffer,
    WinStreak,
    Piggybank,
    Promotion,
    Peddler,
    Invite,
    Friend,
    Mail,
    LiveOpsEvent,
    DungDig,
    BearFish,
    FishMerge,
    CardShow,
    SummerPinball,
    OtterClapParty,
    SpookyCatTown,
    LiveOpsMissedReward,
    Buff,
    Feed,
    StrayFeed,
    MoleWorkshop,
    PaintWorkshop,
    CatBus,
    TownScore,
    AuthAccount,
    WeeklyScore,
    NicknameFilter,
    SaveResolve,
    ProfileCosmetic,
    Codex,
    AnalyticsCounter,
    PurchaseAdSkipTicketOffer,
    Count
};

/// What GameLogic keeps its objects in.
class RuleRegistry {
public:
    using Factory = std::shared_ptr<RuleObject> (*)();

    static bool Register(RuleSlot slot, Factory factory);
    static RuleObject& Get(RuleSlot slot);
    static void CreateAll();
    static void DisposeAll();
};

/// Defines `GameLogic::Accessor()` and enters the class in its slot. It goes in the class's own .cpp.
#define QM_RULE_OBJECT(Class, Accessor)                                                      \
    Class& GameLogic::Accessor() {                                                           \
        return static_cast<Class&>(RuleRegistry::Get(RuleSlot::Accessor));                   \
    }                                                                                        \
    [[maybe_unused]] static const bool QM_UNIQUE(IsRuleRegistered) = RuleRegistry::Register( \
        RuleSlot::Accessor, []() -> std::shared_ptr<RuleObject> { return std::make_shared<Class>(); })

}  // namespace qm
