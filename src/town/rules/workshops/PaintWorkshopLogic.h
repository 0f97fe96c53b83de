#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Event.h"
#include "data/types/PaintColorRef.h"
#include "logic/RuleObject.h"
#include "town/rules/workshops/PaintRandomHue.h"

namespace qm {

class PlayerSaveData;
struct TileObjectColorSlotData;
struct TileObjectPaletteData;
struct TownTilePlacementSaveRecord;

QM_ENUM(PaletteResolveFailure, None, PaletteMissing, ColorSlotMissing);
QM_ENUM(PaintOutcome, Applied, NoChange, InsufficientPaint, InvalidTarget, NotPaintable, PlacementMissing);

/// The colours that an object is drawn in.
struct PaletteResolveResult {
    PaletteResolveFailure Failure = PaletteResolveFailure::None;
    PaintRandomHue::SlotColors Colors{};
    int SlotCount = 0;

    bool IsResolved() const { return Failure == PaletteResolveFailure::None; }
};

/// A chip of the paint window.
struct PaintColorOption {
    int PaletteIndex = 0;
    int Cost = 0;
    std::vector<Color32> Colors{};
    std::string Comment{};
    Color32 RepresentativeColor{};
};

/// A chip of a preview, where looking is free.
struct PaletteOption {
    int PaletteIndex = 0;
    Color32 RepresentativeColor{};
};

struct PaintResult {
    PaintOutcome Outcome = PaintOutcome::Applied;
    int PreviousPaletteId = 0;
    int SpentPaint = 0;
    PaintColorRef Applied{};  ///< The new colouring; grey when nothing was painted.
};

struct ExtractResult {
    int Amount = 0;
    int RemainRed = 0;
    int RemainYellow = 0;
    int RemainBlue = 0;
};

/// Recolouring placed objects, and making the paint for it out of flowers.
class PaintWorkshopLogic final : public RuleObject {
public:
    static constexpr int PaintCostPerApply = 1;
    static constexpr int RandomPaintCost = 1;
    static constexpr Color32 MissingPaletteGray{128, 128, 128, 255};
    static constexpr Color32 RandomPaletteChipWhite{255, 255, 255, 255};

    /// The placement's instance id and its new palette.
    Event<const std::string&, int> OnPlacementPainted;

    bool IsPaintable(int tileObjectId) const;
    bool SupportsRandomColor(int tileObjectId) const;

    std::vector<PaintColorOption> GetColorOptions(int tileObjectId) const;
    PaintColorOption BuildRandomOption(int tileObjectId, const PaintColorRef& current) const;
    std::vector<PaletteOption> GetTileObjectPaletteOptions(int tileObjectId) const;
    /// The palettes that every paintable member of the theme has.
    std::vector<PaletteOption> GetThemePaletteOptions(int themeIndex) const;
    /// Only the original palette when there is nothing to choose between.
    std::vector<int> GetThemePaletteIndices(int themeIndex) const;
    static Color32 PickMostVividRepresentativeColor(std::span<const int> tileObjectIds, int paletteIndex);

    /// Takes a plain palette index too. A failure is logged.
    PaletteResolveResult ResolvePalette(int tileObjectId, const PaintColorRef& color) const;
    static PaletteResolveResult ResolvePalette(const TileObjectPaletteData* palette,
                                               const TileObjectColorSlotData* colorSlot);
    static PaintRandomHue::SlotColors BuildMissingPalette();
    static PaintRandomHue::GroupChannels BuildChannelList(const PaintColorRef& color);
    /// A fresh variant, or the original colours for an object that has no variants.
    PaintColorRef BuildRandomColor(int tileObjectId) const;

    static int CalculatePaintCost(int targetPaletteIndex);
    PaintResult TryPaint(PlayerSaveData& save, std::string_view instanceId, int targetPaletteIndex);
    PaintResult TryPaintRandom(PlayerSaveData& save, std::string_view instanceId);
    /// Undoes a painting. The paint is not given back.
    bool TryRevertColor(PlayerSaveData& save, std::string_view instanceId, const PaintColorRef& previous);

    /// One flower of each colour makes one paint.
    static int CalculateExtractAmount(int red, int yellow, int blue);
    static bool CanExtract(int red, int yellow, int blue) { return CalculateExtractAmount(red, yellow, blue) > 0; }
    /// Makes as much paint as the flowers allow.
    ExtractResult TryExtract(PlayerSaveData& save);

private:
    PaintResult PayAndPaint(PlayerSaveData& save, const TownTilePlacementSaveRecord& placement,
                            const PaintColorRef& color, int cost);
};

}  // namespace qm
