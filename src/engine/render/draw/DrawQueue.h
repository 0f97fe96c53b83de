#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Camera;
class Drawable;
class DrawList;

/// The listed drawables, and their painting order.
class DrawQueue {
public:
    static DrawQueue& Instance();

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);

    /// Starts `list` again and fills it with what the camera sees; with no camera, with the overlay.
    void Collect(const Camera* camera, DrawList& list);

private:
    /// A sort key packed into two numbers; the drawable's slot is the lowest part.
    using Rank = std::pair<uint64_t, uint64_t>;

    bool Holds(const Drawable& drawable) const;
    void CloseGaps();

    /// In the order of listing, with a null where one has left.
    std::vector<Drawable*> _slots;
    size_t _gapCount = 0;
    std::vector<Rank> _ranks;
};

}  // namespace qm
