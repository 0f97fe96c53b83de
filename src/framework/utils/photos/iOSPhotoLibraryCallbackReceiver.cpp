/*
 * Keeps the callbacks of a pick, a save and a permission request until their answers arrive as
 * text. The Begin methods store them in one shared instance, which is made on first use. Each
 * answer empties its slot, translates the text and calls what was there, so an answer that nobody
 * waits for does nothing.
 */
#include "framework/utils/photos/iOSPhotoLibraryCallbackReceiver.h"

#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {

iOSPhotoLibraryCallbackReceiver& iOSPhotoLibraryCallbackReceiver::EnsureInstance() {
    static ProcessState<Handle<iOSPhotoLibraryCallbackReceiver>> instance;
    if (!*instance) {
        const auto object = SceneObject::Create("ZvPhotoLibraryCallbackReceiver");
        // A change of scene must not take the pending callbacks with it.
        object->KeepAcrossScenes();
        *instance = object->AddComponent<iOSPhotoLibraryCallbackReceiver>();
    }
    return **instance;
}

void iOSPhotoLibraryCallbackReceiver::BeginPick(iOSPhotoLibrary::PickCallback onSingle,
                                                iOSPhotoLibrary::MultiPickCallback onMultiple) {
    EnsureInstance()._pick = {std::move(onSingle), std::move(onMultiple)};
}

void iOSPhotoLibraryCallbackReceiver::BeginSave(iOSPhotoLibrary::SaveCallback onSaveCompleted) {
    EnsureInstance()._onSaveCompleted = std::move(onSaveCompleted);
}

void iOSPhotoLibraryCallbackReceiver::BeginPermissionRequest(iOSPhotoLibrary::PermissionCallback onResult) {
    EnsureInstance()._onPermissionResult = std::move(onResult);
}

void iOSPhotoLibraryCallbackReceiver::OnSingleMediaPicked(std::string_view path) {
    // Emptied before the call, so the callback can begin a new pick without losing it. This drops
    // the callback for several as well, since one answer ends the whole pick.
    const auto callback = std::exchange(_pick, {}).OnSingle;
    if (callback) callback(path.empty() ? std::nullopt : std::optional<std::string>(path));
}

void iOSPhotoLibraryCallbackReceiver::OnMultipleMediaPicked(std::string_view paths) {
    const auto callback = std::exchange(_pick, {}).OnMultiple;
    // Empty parts are left out: "a>b>" gives two paths, and an empty text gives an empty list.
    if (callback) callback(Split(paths, '>', {.SkipEmpty = true}));
}

void iOSPhotoLibraryCallbackReceiver::OnPermissionResult(std::string_view message) {
    const auto callback = std::exchange(_onPermissionResult, nullptr);
    const int denied = ToInt(PhotoLibraryPermissionStatus::Denied);
    // A text that is not a number counts as denied.
    if (callback) callback(static_cast<PhotoLibraryPermissionStatus>(ParseInt(message).value_or(denied)));
}

void iOSPhotoLibraryCallbackReceiver::FinishSave(bool isSuccess) {
    if (const auto callback = std::exchange(_onSaveCompleted, nullptr)) callback(isSuccess);
}

}  // namespace qm
