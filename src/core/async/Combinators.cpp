/*
 * Waits for all tasks before reading any result, so the error thrown is the first in list order,
 * not in time.
 */
#include "core/async/Combinators.h"

namespace qm {

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (const auto& task : tasks) co_await WhenDone(task);
    for (const auto& task : tasks) task.Result();
}

}  // namespace qm
