#pragma once

#include <malloc.h>

#include <cstdint>

namespace qm {

/// The bytes that the allocator has handed out and not had back, from its arenas or mapped on their own.
inline std::int64_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
}

/// The bytes that the allocator holds from the system, in use or free for its next requests.
inline std::int64_t HeapHeld() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.arena + heap.hblkhd);
}

}  // namespace qm
