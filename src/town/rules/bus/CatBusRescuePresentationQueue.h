#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "core/ProcessState.h"

namespace qm {

/// Rescued cats whose reunion the town has yet to show, by instance id. It is not saved.
class CatBusRescuePresentationQueue {
public:
    /// A cat waits in it only once.
    static void Enqueue(std::string catInstanceId) {
        if (catInstanceId.empty() || std::ranges::find(*_ids, catInstanceId) != _ids->end()) return;
        _ids->push_back(std::move(catInstanceId));
    }

    static std::optional<std::string> TryDequeue() {
        if (_ids->empty()) return std::nullopt;
        std::string oldest = std::move(_ids->front());
        _ids->pop_front();
        return oldest;
    }

    static int Count() { return static_cast<int>(_ids->size()); }
    static void Clear() { _ids->clear(); }

private:
    static inline ProcessState<std::deque<std::string>> _ids;
};

}  // namespace qm
