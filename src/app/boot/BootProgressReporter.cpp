/*
 * Makes the boot steps between the two loading-window steps drive the loading bar, and implements
 * those two steps. `WrapLoadingRange` gives the tracker the number of steps and puts each inside a
 * task that reports its success. The closing step fills the progress, lets the window catch up,
 * and then removes it.
 */
#include "app/boot/BootProgressReporter.h"

#include <algorithm>

#include "app/boot/BootProgressTracker.h"
#include "app/gates/BlockingNotice.h"
#include "core/Log.h"
#include "engine/tasks/Waits.h"
#include "ui/dialogs/IntroLoadingWindow.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

constexpr Seconds ProgressFilledWait{0.5f};

class ProgressReportingBootTask final : public ISequentialBootTask {
public:
    explicit ProgressReportingBootTask(std::shared_ptr<ISequentialBootTask> innerTask)
        : _innerTask(std::move(innerTask)) {}

    std::string TaskName() const override { return _innerTask->TaskName(); }
    void Dispose() override { _innerTask->Dispose(); }

    Task<bool> RunAsync() override {
        // A failed step is passed on unreported, so the bar stays where it was.
        if (!co_await _innerTask->RunAsync()) co_return false;
        BootProgressTracker::ReportStepCompleted();
        // Most steps take no frame of their own, and the bar needs one to move.
        co_await NextFrame();
        co_return true;
    }

private:
    std::shared_ptr<ISequentialBootTask> _innerTask;
};

template <class T>
int IndexOfTask(const Boot::SequentialTasks& tasks) {
    // Matches by the task's own type, so a wrapped task would not be found. The two markers
    // themselves are therefore left unwrapped.
    const auto found =
        std::ranges::find_if(tasks, [](const auto& task) { return dynamic_cast<T*>(task.get()) != nullptr; });
    return found == tasks.end() ? -1 : static_cast<int>(found - tasks.begin());
}

}  // namespace

Boot::SequentialTasks BootProgressReporter::WrapLoadingRange(Boot::SequentialTasks tasks) {
    BootProgressTracker::Reset();
    const int begin = IndexOfTask<ShowIntroLoadingWindow>(tasks);
    const int end = IndexOfTask<RemoveIntroLoadingWindow>(tasks);
    // With the markers at 2 and 6 this is 3, for tasks 3, 4 and 5.
    const int stepCount = end - begin - 1;
    // A missing end makes the count negative, but a missing beginning does not: -1 and 3 give 3,
    // so it is tested by itself. The tasks then run unwrapped, without progress.
    if (begin < 0 || stepCount <= 0) {
        Log::Error("[BootProgressReporter] Invalid loading range. begin={}, end={}", begin, end);
        return tasks;
    }
    BootProgressTracker::SetStepCount(stepCount);
    for (int i = begin + 1; i < end; ++i) tasks[i] = std::make_shared<ProgressReportingBootTask>(tasks[i]);
    return tasks;
}

Task<bool> ShowIntroLoadingWindow::RunInternalAsync() {
    // A notice raised while the splash played would be buried under the loading screen and then the title, and
    // shown again once the title had gone.
    co_await WaitWhile(BlockingNotice::IsNoticeUpOrComing);
    if (!co_await UIManager::Instance()->Push(WindowIds::IntroLoading)) {
        Log::Error("[Boot] Failed to open IntroLoadingWindow. Booting continues without a loading screen.");
    }
    co_return true;
}

Task<bool> RemoveIntroLoadingWindow::RunInternalAsync() {
    // Comes before the wait, so that the bar has a full value to reach.
    BootProgressTracker::Complete();
    const auto ui = UIManager::Instance();
    if (const auto window = ui->GetWindow<IntroLoadingWindow>())
        co_await window->WaitForProgressFilledAsync(ProgressFilledWait);
    // The window may never have opened, since the opening step carries on without it.
    if (ui->IsWindowInStack(WindowIds::IntroLoading)) co_await ui->RemoveWindow(WindowIds::IntroLoading);
    co_return true;
}

}  // namespace qm
