/*
 * Flattens the game data tables into two lists for the content tests: the assets that rows name,
 * and the items that players can be offered, each with its source. For assets, the
 * Add...References functions walk the tables through one ReferenceList, which stamps every entry
 * with its table, and ExpectAssets filters the result by kind and table. For items, ItemOffers
 * gathers shop, mission, rank, season and cat rewards itself and leaves events to AddEventOffers.
 * Both read GameDataContainer, so the ContentTest constructor must have run first.
 */
#include "content/TableReferences.h"

#include <fmt/format.h>

#include "data/gamedata/AllRows.h"
#include "data/gamedata/GameDataContainer.h"

namespace qm {
namespace {

using Data = GameDataContainer;

/// Collects the references of one table after another.
class ReferenceList {
public:
    template <class Table, class Visit>
    void From(std::string_view name, const Table& table, Visit visit) {
        // Set before the visits, because Add labels each reference with the current table. The
        // table must iterate as key and row pairs; the key is dropped.
        _table = name;
        for (const auto& [key, row] : table) visit(row);
    }

    void Add(AssetKind kind, const std::string& name) { All.push_back({kind, name, _table}); }
    // For columns that may be blank. Add itself would record the empty name, and ExpectAssets
    // would then try to find an asset called "".
    void AddIfSet(AssetKind kind, const std::string& name) {
        if (!name.empty()) Add(kind, name);
    }
    void AddName(std::string_view termFolder, int index) {
        // Folder "Cat" and index 3 give the term "Cat/3/Name"; a folder may hold slashes itself,
        // as "UI/Buff" does.
        Add(AssetKind::Term, fmt::format("{}/{}/Name", termFolder, index));
    }

    std::vector<AssetReference> All;

private:
    std::string _table;
};

void AddCatReferences(ReferenceList& list) {
    using enum AssetKind;
    list.From("data_cat", Data::CatsByIndex(), [&](const CatData& cat) {
        list.Add(Sprite, cat.IconPath);
        list.Add(Template, cat.PrefabPath);
        list.Add(Skin, fmt::format("cat/{}", cat.Index));
        list.AddName("Cat", cat.Index);
    });
    list.From("data_cat_skin", Data::CatSkinsByIndex(), [&](const CatSkinData& skin) {
        list.Add(Sprite, skin.IconPath);
        list.AddIfSet(Template, skin.EffectPrefabPath);
        list.AddIfSet(Material, skin.UIEffectMaterialPath);
        list.AddName("CatSkin", skin.Index);
    });
    list.From("data_cat_skin_type", Data::CatSkinSlotTypesByType(), [&](const CatSkinSlotTypeData& slot) {
        list.Add(Sprite, slot.ActiveIconPath);
        list.Add(Sprite, slot.SilhouetteIconPath);
        list.Add(Clip, slot.PreviewAnimationName);
        list.Add(Term, slot.NameKey);
    });
    list.From("data_happiness_state", Data::HappinessStatesByIndex(), [&](const HappinessStateData& state) {
        list.Add(Sprite, state.IconPath);
        list.AddIfSet(Sprite, state.BubbleIconPath);
        list.AddIfSet(Sound, state.EntrySfxKey);
    });
    list.From("data_feed", Data::FeedsByIndex(), [&](const FeedData& feed) {
        list.Add(Sprite, feed.IconPath);
        list.Add(Sprite, feed.WorldSpritePath);
        list.AddName("Feed", feed.Index);
    });
}

void AddPuzzleReferences(ReferenceList& list) {
    using enum AssetKind;
    list.From("data_level_type", Data::LevelTypesByIndex(),
              [&](const auto& type) { list.Add(Template, type.PrefabPath); });
    list.From("data_level_mask", Data::LevelMasksByIndex(), [&](const auto& mask) { list.Add(Mask, mask.IconPath); });
    list.From("data_cat_play_action", Data::CatPlayActionsByIndex(), [&](const CatPlayActionData& toy) {
        list.Add(Sprite, toy.IconPath);
        list.AddName("CatPlayAction", toy.Index);
    });
}

void AddTownReferences(ReferenceList& list) {
    using enum AssetKind;
    list.From("data_tile_object", Data::TileObjectsByIndex(), [&](const TileObjectData& object) {
        list.Add(Sprite, object.IconPath);
        list.Add(Template, object.PrefabPath);
        list.AddName("TileObject", object.Index);
        // One reference per clip, so an object with an empty list adds none and one with three
        // clips adds three.
        for (const std::string& clip : object.SpriteAnimationList) list.Add(Clip, clip);
    });
    list.From("data_tile_object_theme", Data::TileObjectThemesByIndex(), [&](const TileObjectThemeData& theme) {
        list.Add(Sprite, theme.IconPath);
        list.Add(Template, theme.PrefabPath);
        list.AddName("TileObjectTheme", theme.Index);
    });
    list.From("data_tile_object_stat", Data::TileObjectStatsByType(), [&](const TileObjectStatData& stat) {
        list.Add(Sprite, stat.IconPath);
        list.Add(Term, stat.LabelKey);
    });
    list.From("data_tile_object_layer", Data::TileObjectLayersByType(),
              [&](const auto& layer) { list.Add(Sprite, layer.IconPath); });
    list.From("data_quick_menu", Data::QuickMenusByIndex(), [&](const QuickMenuData& entry) {
        list.Add(Sprite, entry.IconPath);
        list.Add(Term, entry.NameKey);
    });
}

void AddRewardReferences(ReferenceList& list) {
    using enum AssetKind;
    list.From("data_game_item", Data::GameItemsByType(), [&](const auto& item) { list.Add(Sprite, item.IconPath); });
    list.From("data_buff", Data::BuffsByIndex(), [&](const BuffData& buff) {
        list.Add(Sprite, buff.IconPath);
        list.AddName("UI/Buff", buff.Index);
    });
    list.From("data_shop", Data::ShopProductsByIndex(), [&](const ShopProductData& product) {
        list.AddIfSet(Sprite, product.IconPath);
        list.AddIfSet(Template, product.PrefabPath);
        // Products outside a promotion group get no name term, so a missing one is not reported
        // for them.
        if (product.PromotionGroup() != PromotionGroupType::None) list.AddName("Shop", product.Index);
    });
    list.From("data_season", Data::SeasonsByIndex(), [&](const SeasonData& season) {
        list.Add(Sprite, season.ExpIconPath);
        list.Add(Window, season.WindowPrefab);
        list.AddName("SeasonPass", season.Index);
        list.Add(Term, fmt::format("SeasonPass/{}/NameColored", season.Index));
        list.Add(Term, fmt::format("SeasonPass/{}/ExpName", season.Index));
    });
    for (const TownRankRewardTierData& tier : Data::TownRankRewardTiers()) {
        // The tiers come as plain rows without keys, which From cannot walk. The entry is pushed
        // by hand with its table name, as Add would still label it "data_season".
        list.All.push_back({Sprite, tier.IconPath, "data_town_rank_reward"});
    }
    // Builds the visitor shared by both profile tables, which differ only in term folder. The
    // folder is captured by value because the parameter is gone once the outer lambda returns; the
    // view stays valid as the callers pass literals.
    const auto cosmetic = [&](std::string_view termFolder) {
        return [&list, termFolder](const ProfileCosmeticData& row) {
            list.Add(Sprite, row.SpritePath);
            list.Add(Template, row.PrefabPath);
            list.AddName(termFolder, row.Index);
        };
    };
    list.From("data_profile_frame", Data::ProfileFramesByIndex(), cosmetic("Profile/Frame"));
    list.From("data_profile_nickname_theme", Data::ProfileNicknameThemesByIndex(), cosmetic("Profile/NicknameTheme"));
}

void AddEventReferences(ReferenceList& list) {
    using enum AssetKind;
    list.From("data_live_ops_event", Data::LiveOpsEventsByIndex(), [&](const LiveOpsEventData& event) {
        list.Add(Sprite, event.IconPath);
        list.AddIfSet(Sprite, event.TokenIconPath);
        list.AddIfSet(Sprite, event.SeasonTokenIconPath);
        list.AddIfSet(Sprite, event.CarryoverIconPath);
        list.Add(Window, event.WindowPrefab);
        list.Add(Term, event.NameKey);
    });
    list.From("data_dung_dig_poop", Data::DungDigPoopsByIndex(),
              [&](const auto& poop) { list.Add(Sprite, poop.SpritePath); });
    list.From("data_fish_merge_level", Data::FishMergeLevelsByLevel(),
              [&](const auto& fish) { list.Add(Sprite, fish.SpritePath); });
}

std::string EventSource(int event) {
    // Event 7 becomes "LiveOpsEvent:7", so offers of different events stay apart by source.
    return fmt::format("LiveOpsEvent:{}", event);
}

template <class Rows>
void AddRewards(std::vector<ItemOffer>& offers, int event, const Rows& rows) {
    for (const auto& row : rows) offers.push_back({row.Reward(), EventSource(event)});
}

template <class Row>
void AddSeasonalReward(std::vector<ItemOffer>& offers, int event, const Row& row, int amount) {
    // Each seasonal event has its own reward enum. A value with no matching game item type is
    // taken as the event's token.
    const GameItemType type = TryToGameItemType(row.RewardType).value_or(GameItemType::LiveOpsToken);
    const bool isToken = type == GameItemType::LiveOpsToken || type == GameItemType::LiveOpsSeasonToken;
    // Tokens carry the event's id as their index, whatever the row says; other items keep the
    // row's RewardIndex. In event 7, a token row with index 0 is offered with index 7.
    offers.push_back({{type, amount, isToken ? event : row.RewardIndex}, EventSource(event)});
}

template <class Milestones, class Shop>
void AddSeasonalRewards(std::vector<ItemOffer>& offers, int event, const Milestones& milestones, const Shop& shop) {
    for (const auto& [threshold, milestone] : milestones) {
        // The decltype names the CatSkin value of whichever enum this event's milestones use. A
        // negative index names no particular skin, so such a milestone gives no offer here; the
        // shop rows below are all added.
        const bool isShopsCostume =
            milestone.RewardType == decltype(milestone.RewardType)::CatSkin && milestone.RewardIndex < 0;
        if (!isShopsCostume) AddSeasonalReward(offers, event, milestone, milestone.RewardAmount);
    }
    for (const auto& [index, item] : shop) AddSeasonalReward(offers, event, item, item.RewardAmount);
}

void AddEventOffers(std::vector<ItemOffer>& offers) {
    using namespace LiveOpsEventIds;
    AddRewards(offers, DungDig, Data::DungDigStagesByStage().Values());
    for (const auto& [stage, rewards] : Data::CardShowStageRewardsByStage()) AddRewards(offers, CardShow, rewards);
    for (const auto& [level, fish] : Data::FishMergeLevelsByLevel()) {
        // Levels without a reward are skipped before Reward() is asked for.
        if (fish.HasReward()) offers.push_back({fish.Reward(), EventSource(FishMerge)});
    }
    AddRewards(offers, BearFish, Data::BearFishStagesByStage().Values());
    offers.push_back({Data::BearFishFinalReward()->Reward(), EventSource(BearFish)});
    offers.push_back({Data::BearFishBonus()->Reward(), EventSource(BearFish)});
    AddRewards(offers, OtterClapParty, Data::OtterClapPartyStagesByStage().Values());
    offers.push_back({Data::OtterClapPartyFinalReward()->Reward(), EventSource(OtterClapParty)});
    offers.push_back({Data::OtterClapPartyBonus()->Reward(), EventSource(OtterClapParty)});

    AddSeasonalRewards(offers, SummerPinball, Data::SummerPinballMilestonesByThreshold(),
                       Data::SummerPinballShopItemsByIndex());
    AddSeasonalRewards(offers, SpookyCatTown, Data::SpookyCatTownMilestonesByThreshold(),
                       Data::SpookyCatTownShopItemsByIndex());
    for (const auto& [index, offer] : Data::SpookyCatTownExchangeOffersByIndex()) {
        // Exchange offers have no single amount, so the offer is listed with its AmountMin.
        AddSeasonalReward(offers, SpookyCatTown, offer, offer.AmountMin);
    }
}

}  // namespace

ContentTest::ContentTest() {
    // GoogleTest builds a new fixture object for every test, so this call runs before each test
    // body and must stand being repeated.
    GameDataContainer::Initialize();
}

std::vector<AssetReference> AssetReferences() {
    ReferenceList list;
    AddCatReferences(list);
    AddPuzzleReferences(list);
    AddTownReferences(list);
    AddRewardReferences(list);
    AddEventReferences(list);
    return list.All;
}

void ExpectAssets(AssetKind kind, const std::vector<std::string_view>& tables,
                  const std::function<bool(const std::string&)>& exists) {
    // Built once per call and scanned again for each table, so the order of the tables does not
    // matter.
    const std::vector<AssetReference> references = AssetReferences();
    for (const std::string_view table : tables) {
        int checked = 0;
        for (const AssetReference& reference : references) {
            if (reference.Kind != kind || reference.Table != table) continue;
            // EXPECT rather than ASSERT lets the loop go on, so one run reports every missing
            // asset.
            EXPECT_TRUE(exists(reference.Name)) << table << " names \"" << reference.Name << "\", which is missing";
            ++checked;
        }
        // Without this, a misspelt table name or a table with no rows would match nothing and pass
        // unnoticed.
        EXPECT_GT(checked, 0) << table << " names nothing of this kind";
    }
}

// An item appears once for each way to get it, so duplicates with different sources are expected
// and callers must not treat the list as a set.
std::vector<ItemOffer> ItemOffers() {
    std::vector<ItemOffer> offers;
    for (const auto& [index, product] : Data::ShopProductsByIndex()) {
        const bool isGift = product.PromotionGroup() == PromotionGroupType::GlobalOpenGift;
        // The gift test comes first, so a gift product in the Package category is still listed as
        // "GlobalOpenGift".
        const char* source = isGift ? "GlobalOpenGift" : product.Category == ShopCategory::Package ? "Package" : "Shop";
        for (const GameItem& item : product.Rewards) offers.push_back({item, source});
    }
    for (const auto& [index, entry] : Data::PeddlerPoolByIndex()) offers.push_back({entry.Reward(), "Peddler"});
    for (const auto& [index, mission] : Data::InviteMissionsByIndex())
        offers.push_back({mission.CreateRewardItem(), "Invite"});
    for (const TownRankRewardTierData& tier : Data::TownRankRewardTiers()) {
        for (const GameItem& item : tier.Rewards) offers.push_back({item, "TownRank"});
    }
    for (const auto& [season, levels] : Data::SeasonRewardsBySeasonIndex()) {
        for (const SeasonRewardData& level : levels) {
            // The free track keeps its season in the source, as in "SeasonPass:4", while paid
            // rewards of all seasons share "PaidPass".
            offers.push_back({level.FreeReward(), fmt::format("SeasonPass:{}", season)});
            offers.push_back({level.PaidReward(), "PaidPass"});
        }
    }
    for (const auto& [index, cat] : Data::CatsByIndex()) {
        const GameItem item{GameItemType::Cat, 1, index};
        // A stage cat gets two offers, "ArrowGame" and "StrayFeed"; a cat whose source is
        // StrayFeed alone gets one, and any other cat gets none here.
        if (cat.IsStageCat()) offers.push_back({item, "ArrowGame"});
        if (cat.IsStageCat() || cat.AcquisitionSource == CatAcquisitionSource::StrayFeed)
            offers.push_back({item, "StrayFeed"});
    }
    AddEventOffers(offers);
    return offers;
}

}  // namespace qm
