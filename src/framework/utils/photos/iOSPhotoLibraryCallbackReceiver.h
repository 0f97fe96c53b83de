#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "framework/utils/photos/iOSPhotoLibrary.h"

namespace qm {

/// The object to which the native photo library sends its answers. One callback of each kind may be pending; a new one
/// replaces it, and each is called at most once.
class iOSPhotoLibraryCallbackReceiver final : public Component {
public:
    static iOSPhotoLibraryCallbackReceiver& EnsureInstance();
    static void BeginPick(iOSPhotoLibrary::PickCallback onSingle, iOSPhotoLibrary::MultiPickCallback onMultiple);
    static void BeginSave(iOSPhotoLibrary::SaveCallback onSaveCompleted);
    static void BeginPermissionRequest(iOSPhotoLibrary::PermissionCallback onResult);

    void OnSingleMediaPicked(std::string_view path);
    /// The paths are parted by ">".
    void OnMultipleMediaPicked(std::string_view paths);
    void OnMediaSaveCompleted(std::string_view) { FinishSave(true); }
    void OnMediaSaveFailed(std::string_view) { FinishSave(false); }
    /// The message is the status's number.
    void OnPermissionResult(std::string_view message);

private:
    struct PendingPick {
        iOSPhotoLibrary::PickCallback OnSingle;
        iOSPhotoLibrary::MultiPickCallback OnMultiple;
    };

    void FinishSave(bool isSuccess);

    PendingPick _pick;
    iOSPhotoLibrary::SaveCallback _onSaveCompleted;
    iOSPhotoLibrary::PermissionCallback _onPermissionResult;
};

}  // namespace qm
