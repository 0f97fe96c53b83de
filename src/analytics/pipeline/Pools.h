#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/ProcessState.h"
#include "framework/utils/ObjectPool.h"

namespace qm {

/// Lends empty lists out of one pool for each element type, to any thread.
template <class T>
class ListPoolAdapter {
public:
    using List = std::unique_ptr<std::vector<T>>;
    static constexpr std::size_t Capacity = 128;

    static List Rent() { return _shared->Lists.Get(); }
    static void Return(List list) {
        if (list) _shared->Lists.Reclaim(std::move(list));
    }

private:
    struct Pool {
        ListPool<T> Lists{Capacity};
    };

    static inline ProcessState<Pool> _shared;
};

/// Lends empty text buffers to any thread, the last one returned first.
struct StringBuilderPool {
    /// A buffer that has grown beyond this is not kept.
    static constexpr std::size_t MaxCapacity = 1024;

    static std::string Rent();
    static void Return(std::string builder);
};

}  // namespace qm
