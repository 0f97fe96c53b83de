#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/boot/BootTask.h"

namespace qm {

/// Runs the start-up from the scene "Boot": starts the orderless steps, awaits the sequential ones in turn and then
/// the orderless, and unloads its own scene. The first failure stops it and leaves that scene loaded.
class Boot : public Component {
public:
    using OrderlessTasks = std::vector<std::shared_ptr<IOrderlessBootTask>>;
    using SequentialTasks = std::vector<std::shared_ptr<ISequentialBootTask>>;

protected:
    /// Each is asked once, in this order, before any step runs.
    virtual OrderlessTasks GetOrderlessTasks() = 0;
    virtual SequentialTasks GetSequentialTasks() = 0;
    /// Only logs.
    virtual void OnBootFailed(const std::exception_ptr& error);

    /// An override calls these.
    void Start() override;
    void OnDestroy() override { Clear(); }

private:
    Task<> RunAsync();
    Task<> RunTasksAsync(OrderlessTasks orderless, SequentialTasks sequential);
    void Clear();

    OrderlessTasks _orderlessTasks;
    SequentialTasks _sequentialTasks;
};

}  // namespace qm
