#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/render/material/Palette.h"
#include "engine/scene/Component.h"

namespace qm {

/// Its object, and everything beneath, keeps its own colours.
class TileObjectRecolorExclude final : public Component {};

/// Beside a particle system: for each slot of the particles' art, the slot of the object's palette that it takes.
class TileObjectParticleRecolorBinding final : public Component {
public:
    int ParticleSlotCount() const { return static_cast<int>(_objectSlots.size()); }
    /// None, with a logged error, when the mapping does not fit.
    std::optional<Palette> TryBuildPalette(std::span<const Color32> objectPalette, int objectSlotCount) const;

private:
    void Bind(Fields& fields) override;

    std::vector<int> _objectSlots;
};

/// Hands one palette to every renderer of a tile object.
class TileObjectRecolorView final : public Component {
public:
    void Apply(std::span<const Color32> palette, int slotCount);
    /// None until one has been applied.
    const std::optional<Palette>& AppliedPalette() const { return _appliedPalette; }

private:
    void Recolor(const SceneObject& object, std::span<const Color32> colors) const;

    std::optional<Palette> _appliedPalette;
};

}  // namespace qm
