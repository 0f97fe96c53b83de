#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

/// One step of the start-up. Make it with `std::make_shared`.
class IBootTask : public Shared {
public:
    virtual std::string TaskName() const = 0;
    /// False is an orderly failure, whose reason the step has logged. Either that or an error ends the boot.
    virtual Task<bool> RunAsync() = 0;
    /// Called once when the boot ends in any way, perhaps while the step still runs.
    virtual void Dispose() {}
};

/// A step that may stand in the list that is run one after another.
class ISequentialBootTask : public virtual IBootTask {};
/// A step that may run beside all the others.
class IOrderlessBootTask : public virtual IBootTask {};

/// Times and logs a step around its own work.
class BootTaskBase : public virtual IBootTask {
public:
    Task<bool> RunAsync() final;

protected:
    virtual Task<bool> RunInternalAsync() = 0;
};

/// What nearly every step is.
class SequentialBootTask : public BootTaskBase, public ISequentialBootTask {};

enum class ExecutionMode { Sequential, Parallel };

/// Runs several steps as one. In sequence, the first failure skips the rest; in parallel, the others run on.
class CompositeTask final : public SequentialBootTask {
public:
    using Children = std::vector<std::shared_ptr<IBootTask>>;

    CompositeTask(ExecutionMode executionMode, Children childTasks, std::function<void(float)> onProgressChanged = {});

    std::string TaskName() const override;
    /// The share of the children that have completed.
    float Progress() const { return _progress; }

private:
    Task<bool> RunInternalAsync() override;
    Task<bool> RunInSequenceAsync();
    Task<bool> RunInParallelAsync();
    Task<> RunBesideOthersAsync(std::shared_ptr<IBootTask> child, TaskSource<> finished);
    void CountCompletedChild();

    ExecutionMode _executionMode;
    Children _childTasks;
    std::function<void(float)> _onProgressChanged;
    std::size_t _completedCount = 0;
    bool _hasFailedChild = false;
    float _progress = 0;
};

}  // namespace qm
