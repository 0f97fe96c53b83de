#pragma once

#include <cstdint>

#include "core/Enum.h"

namespace qm {

class Camera;
class DrawList;

/// Back to front.
QM_ENUM(SortingLayer, Background, Ground, Floor, Highlight, Default, Effects, UI);

/// A place in the painting order: by layer, then order, then from larger z to smaller, then as they were listed.
struct SortKey {
    SortingLayer Layer = SortingLayer::Default;
    int Order = 0;
    float Z = 0;
};

/// The front of a painting order: everything up to a layer and, within that layer, up to an order.
struct SortLimit {
    SortingLayer Layer = SortingLayer::UI;
    int Order = INT32_MAX;
};

/// Anything with a place in the one painting order that sprites, lines, skeletons, particles and canvases share.
class Drawable {
public:
    /// Without a camera, this asks about the overlay: what is drawn in screen pixels after every camera.
    virtual bool IsSeenBy(const Camera* camera) const = 0;
    virtual SortKey Sorting() const = 0;
    /// Called only when a picture is made, so it must not advance anything, nor list or unlist a drawable.
    virtual void Draw(DrawList& list) = 0;

    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

protected:
    Drawable() = default;
    ~Drawable() { SetListed(false); }

    /// Only listed drawables are drawn: list on enabling, unlist on disabling.
    void SetListed(bool isListed);

private:
    friend class DrawQueue;

    static constexpr uint32_t Unlisted = UINT32_MAX;
    uint32_t _slot = Unlisted;
};

}  // namespace qm
