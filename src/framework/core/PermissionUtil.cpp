/*
 * Offers permission and photo library calls that answer through callbacks. Notification requests
 * start a detached coroutine that prompts through the permissions port. Photo library calls do no
 * work here: they answer at once with a refusal or an empty result. A callback may be left empty
 * throughout.
 */
#include "framework/core/PermissionUtil.h"

#include "core/Log.h"
#include "framework/core/PermissionService.h"
#include "platform/Permissions.h"
#include "platform/Ports.h"

namespace qm::PermissionUtil {
namespace {

Task<> PromptForNotification(GrantCallback onGranted) {
    const auto answer = co_await Ports::Get<IPermissions>().RequestAsync(std::string(PostNotificationsPermission));
    // Every answer but `Granted` reaches the callback as false, so a lasting refusal looks like a
    // single one.
    if (onGranted) onGranted(answer == PermissionAnswer::Granted);
}

template <class Callback>
void AnswerUnavailable(const Callback& callback) {
    Log::Warning(
        "[PermissionUtil] Photo library operations are unavailable. They require an iOS runtime and the "
        "ZELVANE_PHOTO_LIBRARY scripting define.");
    // Each callback type gets its own default-made result, which is why this is a template.
    if (callback) callback({});
}

}  // namespace

bool HasPermissionForNotification() {
    return Ports::Get<IPermissions>().IsHeld(PostNotificationsPermission);
}

void RequestPermissionForNotificationIfNeeded(GrantCallback onGranted) {
    if (!HasPermissionForNotification()) return RequestPermissionForNotification(std::move(onGranted));
    // With the permission held, the callback runs before this function returns; otherwise it waits
    // for the player's answer.
    if (onGranted) onGranted(true);
}

void RequestPermissionForNotification(GrantCallback onGranted) {
    // The coroutine owns the moved callback, so it outlives this call, and the answer comes back
    // only that way.
    PromptForNotification(std::move(onGranted)).Forget();
}

bool HasPhotoLibraryPermission(PhotoAccess) {
    return false;
}

void RequestPhotoLibraryPermission(PhotoAccess, const GrantCallback& onGranted) {
    // Refuses before returning and, unlike picking and saving, logs no warning.
    if (onGranted) onGranted(false);
}

void PickFromPhotoLibrary(PhotoLibraryMediaType, const iOSPhotoLibrary::PickCallback& onPicked) {
    AnswerUnavailable(onPicked);
}

void PickSeveralFromPhotoLibrary(PhotoLibraryMediaType, const iOSPhotoLibrary::MultiPickCallback& onPicked) {
    AnswerUnavailable(onPicked);
}

void SaveBytesToPhotoLibrary(PhotoLibraryMediaType, std::string_view, std::string_view,
                             const iOSPhotoLibrary::SaveCallback& onCompleted) {
    AnswerUnavailable(onCompleted);
}

void SaveFileToPhotoLibrary(PhotoLibraryMediaType, const std::filesystem::path&,
                            const iOSPhotoLibrary::SaveCallback& onCompleted) {
    AnswerUnavailable(onCompleted);
}

void SaveImageToPhotoLibrary(const Texture*, std::string_view, const iOSPhotoLibrary::SaveCallback& onCompleted) {
    AnswerUnavailable(onCompleted);
}

}  // namespace qm::PermissionUtil
