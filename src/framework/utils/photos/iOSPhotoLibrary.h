#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"

namespace qm {

class Texture;

QM_ENUM(PhotoLibraryPermissionStatus, Denied, Granted, ShouldAsk, Restricted);
QM_ENUM(PhotoLibraryMediaType, Image = 1, Video = 2);

/// The bridge to the device's photo library. Only iOS has its native side: here every request is denied at once,
/// every pick is empty, and a save fails once its file has been prepared in the working folder.
/// Every callback may be empty.
namespace iOSPhotoLibrary {

using PermissionCallback = std::function<void(PhotoLibraryPermissionStatus)>;
using PickCallback = std::function<void(const std::optional<std::string>& path)>;
using MultiPickCallback = std::function<void(const std::vector<std::string>& paths)>;
using SaveCallback = std::function<void(bool isSuccess)>;

PhotoLibraryPermissionStatus GetReadPermissionStatus();
PhotoLibraryPermissionStatus GetWritePermissionStatus();
void RequestReadPermission(const PermissionCallback& onResult);
void RequestWritePermission(const PermissionCallback& onResult);

bool CanPickMultipleMedia();
void Pick(PhotoLibraryMediaType type, const PickCallback& onPicked);
void PickSeveral(PhotoLibraryMediaType type, const MultiPickCallback& onPicked);

/// A name without an extension gets ".png" or ".mp4".
void SaveBytes(PhotoLibraryMediaType type, std::string_view bytes, std::string_view filename,
               const SaveCallback& onCompleted);
void SaveFile(PhotoLibraryMediaType type, const std::filesystem::path& sourcePath, const SaveCallback& onCompleted);
/// As a JPEG when the name says so, otherwise as a PNG.
void SaveImage(const Texture* image, std::string_view filename, const SaveCallback& onCompleted);

std::filesystem::path GetWorkingDirectoryPath();
/// A free path in the working folder for that file name, whatever folders came with it.
std::filesystem::path CreateTemporaryFilePath(const std::filesystem::path& filename);
/// How the files that the native picker exports begin.
std::filesystem::path CreatePickOutputPrefix(PhotoLibraryMediaType type);

}  // namespace iOSPhotoLibrary
}  // namespace qm
