/*
 * Keeps the listed drawables in numbered slots and, for each view, paints the ones it sees into a
 * draw list in sorted order. Listing appends a slot and unlisting leaves a null, so the other slot
 * numbers hold until the gaps are closed. Collecting packs each sort key with its slot into a pair
 * of integers, sorts the pairs and draws through the slots.
 */
#include "engine/render/draw/DrawQueue.h"

#include <algorithm>
#include <bit>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/Drawable.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

ProcessState<DrawQueue> queue;

constexpr uint32_t SignBit = 0x80000000u;

/// Unsigned numbers that order as their arguments do.
uint64_t Ascending(int value) {
    // Flipping the sign bit puts negatives first: -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000.
    return static_cast<uint32_t>(value) ^ SignBit;
}
uint64_t Ascending(float value) {
    // Negative zero has bits of its own and would sort apart from zero, so both become the same.
    const auto bits = std::bit_cast<uint32_t>(value == 0 ? 0.f : value);
    // The bits of negative floats grow as the value falls, so all of them are flipped.
    return bits & SignBit ? ~bits : bits | SignBit;
}

}  // namespace

void Drawable::SetListed(bool isListed) {
    if (isListed) {
        queue->Add(*this);
    } else if (_slot != Unlisted) {
        queue->Remove(*this);
    }
}

DrawQueue& DrawQueue::Instance() {
    return *queue;
}

bool DrawQueue::Holds(const Drawable& drawable) const {
    // The mark for unlisted is the largest slot number, so it fails the range check.
    return drawable._slot < _slots.size() && _slots[drawable._slot] == &drawable;
}

void DrawQueue::Add(Drawable& drawable) {
    if (Holds(drawable)) return;
    // Closing gaps renumbers the slots, so it comes before the new number is taken.
    if (_gapCount > _slots.size() / 2) CloseGaps();
    drawable._slot = static_cast<uint32_t>(_slots.size());
    _slots.push_back(&drawable);
}

void DrawQueue::Remove(Drawable& drawable) {
    if (Holds(drawable)) {
        _slots[drawable._slot] = nullptr;
        ++_gapCount;
    }
    drawable._slot = Drawable::Unlisted;
}

void DrawQueue::CloseGaps() {
    // Erasing keeps the order, on which ties between equal keys depend.
    std::erase(_slots, nullptr);
    for (uint32_t slot = 0; slot < _slots.size(); ++slot) _slots[slot]->_slot = slot;
    _gapCount = 0;
}

void DrawQueue::Collect(const Camera* camera, DrawList& list) {
    if (camera) {
        list.Reset(camera->WorldRect(), camera->WorldRect().Size() / Vec2(camera->PixelSize()));
    } else {
        list.Reset({{0, 0}, Screen::Size()});
    }

    _ranks.clear();
    for (const Drawable* drawable : _slots) {
        if (!drawable || !drawable->IsSeenBy(camera)) continue;
        const SortKey key = drawable->Sorting();
        // Z is negated so that larger values come first, and the slot below it settles ties.
        _ranks.emplace_back(static_cast<uint64_t>(key.Layer) << 32 | Ascending(key.Order),
                            Ascending(-key.Z) << 32 | drawable->_slot);
    }
    std::sort(_ranks.begin(), _ranks.end());

    // What stays still comes first in the painting order.
    const std::optional<SortLimit> still = camera ? camera->StillThrough() : std::nullopt;
    const uint64_t stillEnd = still ? static_cast<uint64_t>(still->Layer) << 32 | Ascending(still->Order) : 0;
    bool isStill = still.has_value();
    for (const Rank& rank : _ranks) {
        if (isStill && rank.first > stillEnd) {
            list.EndStillPart();
            isStill = false;
        }
        try {
            // The cast keeps the low 32 bits, which are the slot. A drawable that throws is logged
            // and the rest are still drawn.
            if (Drawable* drawable = _slots[static_cast<uint32_t>(rank.second)]) drawable->Draw(list);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        // A clip set by one drawable must not cut the next, even after an exception.
        list.SetClip(std::nullopt);
    }
    // Nothing lay beyond the limit, so the whole list is still.
    if (isStill) list.EndStillPart();
}

}  // namespace qm
