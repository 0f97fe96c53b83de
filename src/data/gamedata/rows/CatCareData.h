#pragma once

#include <string>

#include "core/Enum.h"

namespace qm {

QM_ENUM(HappinessState, VeryUnhappy, Unhappy, Neutral, Happy, VeryHappy);
QM_ENUM(FeedSourceType, Farming, Shop);
QM_ENUM(FeedGainFormulaType, TargetDiv, Flat);

/// A band of happiness, and how it colours a cat's behaviour.
struct HappinessStateData {
    int Index = -1;
    std::string Comment{};
    int MaxValue = -1;
    std::string IconPath{};
    std::string EntrySfxKey{};
    bool IsUnhappy = false;
    bool ShowHungerMessage = false;
    std::string BubbleIconPath{};
    float MoveWeightMul = 1;
    float RestWeightMul = 1;
    float FeederBoostMul = 1;
    float InteractionStartMul = 1;
    float TargetingCadenceMul = 1;
    float MoveSpeedMul = 1;

    HappinessState State() const { return static_cast<HappinessState>(Index); }
    bool HasUpperBound() const { return MaxValue >= 0; }
};

/// A kind of cat food. A flat feed gives `FlatAmount`; the other closes a share of the gap to `FormulaTarget`.
struct FeedData {
    int Index = 0;
    std::string Comment{};
    FeedSourceType SourceType = FeedSourceType::Farming;
    FeedGainFormulaType GainFormulaType = FeedGainFormulaType::TargetDiv;
    int FormulaTarget = 0;
    int FormulaDivisor = 1;
    int FormulaMin = 0;
    int FlatAmount = 0;
    int AmountPerHarvest = 0;
    std::string IconPath{};
    std::string WorldSpritePath{};
    int SortOrder = 0;
    int ShopIndex = 0;

    bool IsShopFeed() const { return SourceType == FeedSourceType::Shop; }
};

struct FeedConfigData {
    int SpawnIntervalSec = 21600;
    int SlotMaxRegisterCount = 100;
    int CatEatCooldownSec = 3600;
    int Slot2UnlockGemPrice = 30;
    int Slot3UnlockGemPrice = 60;
    int StrayFeedArrivalIntervalSec = 21600;
    int StrayFeedPoolSize = 20;
};

struct CatPoopConfigData {
    int MaxPoopCount = 10;
    int CleanupHappinessGain = 5;
    float EffectRadiusCells = 1.5f;
    float ExitMarginCells = 0.5f;
    float EmojiIntervalSec = 3;
    float ReactionPollIntervalSec = 0.25f;
};

struct CatBusConfigData {
    int SeatCount = 5;
    int TripDurationSec = 9000;
    int MissingChancePercent = 50;
    int PreferredFlowerChancePercent = 50;
    int ReturnFlowerMin = 1;
    int ReturnFlowerMax = 2;
    int MissingFlowerChancePercent = 50;
    int MissingFlowerAmount = 1;
    int MissingQueueCapacity = 20;
    int PackageExtraSlotCount = 1;
};

/// A toy that the player and a cat play with. Each play gives the three parameters its own meaning.
struct CatPlayActionData {
    int Index = 0;
    std::string Name{};
    std::string IconPath{};
    int SuccessRewardAmount = 0;
    int LevelTypeIndex = 0;
    int GridSize = 9;
    bool IsGridHintActive = false;
    int RequiredLevel = 0;
    float Param0 = 0;
    float Param1 = 0;
    float Param2 = 0;
};

}  // namespace qm
