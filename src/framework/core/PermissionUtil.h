#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "framework/utils/photos/iOSPhotoLibrary.h"

/// Permissions by callback, for code that is no task. Every callback may be empty.
namespace qm::PermissionUtil {

using GrantCallback = std::function<void(bool isGranted)>;

bool HasPermissionForNotification();
void RequestPermissionForNotificationIfNeeded(GrantCallback onGranted);
/// Asks the system whatever its version.
void RequestPermissionForNotification(GrantCallback onGranted);

// This build has no photo library: permission is refused, and picks and saves warn and come back empty-handed.

enum class PhotoAccess { Read, Write };

bool HasPhotoLibraryPermission(PhotoAccess access);
void RequestPhotoLibraryPermission(PhotoAccess access, const GrantCallback& onGranted);
void PickFromPhotoLibrary(PhotoLibraryMediaType type, const iOSPhotoLibrary::PickCallback& onPicked);
void PickSeveralFromPhotoLibrary(PhotoLibraryMediaType type, const iOSPhotoLibrary::MultiPickCallback& onPicked);
void SaveBytesToPhotoLibrary(PhotoLibraryMediaType type, std::string_view bytes, std::string_view filename,
                             const iOSPhotoLibrary::SaveCallback& onCompleted);
void SaveFileToPhotoLibrary(PhotoLibraryMediaType type, const std::filesystem::path& sourcePath,
                            const iOSPhotoLibrary::SaveCallback& onCompleted);
void SaveImageToPhotoLibrary(const Texture* image, std::string_view filename,
                             const iOSPhotoLibrary::SaveCallback& onCompleted);

}  // namespace qm::PermissionUtil
