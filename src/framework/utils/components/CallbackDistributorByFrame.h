#pragma once

#include <algorithm>
#include <deque>
#include <functional>

#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

/// Spreads a burst of work over frames, oldest first. It removes itself once it has had nothing to do for a while.
class CallbackDistributorByFrame final : public MonoSingleton<CallbackDistributorByFrame> {
public:
    void EnqueueRequest(std::function<void()> callback) { _requests.push_back(std::move(callback)); }
    void SetProcessableCountInAFrame(int count) { _callbacksPerFrame = std::max(count, 1); }

private:
    void OnStart() override { Drain(); }
    Routine Drain();

    std::deque<std::function<void()>> _requests;
    int _callbacksPerFrame = 1;
};

}  // namespace qm
