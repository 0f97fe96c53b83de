/*
 * Turns an item's kind, index and amount into what the player sees: names, amounts, inline icons,
 * prices and asset paths. GetRichText prefers an inline icon and falls back on GetDisplayText,
 * which builds on GetDisplayName, and GetPriceRichText recolors the amount in that result.
 * GetSprite loads what GetSpritePath finds, either in the row of the single item or in the general
 * entry of its kind.
 */
#include "logic/items/GameItemLogic.h"

#include <fmt/format.h>

#include "core/Log.h"
#include "core/text/Format.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/BuffData.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/GameItemData.h"
#include "data/gamedata/rows/ProfileCosmeticData.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "engine/render/image/Sprite.h"
#include "engine/text/Localization.h"
#include "logic/text/TextUtils.h"

namespace qm {
namespace {

using enum GameItemType;
using Tables = GameDataContainer;

// Kinds whose items have names of their own carry the index in the term; the rest share one name
// per kind. GetDisplayName deals with the two event tokens before it comes here.
std::string NameTerm(GameItemType type, int index) {
    switch (type) {
        case CatPlayAction:
        case TileObject:
        case Cat:
        case CatSkin:
        case Feed:
        case TileObjectTheme: return fmt::format("{}/{}/Name", type, index);
        case Buff: return fmt::format("UI/Buff/{}/Name", index);
        case ProfileFrame: return fmt::format("Profile/Frame/{}/Name", index);
        case ProfileNicknameTheme: return fmt::format("Profile/NicknameTheme/{}/Name", index);
        default: return fmt::format("GameItem/{}", type);
    }
}

std::string InlineIconName(GameItemType type, int index) {
    // Cat 3 gives spr_cat_3, while Cat 0 gives an empty name, which sends GetRichText to its text
    // form.
    const auto numbered = [&](std::string_view stem) { return index >= 1 ? fmt::format("{}_{}", stem, index) : ""; };
    switch (type) {
        case Coin: return "spr_item_coin";
        case Gem: return "spr_item_gem";
        case AdSkipTicket: return "spr_ui_icon_ad";
        case SeasonExp: return "spr_item_season_exp";
        case PeddlerCoin: return "spr_item_peddler_coin";
        case Paint: return "spr_item_paint";
        case FlowerRed: return "spr_item_flower_red";
        case FlowerYellow: return "spr_item_flower_yellow";
        case FlowerBlue: return "spr_item_flower_blue";
        case CatPlayAction: return numbered("spr_item_cat_play_action");
        case Cat: return numbered("spr_cat");
        case LiveOpsToken: return numbered("spr_item_live_ops_token");
        case Buff: return numbered("spr_buff");
        default: return {};
    }
}

/// One text of a row; empty when there is no such row.
template <class Key, class Row>
std::string Cell(const OrderedMap<Key, Row>& table, Key key, std::string Row::* column) {
    const Row* row = table.Find(key);
    return row ? row->*column : std::string();
}

// The icon shared by a whole kind, used where an item has no picture of its own.
std::string IconOfKind(GameItemType type) {
    return Cell(Tables::GameItemsByType(), type, &GameItemData::IconPath);
}

}  // namespace

std::string GameItemLogic::GetDisplayName(const GameItem& item) {
    if (!IsDefined(item.Type)) {
        Log::Error("[GameItemLogic] Unsupported display name type. Type={}", item.Type);
        return {};
    }
    // Both event tokens return at once, so a missing text for them comes back empty without an
    // error.
    if (item.Type == LiveOpsToken) return Localization::Get(fmt::format("LiveOpsEvent/{}/TokenName", item.Index));
    if (item.Type == LiveOpsSeasonToken)
        return Localization::Get(fmt::format("LiveOpsEvent/{}/SeasonTokenName", item.Index));
    // A season may name its exp itself. Without such a text the common name of the kind is used.
    if (item.Type == SeasonExp) {
        std::string ownName = Localization::Get(fmt::format("SeasonPass/{}/ExpName", item.Index));
        if (!ownName.empty()) return ownName;
    }
    const std::string term = NameTerm(item.Type, item.Index);
    std::string name = Localization::Get(term);
    if (name.empty()) Log::Error("[GameItemLogic] Missing localization: {}", term);
    return name;
}

std::string GameItemLogic::GetDisplayText(const GameItem& item) {
    std::string name = GetDisplayName(item);
    if (name.empty() || item.Amount <= 0) return name;
    switch (item.Type) {
        // The amount isn't a count for these: a cosmetic's is a number of days or -1, and a buff
        // is one thing.
        case GameItemType::Buff:
        case ProfileFrame:
        case ProfileNicknameTheme: return name;
        case TileObject:
        case Cat:
        case CatSkin:
        case MoleBuilder:
        // Things that are counted read like "name x2", while the default below puts the bare
        // number after the name.
        case TileObjectTheme: return fmt::format("{} x{}", name, item.Amount);
        default: return fmt::format("{} {}", name, FormatNumber(item.Amount, "N0"));
    }
}

std::string GameItemLogic::GetRichText(GameItemType type, int index) {
    const std::string icon = InlineIconName(type, index);
    // An empty answer tells the caller that there is no inline icon.
    return icon.empty() ? icon : fmt::format("<sprite=\"{}\" index=0>", icon);
}

std::string GameItemLogic::GetRichText(const GameItem& item) {
    // Season tokens have no inline icon, so their name stands in its place and the amount follows
    // it.
    const std::string mark =
        item.Type == LiveOpsSeasonToken ? GetDisplayName(item) : GetRichText(item.Type, item.Index);
    if (!mark.empty())
        return item.Type == Buff ? mark : fmt::format("{} {}", mark, TextUtils::FormatNumber(item.Amount));
    // Without a mark the plain text is used. An item that has no name either gets the diagnostic
    // string below, so the result is never empty.
    if (std::string text = GetDisplayText(item); !text.empty()) return text;
    return fmt::format("[GameItem] Type: {}, Amount: {}, Index: {}", item.Type, item.Amount, item.Index);
}

std::string GameItemLogic::GetPriceRichText(const PlayerSaveData* save, const GameItem& price) {
    std::string text = GetRichText(price);
    const auto owned = save ? TryGetOwnedAmount(*save, price) : std::nullopt;
    // The price stays uncolored without a save, for kinds whose holdings TryGetOwnedAmount doesn't
    // know, and when the player has enough.
    if (!owned || *owned >= price.Amount) return text;
    // The amount is taken to be what follows the last blank, so an icon mark followed by 500 has
    // only the 500 colored. A text without a blank, or with the last one at its very end, is
    // colored whole.
    const auto blank = text.rfind(' ');
    const auto amountStart = blank == std::string::npos || blank + 1 == text.size() ? 0 : blank + 1;
    return fmt::format("{}<color={}>{}</color>", text.substr(0, amountStart), InsufficientAmountColorHex,
                       text.substr(amountStart));
}

std::string GameItemLogic::GetSpritePath(GameItemType type, int index) {
    // An index below 1 gives an empty path without a look at the table.
    const auto cell = [&](const auto& table, auto column) { return index >= 1 ? Cell(table, index, column) : ""; };
    switch (type) {
        // Built from the index, with the same file name as the inline icon, and not read from a
        // row.
        case CatPlayAction: return index >= 1 ? fmt::format("Art/Sprite/Item/spr_item_cat_play_action_{}", index) : "";
        case TileObject: return cell(Tables::TileObjectsByIndex(), &TileObjectData::IconPath);
        case Cat: return cell(Tables::CatsByIndex(), &CatData::IconPath);
        case CatSkin: return cell(Tables::CatSkinsByIndex(), &CatSkinData::IconPath);
        case Buff: return cell(Tables::BuffsByIndex(), &BuffData::IconPath);
        case Feed: return cell(Tables::FeedsByIndex(), &FeedData::IconPath);
        case TileObjectTheme: return cell(Tables::TileObjectThemesByIndex(), &TileObjectThemeData::IconPath);
        case ProfileFrame: return cell(Tables::ProfileFramesByIndex(), &ProfileFrameData::SpritePath);
        case ProfileNicknameTheme:
            return cell(Tables::ProfileNicknameThemesByIndex(), &ProfileNicknameThemeData::SpritePath);
        case LiveOpsToken: return cell(Tables::LiveOpsEventsByIndex(), &LiveOpsEventData::TokenIconPath);
        case LiveOpsSeasonToken: return cell(Tables::LiveOpsEventsByIndex(), &LiveOpsEventData::SeasonTokenIconPath);
        case SeasonExp: {
            // An index below 1, a missing row and an empty cell all give an empty path, and each
            // then ends in the icon of the kind.
            const std::string ownIcon = cell(Tables::SeasonsByIndex(), &SeasonData::ExpIconPath);
            return ownIcon.empty() ? IconOfKind(type) : ownIcon;
        }
        default: return IconOfKind(type);
    }
}

SpriteRef GameItemLogic::GetSprite(GameItemType type, int index) {
    return Sprite::Load(GetSpritePath(type, index));
}

SpriteRef GameItemLogic::GetTileObjectPaletteSprite(int tileObjectId, int paletteId) {
    const std::string path = GetSpritePath(TileObject, tileObjectId);
    // A recolored picture has the base path plus a suffix, so palette 2 looks for the one ending
    // in _c2. When that doesn't load, the base icon is shown instead.
    const SpriteRef variant = Sprite::Load(fmt::format("{}_c{}", path, paletteId));
    return variant ? variant : Sprite::Load(path);
}

// Only themes and the two cosmetics have prefabs here. A missing row gives an empty path, the same
// as a kind without prefabs.
std::string GameItemLogic::GetPrefabPath(GameItemType type, int index) {
    switch (type) {
        case TileObjectTheme: return Cell(Tables::TileObjectThemesByIndex(), index, &TileObjectThemeData::PrefabPath);
        case ProfileFrame: return Cell(Tables::ProfileFramesByIndex(), index, &ProfileFrameData::PrefabPath);
        case ProfileNicknameTheme:
            return Cell(Tables::ProfileNicknameThemesByIndex(), index, &ProfileNicknameThemeData::PrefabPath);
        default: return {};
    }
}

bool GameItemLogic::IsMoveEffectItem(GameItemType type, int index) {
    // The kind is tested before the lookup, because the same index in another kind has nothing to
    // do with the costume table.
    const auto* skin = type == CatSkin ? Tables::CatSkinsByIndex().Find(index) : nullptr;
    return skin && skin->SlotType == CatSkinSlotType::Effect;
}

}  // namespace qm
