/*
 * Resolves a tile object's palette through the paint workshop's rules and hands the colours to the
 * Graphic on the same object and to the bound particle systems beneath it. It applies the palette
 * whenever the component is enabled and again when SetPalette brings a different id. The object id
 * comes from the fields and must be at least 1, and the game data must be initialized first.
 */
#include "ui/palette/TileObjectGraphicRecolorView.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/canvas/Graphic.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/TileObjectRecolorView.h"

namespace qm {

QM_COMPONENT(TileObjectGraphicRecolorView);

namespace {

void RecolorBoundParticles(const SceneObject& root, std::span<const Color32> colors, int slotCount) {
    // Inactive children are included, so particles that are switched on later already have their
    // colours.
    for (const auto& binding : root.GetComponentsInChildren<TileObjectParticleRecolorBinding>(Inactive::Include)) {
        const auto particles = binding->GetComponent<ParticleSystem>();
        const auto palette = binding->TryBuildPalette(colors, slotCount);
        if (particles && palette) particles->Properties().Palette = palette;
    }
}

}  // namespace

void TileObjectGraphicRecolorView::SetPalette(int paletteId) {
    // The exchange stores the new id and yields the old one, so setting the same palette twice
    // does no work.
    if (std::exchange(_paletteId, paletteId) != paletteId) Apply();
}

void TileObjectGraphicRecolorView::Apply() {
    const auto graphic = GetComponent<Graphic>();
    if (!graphic) return;
    if (_tileObjectId < 1) {
        return Log::Error("[TileObjectGraphicRecolorView] TileObjectId 가 비어 있습니다. Object={}", Object().Name());
    }
    if (!GameDataContainer::IsInitialized()) {
        return Log::Error(
            "[TileObjectGraphicRecolorView] GameDataContainer 가 초기화되지 않았습니다. TileObjectId={}, Object={}",
            _tileObjectId, Object().Name());
    }

    const PaletteResolveResult palette = GameLogic::PaintWorkshop().ResolvePalette(_tileObjectId, _paletteId);
    const auto colors = palette.IsResolved() ? palette.Colors : PaintWorkshopLogic::BuildMissingPalette();
    const int slotCount = palette.IsResolved() ? palette.SlotCount : Palette::MaxSlots;
    RecolorBoundParticles(Object(), colors, slotCount);
    graphic->Properties().Palette = Palette(colors, slotCount);
}

void TileObjectGraphicRecolorView::Bind(Fields& fields) {
    fields.Value("_tileObjectId", _tileObjectId);
    fields.Value("_paletteId", _paletteId);
}

}  // namespace qm
