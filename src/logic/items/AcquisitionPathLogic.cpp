/*
 * Turns an item's acquisition rows from the game data into lines of icon and label. GetDisplays
 * finds the rows through ResolvePaths and hands them to TryBuildDisplay, which picks the icon and
 * the source name by path type, and Display then puts the localized label together. A path whose
 * event, season or cat portrait can't be found is logged and dropped, while a missing icon or
 * source name is only logged and the line still shows.
 */
#include "logic/items/AcquisitionPathLogic.h"

#include <set>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "engine/render/image/Sprite.h"
#include "engine/text/Localization.h"
#include "logic/text/LocalizeExtensions.h"

namespace qm {

namespace AcquisitionPathLogic {
namespace {

constexpr std::string_view ShopIconPath = "Art/Sprite/UI/spr_ui_icon_shop";
constexpr std::string_view PeddlerIconPath = "Art/Sprite/UI/spr_ui_icon_peddler";
constexpr std::string_view InviteIconPath = "Art/Sprite/UI/spr_ui_icon_friend";
constexpr std::string_view TownRankIconPath = "Art/Sprite/UI/TownRank/spr_ui_icon_rank_enter";
constexpr std::string_view ArrowGameIconPath = "Art/Sprite/UI/spr_ui_icon_play";
constexpr std::string_view StrayFeedIconPath = "Art/Sprite/UI/spr_ui_icon_stray_feeding_station";

// Paths already reported, so that a missing icon is logged once and not each time a line with it
// is built.
ProcessState<std::set<std::string>> ReportedMissingIcons;

SpriteRef LoadIcon(std::string_view path) {
    // An empty path counts as having no icon and isn't reported.
    if (path.empty()) return nullptr;
    SpriteRef icon = Sprite::Load(path);
    if (!icon && ReportedMissingIcons->emplace(path).second) {
        Log::Error("[AcquisitionPathLogic] Missing acquisition icon: {}", path);
    }
    return icon;
}

std::string SourceName(std::string_view term) {
    std::string name = Localization::Get(term);
    if (name.empty()) Log::Error("[AcquisitionPathLogic] Missing localization: {}", term);
    return name;
}

/// `sourceTerm` names what fills the label's SOURCE.
AcquisitionPathDisplay Display(AcquisitionPathType type, bool hasCatWording, std::string_view iconPath,
                               std::string_view sourceTerm = {}) {
    std::string label =
        Localization::Get(fmt::format("UI/Preview/Acquisition/{}{}", hasCatWording ? "Cat/" : "", type));
    // Without a source term the text is used just as it was looked up.
    if (!sourceTerm.empty()) label = ReplaceLocalize(label, "SOURCE", SourceName(sourceTerm));
    return {LoadIcon(iconPath), std::move(label)};
}

// The span views the row's own list and copies nothing, so it must not outlive the game data. An
// unknown index gives an empty span.
std::span<const AcquisitionPath> PathsOf(const auto& table, int index) {
    const auto* row = table.Find(index);
    return row ? std::span(row->AcquisitionPaths) : std::span<const AcquisitionPath>();
}

}  // namespace

bool SupportsAcquisitionPath(GameItemType type) {
    return type == GameItemType::TileObject || type == GameItemType::Cat || type == GameItemType::CatSkin;
}

// Covers the same three kinds as SupportsAcquisitionPath. Other kinds get an empty span, so
// GetDisplays returns no lines for them.
std::span<const AcquisitionPath> ResolvePaths(GameItemType type, int index) {
    switch (type) {
        case GameItemType::TileObject: return PathsOf(GameDataContainer::TileObjectsByIndex(), index);
        case GameItemType::Cat: return PathsOf(GameDataContainer::CatsByIndex(), index);
        case GameItemType::CatSkin: return PathsOf(GameDataContainer::CatSkinsByIndex(), index);
        default: return {};
    }
}

std::vector<AcquisitionPathDisplay> GetDisplays(GameItemType type, int index) {
    std::vector<AcquisitionPathDisplay> displays;
    for (const AcquisitionPath& path : ResolvePaths(type, index)) {
        if (auto display = TryBuildDisplay(type, index, path)) displays.push_back(*std::move(display));
    }
    return displays;
}

// The owner is the item whose preview is shown. The path's source matters only to LiveOpsEvent and
// SeasonPass, which use it as a table index; GlobalOpenGift looks at the owner instead.
std::optional<AcquisitionPathDisplay> TryBuildDisplay(GameItemType ownerType, int ownerIndex,
                                                      const AcquisitionPath& path) {
    using enum AcquisitionPathType;
    const bool isCat = ownerType == GameItemType::Cat;
    const auto [type, source] = path;
    switch (type) {
        case Shop: return Display(type, isCat, ShopIconPath);
        case Peddler: return Display(type, isCat, PeddlerIconPath);
        case TownRank: return Display(type, isCat, TownRankIconPath);
        // Only the cat wording gets a source name; for other owners the term is empty and Display
        // skips the replacement.
        case Invite: return Display(type, isCat, InviteIconPath, isCat ? "UI/Invite/Title" : "");
        // This type and StrayFeed take the cat wording whatever the owner is.
        case ArrowGame: return Display(type, true, ArrowGameIconPath);
        case StrayFeed: return Display(type, true, StrayFeedIconPath, "UI/StrayFeed/Title");
        case LiveOpsEvent:
            if (const auto* event = GameDataContainer::LiveOpsEventsByIndex().Find(source)) {
                return Display(type, isCat, event->IconPath, fmt::format("UI/LiveOpsEvent/{}/Title", source));
            }
            Log::Error("[AcquisitionPathLogic] Missing LiveOpsEventData for AcquisitionPath LiveOpsEvent:{}", source);
            return std::nullopt;
        case SeasonPass:
            // An index below 1 is refused even if the table has a row for it.
            if (const auto* season = GameDataContainer::SeasonsByIndex().Find(source); season && source >= 1) {
                return Display(type, isCat, season->ExpIconPath, fmt::format("SeasonPass/{}/Name", source));
            }
            Log::Error("[AcquisitionPathLogic] Missing SeasonData for AcquisitionPath SeasonPass:{}", source);
            return std::nullopt;
        case GlobalOpenGift:
            // The icon is the owner's own portrait, so the owner must be a cat that has a row and
            // a non-empty icon path. The row is looked up before isCat is tested, so for another
            // kind it may be an unrelated cat, which the condition then rejects.
            if (const auto* cat = GameDataContainer::CatsByIndex().Find(ownerIndex);
                isCat && cat && !cat->IconPath.empty()) {
                return Display(type, true, cat->IconPath, "UI/GlobalOpenGift/Title");
            }
            Log::Error(
                "[AcquisitionPathLogic] GlobalOpenGift 경로의 고양이 초상화를 찾지 못했습니다. Type={}, Index={}",
                ownerType, ownerIndex);
            return std::nullopt;
        default: Log::Error("[AcquisitionPathLogic] Unsupported acquisition type: {}", type); return std::nullopt;
    }
}

}  // namespace AcquisitionPathLogic

}  // namespace qm
