/*
 * Holds small boot steps that wait, load or unload scenes, or check the device. A false result
 * ends the boot, and here only a missing network or permission manager gives one. A scene that is
 * already gone or a refused permission lets the boot go on.
 */
#include "framework/boot/FrameworkTasks.h"

#include "engine/tasks/Waits.h"
#include "engine/templates/Template.h"
#include "framework/boot/Splash.h"
#include "framework/core/PermissionManager.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {

Task<bool> LoadScene::RunInternalAsync() {
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(_sceneName);
    co_return true;
}

Task<bool> UnloadScene::RunInternalAsync() {
    if (SceneManagerHelper::IsSceneLoaded(_sceneName)) {
        co_await SceneLoadingManager::Instance()->UnloadSceneAsync(_sceneName);
    } else {
        Log::Error("[Boot] Scene '{}' is not loaded. Cannot unload.", _sceneName);
    }
    co_return true;
}

Task<bool> WaitForFrames::RunInternalAsync() {
    co_await DelayFrames(_frameCount);
    co_return true;
}

Task<bool> WaitForSeconds::RunInternalAsync() {
    // Fractions of a millisecond are cut off: 1.5 seconds become 1500 ms, while 0.0004 seconds
    // become 0 and, like a negative duration, do not wait at all.
    const std::chrono::milliseconds duration(TruncateToInt(_durationSec * 1000));
    if (duration > 0ms) co_await Delay(duration);
    co_return true;
}

Task<bool> ValidateNetworkConnection::RunInternalAsync() {
    if (Ports::Get<IDevice>().IsOnline()) co_return true;
    Log::Error("[Boot] Network disconnected.");
    // The boot ends whether or not the popup's template can be loaded.
    if (const TemplateRef popup = Template::Load("UI/Prefab/Popup/NetworkRequiredPopup")) popup->Instantiate();
    co_return false;
}

Task<bool> RequestPermissions::RunInternalAsync() {
    const auto permissions = PermissionManager::Instance();
    if (!permissions) {
        Log::Error("[Boot] PermissionManager instance is not available.");
        co_return false;
    }
    PermissionStatus status = permissions->GetNotificationStatus();
    // Only an undecided status leads to a request, and the step succeeds whatever the answer.
    if (status == PermissionStatus::Unknown) status = co_await permissions->RequestNotificationPermissionAsync();
    Log::Info("[Boot] Notification permission status: {}", status);
    Log::Info("[Boot] Tracking permission status: {}", PermissionStatus::NotSupported);
    co_return true;
}

Task<bool> WaitForSplashComplete::RunInternalAsync() {
    if (!SceneManagerHelper::IsSceneLoaded(_sceneName)) co_return true;
    const auto splashes = SceneManagerHelper::GetSceneByName(_sceneName)->FindComponents<Splash>();
    if (splashes.empty()) throw InvalidOperationError("[Boot] Splash component not found in " + _sceneName + " scene.");
    // Tested before subscribing: a splash that has already completed may not raise OnComplete
    // again, and the wait would never end.
    if (splashes.front()->IsCompleted()) co_return true;

    const TaskSource<> completed;
    // The subscription has to last through the wait, so it is kept in a named local; the callback
    // holds its own copy of completed.
    const Subscription watch = splashes.front()->OnComplete.Watch([completed] { completed.SetResult(); });
    co_await completed.GetTask();
    co_return true;
}

}  // namespace qm
