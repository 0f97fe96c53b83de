/*
 * Drives the start-up: Start takes both task lists, and RunAsync runs them, unloads the boot scene
 * on success or logs the errors, and then disposes of the tasks. Destroying the component disposes
 * of them too, perhaps during a run, so the run works on its own copies of the lists and asks
 * IsAlive after each sequential step.
 */
#include "framework/boot/Boot.h"

#include "core/Log.h"
#include "core/TypeName.h"
#include "core/async/Combinators.h"
#include "engine/scene/Scene.h"
#include "framework/scenes/SceneName.h"

namespace qm {
namespace {

void RequireSuccess(bool succeeded, const IBootTask& task) {
    if (!succeeded) throw Error("Task(" + FullTypeName(typeid(task)) + ") failed.");
}

std::exception_ptr InnerOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& outer) {
        return outer.Inner();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void Boot::Start() {
    _orderlessTasks = GetOrderlessTasks();
    _sequentialTasks = GetSequentialTasks();
    RunAsync().Forget();
}

Task<> Boot::RunAsync() {
    try {
        co_await RunTasksAsync(_orderlessTasks, _sequentialTasks);
        if (!IsAlive()) co_return;
        Log::Info("[Boot] All tasks done.");
        if (const auto unload = Scenes::UnloadAsync(SceneName::Boot)) co_await unload->Completion;
    } catch (...) {
        OnBootFailed(std::current_exception());
    }
    Clear();
}

Task<> Boot::RunTasksAsync(OrderlessTasks orderless, SequentialTasks sequential) {
    std::vector<Task<bool>> started;
    for (const auto& task : orderless) started.push_back(task->RunAsync());

    for (const auto& task : sequential) {
        RequireSuccess(co_await task->RunAsync(), *task);
        // Its scene has gone, so the remaining steps belong to whichever boot comes next.
        if (!IsAlive()) co_return;
    }

    // A false from an orderless step comes to light only here, after the sequential ones. The
    // results stand in the order of the list, so results[i] belongs to orderless[i].
    const std::vector<bool> results = co_await WhenAll(std::move(started));
    for (std::size_t i = 0; i < results.size(); ++i) RequireSuccess(results[i], *orderless[i]);
}

void Boot::OnBootFailed(const std::exception_ptr& error) {
    Log::Error("[Boot] Exception occurred: {}", Describe(error));
    // Ends at an error without an inner one, or at one that is not an Error, for which InnerOf
    // gives null.
    for (auto inner = InnerOf(error); inner; inner = InnerOf(inner)) {
        Log::Error("[Boot] Inner exception: {}", Describe(inner));
    }
}

void Boot::Clear() {
    // The exchange empties the list first, so a second call disposes of nothing twice.
    for (const auto& task : std::exchange(_orderlessTasks, {})) task->Dispose();
    for (const auto& task : std::exchange(_sequentialTasks, {})) task->Dispose();
}

}  // namespace qm
