/*
 * Spreads one palette over a tile object by walking its hierarchy from the view's own object
 * downwards. Plain renderers receive the palette as it is. Particle systems are passed over unless
 * a binding beside them picks colours out of it, which gives them a smaller or reordered palette
 * of their own. The last palette applied is kept, and the walk reads its slot count from there.
 */
#include "town/visuals/TileObjectRecolorView.h"

#include <array>

#include "core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TileObjectRecolorExclude);
QM_COMPONENT(TileObjectParticleRecolorBinding);
QM_COMPONENT(TileObjectRecolorView);

void TileObjectParticleRecolorBinding::Bind(Fields& fields) {
    fields.Value("_objectSlots", _objectSlots);
}

std::optional<Palette> TileObjectParticleRecolorBinding::TryBuildPalette(std::span<const Color32> objectPalette,
                                                                         int objectSlotCount) const {
    if (_objectSlots.empty()) {
        Log::Error(
            "[TileObjectParticleRecolorBinding] 슬롯 매핑이 비어 있습니다 — 팔레트 툴을 실행해 채워야 합니다. name={}",
            Object().Name());
        return std::nullopt;
    }
    // Checked before the loop, which would otherwise write past the end of `colors`.
    if (ParticleSlotCount() > Palette::MaxSlots) {
        Log::Error("[TileObjectParticleRecolorBinding] 입력이 잘못됐습니다. name={}", Object().Name());
        return std::nullopt;
    }
    std::array<Color32, Palette::MaxSlots> colors;
    for (int slot = 0; slot < ParticleSlotCount(); ++slot) {
        const int source = _objectSlots[slot];
        // The declared slot count and the colours actually given may differ, so a source slot has
        // to lie within both.
        if (source < 0 || source >= objectSlotCount || source >= std::ssize(objectPalette)) {
            Log::Error(
                "[TileObjectParticleRecolorBinding] 매핑이 오브젝트 슬롯 범위를 벗어났습니다. name={}, 파티클슬롯={}, "
                "오브젝트슬롯={}, 모드=FollowObjectSlot, SlotCount={}",
                Object().Name(), slot, source, objectSlotCount);
            return std::nullopt;
        }
        // With _objectSlots {2, 0}, particle slot 0 takes the object's colour 2 and particle slot
        // 1 its colour 0.
        colors[slot] = objectPalette[source];
    }
    return Palette(colors, ParticleSlotCount());
}

void TileObjectRecolorView::Apply(std::span<const Color32> palette, int slotCount) {
    if (palette.empty()) {
        Log::Error("[TileObjectRecolorView] Apply: 팔레트가 비어 있습니다. name={}", Object().Name());
        return;
    }
    // Stored before the walk, because Recolor dereferences it. An empty palette returns earlier
    // and leaves the former one in force.
    _appliedPalette.emplace(palette, slotCount);
    Recolor(Object(), palette);
}

void TileObjectRecolorView::Recolor(const SceneObject& object, std::span<const Color32> colors) const {
    // Returns before the loop over the children, which is what shields the whole branch.
    if (object.GetComponent<TileObjectRecolorExclude>()) return;
    const auto renderer = object.GetComponent<Renderer>();
    const auto particles = renderer.As<ParticleSystem>();
    if (renderer && !particles) renderer->Properties().Palette = _appliedPalette;

    if (const auto binding = object.GetComponent<TileObjectParticleRecolorBinding>()) {
        if (!particles) {
            Log::Error("[TileObjectRecolorView] The binding has no particle renderer. name={}", object.Name());
        } else if (const auto palette = binding->TryBuildPalette(colors, _appliedPalette->SlotCount())) {
            particles->Properties().Palette = palette;
        }
    }
    for (const auto& child : object.ChildList()) Recolor(*child, colors);
}

}  // namespace qm
