/*
 * Keeps returned text buffers on a stack behind one lock, so later renters can reuse their memory.
 */
#include "analytics/pipeline/Pools.h"

#include <mutex>

namespace qm {
namespace {

std::mutex gate;
ProcessState<std::vector<std::string>> builders;

}  // namespace

std::string StringBuilderPool::Rent() {
    const std::scoped_lock lock(gate);
    if (builders->empty()) return {};
    std::string builder = std::move(builders->back());
    builders->pop_back();
    // Wiped here, so a buffer may be returned with its text still in it.
    builder.clear();
    return builder;
}

void StringBuilderPool::Return(std::string builder) {
    if (builder.capacity() > MaxCapacity) return;
    const std::scoped_lock lock(gate);
    builders->push_back(std::move(builder));
}

}  // namespace qm
