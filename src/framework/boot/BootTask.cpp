/*
 * Wraps a step's own work in timing and logging, and combines several steps into one.
 * BootTaskBase::RunAsync is the fixed frame around RunInternalAsync; CompositeTask fills that in
 * by awaiting its children's RunAsync, so children with the same base are timed and logged inside
 * the composite's own step.
 */
#include "framework/boot/BootTask.h"

#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "core/text/Strings.h"
#include "framework/core/LoadingProfiler.h"

namespace qm {

Task<bool> BootTaskBase::RunAsync() {
    const std::string name = TaskName();
    if (const auto profiler = LoadingProfiler::Instance()) profiler->StartStep(name);
    // Ends the step also when the work throws, in which case neither log line below is written.
    const ScopeGuard endStep([&] {
        // A step cut short by the game's quitting has no duration worth reporting.
        if (LoadingProfiler::HasInstance()) LoadingProfiler::Instance()->EndStep(name);
    });

    const bool succeeded = co_await RunInternalAsync();
    if (succeeded) {
        Log::Info("[Boot] {} task completed.", name);
    } else {
        Log::Error("[Boot] {} task failed.", name);
    }
    co_return succeeded;
}

CompositeTask::CompositeTask(ExecutionMode executionMode, Children childTasks,
                             std::function<void(float)> onProgressChanged)
    : _executionMode(executionMode),
      _childTasks(std::move(childTasks)),
      _onProgressChanged(std::move(onProgressChanged)) {}

std::string CompositeTask::TaskName() const {
    std::vector<std::string> names;
    for (const auto& child : _childTasks) names.push_back(child->TaskName());
    return "CompositeTask(" + Join(names, ", ") + ")";
}

Task<bool> CompositeTask::RunInternalAsync() {
    _completedCount = 0;
    _hasFailedChild = false;
    return _executionMode == ExecutionMode::Parallel ? RunInParallelAsync() : RunInSequenceAsync();
}

Task<bool> CompositeTask::RunInSequenceAsync() {
    for (const auto& child : _childTasks) {
        if (!co_await child->RunAsync()) co_return false;
        CountCompletedChild();
    }
    co_return true;
}

Task<bool> CompositeTask::RunInParallelAsync() {
    const TaskSource<> finished;
    for (const auto& child : _childTasks) RunBesideOthersAsync(child, finished).Forget();
    // Without children nothing would ever settle finished, so the wait is skipped and the result
    // is true.
    if (!_childTasks.empty()) co_await finished.GetTask();
    co_return !_hasFailedChild;
}

/// The first error ends the composite at once, without waiting for the others.
Task<> CompositeTask::RunBesideOthersAsync(std::shared_ptr<IBootTask> child, TaskSource<> finished) {
    try {
        // A child that returns false still counts as completed; otherwise the count would never
        // reach the total and the composite would wait forever.
        if (!co_await child->RunAsync()) _hasFailedChild = true;
        CountCompletedChild();
    } catch (...) {
        // Only the first error can settle finished; a later one is thrown on from here.
        if (!finished.SetError(std::current_exception())) throw;
    }
    if (_completedCount == _childTasks.size()) finished.SetResult();
}

void CompositeTask::CountCompletedChild() {
    // With four children, the second completion gives 0.5.
    _progress = static_cast<float>(++_completedCount) / static_cast<float>(_childTasks.size());
    if (_onProgressChanged) _onProgressChanged(_progress);
}

}  // namespace qm
