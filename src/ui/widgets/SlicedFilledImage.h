#pragma once

#include "core/Enum.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/image/Sprite.h"

namespace qm {

QM_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360);

/// A nine-slice sprite that is partly filled. A straight fill lays all nine slices out inside the filled part.
class SlicedFilledImage final : public Graphic {
public:
    const SpriteRef& Sprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { Change(_sprite, std::move(sprite)); }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    qm::FillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(qm::FillMethod method) { Change(_fillMethod, method); }
    /// Straight: 0 fills from the left or the bottom, and 1 from the other end. Radial: corners count clockwise from
    /// the bottom left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { Change(_fillOrigin, origin); }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { Change(_fillClockwise, clockwise); }

private:
    void Bind(Fields& fields) override;
    void BuildMesh(Mesh& mesh) const override;
    const Texture* MainTexture() const override { return _sprite ? _sprite->Texture.get() : nullptr; }

    void BuildStraight(Mesh& mesh, int axis) const;
    void BuildRadial(Mesh& mesh) const;
    void AddRadialCell(Mesh& mesh, const qm::Rect& cell, const qm::Rect& uv) const;

    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        MarkMeshDirty();
    }

    SpriteRef _sprite;
    float _fillAmount = 1;
    qm::FillMethod _fillMethod = qm::FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
};

}  // namespace qm
