/*
 * Loads feature unlocks, quick menus, tutorials, game items, buffs and invite missions, one row
 * type for each table. The parsers differ mainly in how they treat an enum cell that does not
 * parse: where the row would mean nothing without it they return nullopt and the row is left out,
 * while a buff falls back to None. Feature unlocks and game items are keyed by their enum value,
 * the others by the Index column.
 */
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/BuffData.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/gamedata/rows/GameItemData.h"
#include "data/gamedata/rows/InviteMissionData.h"
#include "data/gamedata/rows/QuickMenuData.h"
#include "data/gamedata/rows/TutorialData.h"

namespace qm::GameDataLoader {

OrderedMap<FeatureType, FeatureUnlockData> LoadFeatureUnlocks(const TableSource& source) {
    const TableFile file(source, "data_feature_unlock");
    const auto parse = [&](const TableRow& row) -> std::optional<FeatureUnlockData> {
        const auto feature =
            Cells::ParseEnumOrWarn<FeatureType>(row.Text("UnlockFeature"), "UnlockFeature", file.FileName());
        // The feature is the key of the row, so there is nothing to store it under without one.
        // Returning here also means that ConditionType is not examined in such a row.
        if (!feature) return std::nullopt;
        const auto condition = Cells::ParseEnumOrWarn<FeatureUnlockConditionType>(row.Text("ConditionType"),
                                                                                  "ConditionType", file.FileName());
        // No default condition is put in, since that would unlock the feature under a rule the
        // table does not state.
        if (!condition) return std::nullopt;
        return FeatureUnlockData{
            .Feature = *feature,
            .Comment = row.Text("Comment"),
            .ConditionType = *condition,
            .ConditionValue = row.Int("ConditionValue"),
        };
    };
    // `parse` holds `file` by reference for its messages, which works because the table is built
    // before this function returns.
    return file.Keyed("feature unlock rows", &FeatureUnlockData::Feature, parse, AnyKey);
}

KeyedTable<QuickMenuData> LoadQuickMenus(const TableSource& source) {
    const auto parse = [](const TableRow& row) -> std::optional<QuickMenuData> {
        // Index is read before the enum so that the warning can name the row as well as the file.
        const int index = row.Int("Index");
        const auto feature = Cells::ParseEnumOrWarn<FeatureType>(row.Text("UnlockFeature"), "UnlockFeature",
                                                                 fmt::format("data_quick_menu.csv Index={}", index));
        // A menu entry whose feature does not parse is left out and does not appear as an entry
        // without a lock.
        if (!feature) return std::nullopt;
        return QuickMenuData{
            .Index = index,
            .Comment = row.Text("Comment"),
            .SortOrder = row.Int("SortOrder"),
            .IconPath = row.Text("IconPath"),
            .NameKey = row.Text("NameKey"),
            .UnlockFeature = *feature,
            .FocusTileObjectId = row.Int("FocusTileObjectId"),
        };
    };
    return TableFile(source, "data_quick_menu").Keyed("quick menu rows", &QuickMenuData::Index, parse);
}

KeyedTable<TutorialData> LoadTutorials(const TableSource& source) {
    return TableFile(source, "data_tutorial").Keyed("tutorial rows", &TutorialData::Index, [](const TableRow& row) {
        return TutorialData{.Index = row.Int("Index"), .Comment = row.Text("Comment")};
    });
}

OrderedMap<GameItemType, GameItemData> LoadGameItems(const TableSource& source) {
    const TableFile file(source, "data_game_item");
    const auto parse = [&](const TableRow& row) -> std::optional<GameItemData> {
        const auto type =
            Cells::ParseEnumOrWarn<GameItemType>(row.Text("GameItemType"), "GameItemType", file.FileName());
        // The item type is the key, so a row with an unknown type cannot be kept. Comment and
        // IconPath are taken as they are, even when empty.
        if (!type) return std::nullopt;
        return GameItemData{.ItemType = *type, .Comment = row.Text("Comment"), .IconPath = row.Text("IconPath")};
    };
    return file.Keyed("game items", &GameItemData::ItemType, parse, AnyKey);
}

KeyedTable<BuffData> LoadBuffs(const TableSource& source) {
    return TableFile(source, "data_buff").Keyed("buffs", &BuffData::Index, [](const TableRow& row) {
        // SourceType does not decide whether the row is kept: a missing cell reads as None, and
        // None is also the fallback for a name that does not parse. The three Param cells are
        // stored as plain numbers, with no check against the source type.
        return BuffData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .SourceType = Cells::ParseEnumOr(row.Text("SourceType", "None"), "BuffSourceType", BuffSourceType::None),
            .IconPath = row.Text("IconPath"),
            .Param0 = row.Float("Param0"),
            .Param1 = row.Float("Param1"),
            .Param2 = row.Float("Param2"),
        };
    });
}

KeyedTable<InviteMissionData> LoadInviteMissions(const TableSource& source) {
    const TableFile file(source, "data_invite_mission");
    const auto parse = [&](const TableRow& row) -> std::optional<InviteMissionData> {
        const auto mission =
            Cells::ParseEnumOrError<InviteMissionType>(row.Text("MissionType"), "InviteMissionType", file.FileName());
        // Both enums have to parse. A bad mission type ends the row before the reward type is
        // looked at, so a row with two bad names has only the first reported.
        if (!mission) return std::nullopt;
        const auto reward = Cells::ParseEnumOrError<InviteMissionRewardType>(
            row.Text("RewardType"), "InviteMissionRewardType", file.FileName());
        if (!reward) return std::nullopt;
        // A missing RewardIndex becomes UnresolvedRewardIndex, so later code can tell a cell that
        // was not filled in by comparing with that constant. TargetValue and RewardAmount are read
        // without a lower limit.
        return InviteMissionData{
            .Index = row.Int("Index"),
            .MissionType = *mission,
            .TargetValue = row.Int("TargetValue"),
            .RewardType = *reward,
            .RewardIndex = row.Int("RewardIndex", InviteMissionData::UnresolvedRewardIndex),
            .RewardAmount = row.Int("RewardAmount"),
        };
    };
    return file.Keyed("invite mission rows", &InviteMissionData::Index, parse, 0);
}

}  // namespace qm::GameDataLoader
