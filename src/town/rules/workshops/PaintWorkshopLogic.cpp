/*
 * Lists the palettes on offer for objects and themes, turns a stored colour reference into slot
 * colours, and charges paint for recolouring a placed object. The two paint entry points do their
 * own checks and then share one routine that spends, writes the colour, adds weekly score and
 * raises the event, in that order. A random colour is kept as a seed with channel masks and is
 * rebuilt from the original palette whenever it is resolved. Reverting writes a colour without
 * payment, and extraction trades equal numbers of the flower colours for paint.
 */
#include "town/rules/workshops/PaintWorkshopLogic.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectColorData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/workshops/PlacementLookup.h"

namespace qm {
namespace {

constexpr std::string_view LogName = "PaintWorkshopLogic";

bool HasPalette(int tileObjectId, int paletteIndex) {
    return GameDataContainer::GetTileObjectPalette(tileObjectId, paletteIndex) != nullptr;
}

// A null slot row counts as having no groups, so callers can pass a lookup result straight in.
bool HasHueGroups(const TileObjectColorSlotData* colorSlot) {
    return colorSlot && PaintRandomHue::HasAnyGroup(colorSlot->RandomHueGroups);
}

/// Never 0, which stands for a plain palette.
int RollSeed() {
    int seed = 0;
    while (seed == 0) seed = Random::Shared().Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return seed;
}

// Pays one colour at a time, so the amount must be covered by every colour before the first is
// spent. TryExtract ensures this by passing the least of the counts.
bool SpendFlowers(PlayerSaveData& save, int amountOfEach) {
    for (const FlowerColor color : EnumValues<FlowerColor>()) {
        const GameItem flowers{ToGameItemType(color), amountOfEach};
        if (GameLogic::Reward().SpendGameItem(save, flowers, GameItemSource::FlowerExtract)) continue;
        Log::Error(
            "[PaintWorkshopLogic] TryExtract: {} {} 소비 실패(계약 위반 — n은 min 이하여야 한다). 부분 차감 상태로 "
            "중단.",
            flowers.Type, amountOfEach);
        return false;
    }
    return true;
}

}  // namespace

QM_RULE_OBJECT(PaintWorkshopLogic, PaintWorkshop);

// The flag in the object's row is not enough: the colour slot row and both the grayscale and
// original palettes must exist too. Random colours rely on this, as they start from the original
// palette.
bool PaintWorkshopLogic::IsPaintable(int tileObjectId) const {
    const auto* object = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    return object && object->IsPaintable && GameDataContainer::GetTileObjectColorSlot(tileObjectId) &&
           HasPalette(tileObjectId, PaintPaletteIds::Grayscale) && HasPalette(tileObjectId, PaintPaletteIds::Original);
}

// Without a slot in some group, a seed would have nothing to move and the player would pay for an
// unchanged look.
bool PaintWorkshopLogic::SupportsRandomColor(int tileObjectId) const {
    return IsPaintable(tileObjectId) && HasHueGroups(GameDataContainer::GetTileObjectColorSlot(tileObjectId));
}

// Does not ask whether the object is paintable, unlike GetTileObjectPaletteOptions; it lists
// whatever palettes the tables hold.
std::vector<PaintColorOption> PaintWorkshopLogic::GetColorOptions(int tileObjectId) const {
    std::vector<PaintColorOption> options;
    for (const auto& palette : GameDataContainer::GetTileObjectPalettes(tileObjectId)) {
        options.push_back({.PaletteIndex = palette.PaletteIndex,
                           .Cost = CalculatePaintCost(palette.PaletteIndex),
                           .Colors = {palette.Colors.begin(), palette.Colors.end()},
                           .Comment = palette.Comment,
                           .RepresentativeColor = palette.RepresentativeColor()});
    }
    return options;
}

// The option shows the original colours under a white chip, unless the object already wears a
// random colour; then it shows that variant, with a chip taken from it. Without an original
// palette it stays grey and has no colours.
PaintColorOption PaintWorkshopLogic::BuildRandomOption(int tileObjectId, const PaintColorRef& current) const {
    PaintColorOption option{
        .PaletteIndex = PaintPaletteIds::Random, .Cost = RandomPaintCost, .RepresentativeColor = MissingPaletteGray};
    const auto* original = GameDataContainer::GetTileObjectPalette(tileObjectId, PaintPaletteIds::Original);
    if (!original) return option;

    PaintRandomHue::SlotColors colors = original->Colors;
    option.RepresentativeColor = RandomPaletteChipWhite;
    if (current.PaletteIndex == PaintPaletteIds::Random) {
        // If the worn colour cannot be resolved, the original colours set above remain.
        if (const auto worn = ResolvePalette(tileObjectId, current); worn.IsResolved()) colors = worn.Colors;
        // The slot number comes from the tables and indexes a fixed array, so it is clamped into
        // range first.
        const int slot = std::clamp(original->RepresentativeSlot, 0, PaintRandomHue::SlotCount - 1);
        option.RepresentativeColor = PaletteChipColor::Resolve(colors[slot], colors);
    }
    option.Colors.assign(colors.begin(), colors.end());
    return option;
}

std::vector<PaletteOption> PaintWorkshopLogic::GetTileObjectPaletteOptions(int tileObjectId) const {
    if (!IsPaintable(tileObjectId)) return {};
    std::vector<PaletteOption> options;
    for (const auto& palette : GameDataContainer::GetTileObjectPalettes(tileObjectId))
        options.push_back({palette.PaletteIndex, palette.RepresentativeColor()});
    return options;
}

// Offers a palette only if every paintable member of the theme has it. If one member has palettes
// 1, 2 and 3 and another 1, 3 and 4, the options are 1 and 3.
std::vector<PaletteOption> PaintWorkshopLogic::GetThemePaletteOptions(int themeIndex) const {
    std::vector<int> memberIds;
    for (const auto& member : GameDataContainer::GetThemeMemberCounts(themeIndex)) {
        if (IsPaintable(member.TileObject->Index)) memberIds.push_back(member.TileObject->Index);
    }
    if (memberIds.empty()) return {};

    std::vector<PaletteOption> options;
    // Walking the first member's palettes is enough, because a palette shared by all must be among
    // them.
    for (const auto& palette : GameDataContainer::GetTileObjectPalettes(memberIds.front())) {
        const int index = palette.PaletteIndex;
        if (std::ranges::all_of(memberIds, [index](int id) { return HasPalette(id, index); }))
            options.push_back({index, PickMostVividRepresentativeColor(memberIds, index)});
    }
    // Until here the order is that of the first member's rows.
    std::ranges::sort(options, {}, &PaletteOption::PaletteIndex);
    return options;
}

std::vector<int> PaintWorkshopLogic::GetThemePaletteIndices(int themeIndex) const {
    std::vector<int> indices;
    for (const PaletteOption& option : GetThemePaletteOptions(themeIndex)) indices.push_back(option.PaletteIndex);
    // With fewer than two shared palettes there is nothing to choose between, so the list is the
    // original palette alone, even if the one shared palette was another.
    return indices.size() < 2 ? std::vector{PaintPaletteIds::Original} : indices;
}

// White is returned only when none of the objects has the palette. On equal saturation the earlier
// object wins.
Color32 PaintWorkshopLogic::PickMostVividRepresentativeColor(std::span<const int> tileObjectIds, int paletteIndex) {
    Color32 mostVivid{255, 255, 255, 255};
    // Starts below 0 so that a pure grey, whose saturation is 0, still replaces the white.
    float bestSaturation = -1;
    for (const int tileObjectId : tileObjectIds) {
        const auto* palette = GameDataContainer::GetTileObjectPalette(tileObjectId, paletteIndex);
        if (!palette) continue;
        const Color32 color = palette->RepresentativeColor();
        if (const float saturation = Color::FromBytes(color).ToHsv().S; saturation > bestSaturation) {
            mostVivid = color;
            bestSaturation = saturation;
        }
    }
    return mostVivid;
}

// A random colour is looked up under the original palette's index, and its seed is then applied to
// those colours. A failure is logged with the index actually looked up, and is returned to the
// caller in the result.
PaletteResolveResult PaintWorkshopLogic::ResolvePalette(int tileObjectId, const PaintColorRef& color) const {
    const int paletteIndex =
        color.PaletteIndex == PaintPaletteIds::Random ? PaintPaletteIds::Original : color.PaletteIndex;
    const auto* colorSlot = GameDataContainer::GetTileObjectColorSlot(tileObjectId);
    auto result = ResolvePalette(GameDataContainer::GetTileObjectPalette(tileObjectId, paletteIndex), colorSlot);
    if (!result.IsResolved()) {
        Log::Error("[PaintWorkshopLogic] ResolvePalette 실패: TileObjectId={}, PaletteIndex={}, Failure={}",
                   tileObjectId, paletteIndex, result.Failure);
    } else if (color.IsRandom()) {
        // The slot row can be read without a check here, since a resolved result means it was
        // found. The groups come from the table, but the masks and the seed come from the colour
        // itself.
        result.Colors = PaintRandomHue::Apply(result.Colors, PaintRandomHue::ParseGroups(colorSlot->RandomHueGroups),
                                              BuildChannelList(color), color.RandomSeed);
    }
    return result;
}

// A missing palette is reported ahead of a missing slot row when both are absent.
PaletteResolveResult PaintWorkshopLogic::ResolvePalette(const TileObjectPaletteData* palette,
                                                        const TileObjectColorSlotData* colorSlot) {
    if (!palette) return {.Failure = PaletteResolveFailure::PaletteMissing};
    if (!colorSlot) return {.Failure = PaletteResolveFailure::ColorSlotMissing};
    return {.Colors = palette->Colors, .SlotCount = colorSlot->SlotCount};
}

PaintRandomHue::SlotColors PaintWorkshopLogic::BuildMissingPalette() {
    PaintRandomHue::SlotColors colors;
    colors.fill(MissingPaletteGray);
    return colors;
}

// Unpacks the colour's masks into the list that PaintRandomHue takes, where group 1 sits at index
// 0. A colour that carries no masks at all moves hue in every group.
PaintRandomHue::GroupChannels PaintWorkshopLogic::BuildChannelList(const PaintColorRef& color) {
    PaintRandomHue::GroupChannels channels{};
    for (int group = 1; group <= PaintColorRef::MaxGroupCount; ++group)
        channels[group - 1] = color.GetGroupChannels(group);
    if (channels == PaintRandomHue::GroupChannels{}) channels.fill(PaintRandomHue::ChannelHue);
    return channels;
}

// The masks are read from the table at the moment of the roll and packed into the colour, so a
// later change to the table's masks does not alter colours already rolled. An object without hue
// groups gets its original colour instead.
PaintColorRef PaintWorkshopLogic::BuildRandomColor(int tileObjectId) const {
    const auto* colorSlot = GameDataContainer::GetTileObjectColorSlot(tileObjectId);
    if (!HasHueGroups(colorSlot)) return PaintColorRef::Original();
    const auto channels = PaintRandomHue::ParseChannelsByGroup(colorSlot->RandomChannelsByGroup);
    return {PaintPaletteIds::Random, RollSeed(), PaintColorRef::PackChannels(channels)};
}

// Grayscale is free; every other palette costs the same.
int PaintWorkshopLogic::CalculatePaintCost(int targetPaletteIndex) {
    return targetPaletteIndex == PaintPaletteIds::Grayscale ? 0 : PaintCostPerApply;
}

// The checks run before any paint is spent, and each has its own outcome. From the second check
// on, the result also carries the palette the object had.
PaintResult PaintWorkshopLogic::TryPaint(PlayerSaveData& save, std::string_view instanceId, int targetPaletteIndex) {
    const auto placement = FindPlacementFor(LogName, save, instanceId);
    if (!placement) return {PaintOutcome::PlacementMissing};
    const int previous = placement->PaletteId;
    if (!IsPaintable(placement->TileObjectId)) return {PaintOutcome::NotPaintable, previous};
    if (!HasPalette(placement->TileObjectId, targetPaletteIndex)) {
        Log::Error("[PaintWorkshopLogic] TryPaint: 템플릿 행 부재. TileObjectId={}, PaletteIndex={}",
                   placement->TileObjectId, targetPaletteIndex);
        return {PaintOutcome::InvalidTarget, previous};
    }
    // Choosing the palette already worn ends here, before payment. TryPaintRandom has no such
    // check, so rolling again on a random colour pays again and gives a new seed.
    if (targetPaletteIndex == previous) return {PaintOutcome::NoChange, previous};
    return PayAndPaint(save, *placement, targetPaletteIndex, CalculatePaintCost(targetPaletteIndex));
}

PaintResult PaintWorkshopLogic::TryPaintRandom(PlayerSaveData& save, std::string_view instanceId) {
    const auto placement = FindPlacementFor(LogName, save, instanceId);
    if (!placement) return {PaintOutcome::PlacementMissing};
    if (!IsPaintable(placement->TileObjectId)) return {PaintOutcome::NotPaintable, placement->PaletteId};
    // Tested after IsPaintable, though it includes that test, so that the caller can tell an
    // object that takes no paint from one that only lacks random colours.
    if (!SupportsRandomColor(placement->TileObjectId)) return {PaintOutcome::InvalidTarget, placement->PaletteId};
    return PayAndPaint(save, *placement, BuildRandomColor(placement->TileObjectId), RandomPaintCost);
}

PaintResult PaintWorkshopLogic::PayAndPaint(PlayerSaveData& save, const TownTilePlacementSaveRecord& placement,
                                            const PaintColorRef& color, int cost) {
    // Read before the colour is written, so the result names the palette being replaced even if
    // the write updates this same record.
    const int previous = placement.PaletteId;
    const GameItem price{GameItemType::Paint, cost};
    // Payment comes before the write, so too little paint leaves the object as it was. A cost of 0
    // skips the purse altogether.
    if (cost > 0 && !GameLogic::Reward().SpendGameItem(save, price, GameItemSource::PaintWorkshopPaint))
        return {PaintOutcome::InsufficientPaint, previous};

    if (!save.Town().TrySetPlacementColor(placement.InstanceId, color)) {
        Log::Error("[PaintWorkshopLogic] {} 실패(계약 위반). instanceId={}",
                   color.IsRandom() ? "TryPaintRandom: TrySetPlacementColor" : "TryPaint: TrySetPlacementPalette",
                   placement.InstanceId);
        return {PaintOutcome::PlacementMissing, previous, cost};
    }
    // Only paid painting scores, so switching to grayscale earns nothing.
    if (cost > 0) WeeklyScoreLogic::AddWeeklyScore(save, WeeklyScoreKind::PaintApply, ServerTimeProvider::UtcNow());
    // Raised last, so listeners find the new colour and the score already in the save.
    OnPlacementPainted.Raise(placement.InstanceId, color.PaletteIndex);
    return {PaintOutcome::Applied, previous, cost, color};
}

// Takes the whole reference and not just a palette index, because a random colour cannot be
// rebuilt without its seed and masks. The caller must have kept it from before the painting. Paint
// and weekly score are left alone, and the usual event is raised so that listeners follow the
// change back.
bool PaintWorkshopLogic::TryRevertColor(PlayerSaveData& save, std::string_view instanceId,
                                        const PaintColorRef& previous) {
    if (!save.Town().TrySetPlacementColor(instanceId, previous)) return false;
    OnPlacementPainted.Raise(std::string(instanceId), previous.PaletteIndex);
    return true;
}

// One paint takes one flower of each colour, so the scarcest colour decides: 5, 3 and 8 give 3.
// Negative counts give 0.
int PaintWorkshopLogic::CalculateExtractAmount(int red, int yellow, int blue) {
    return std::max(0, std::min({red, yellow, blue}));
}

ExtractResult PaintWorkshopLogic::TryExtract(PlayerSaveData& save) {
    const CurrencySaveDomain& purse = save.Currency();
    const int amount = CalculateExtractAmount(purse.FlowerRed(), purse.FlowerYellow(), purse.FlowerBlue());
    // With an amount of 0 the spending is never tried, so a purse lacking one colour gives a
    // result of 0 and no error in the log.
    const bool isExtracted = amount > 0 && SpendFlowers(save, amount);
    if (isExtracted)
        GameLogic::Reward().EarnGameItem(save, {GameItemType::Paint, amount}, GameItemSource::FlowerExtract);
    // The counts are read again after the spending, so the result holds what is left: from 5, 3
    // and 8 it reports 3 paint and 2, 0 and 5 flowers.
    return {isExtracted ? amount : 0, purse.FlowerRed(), purse.FlowerYellow(), purse.FlowerBlue()};
}

}  // namespace qm
