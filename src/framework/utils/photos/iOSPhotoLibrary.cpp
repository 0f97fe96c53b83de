/*
 * Answers requests and picks before the call returns, so a caller must be ready for its callback
 * while still inside that call. Saving runs in stages: SaveImage encodes and passes on to
 * SaveBytes, which, like SaveFile, checks its input and then prepares a file in the working folder
 * through PrepareAndSave. Input that fails a check goes to Refuse, which logs the reason and
 * reports false.
 */
#include "framework/utils/photos/iOSPhotoLibrary.h"

#include "core/Files.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/text/Strings.h"
#include "engine/render/image/ImageCodec.h"
#include "engine/render/image/Texture.h"
#include "platform/Environment.h"

namespace qm::iOSPhotoLibrary {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view WorkingDirectoryName = "ZVPhotoLibrary";
constexpr int JpegQuality = 100;

// Returns nothing, so a caller can log, report and leave with a single return statement.
void Refuse(std::string_view reason, const SaveCallback& onCompleted) {
    Log::Error("[iOSPhotoLibrary] {}", reason);
    if (onCompleted) onCompleted(false);
}

/// There is no library here to hand the prepared file to.
void PrepareAndSave(const std::function<void()>& prepareFile, const SaveCallback& onCompleted) {
    Guarded(prepareFile);
    if (onCompleted) onCompleted(false);
}

}  // namespace

PhotoLibraryPermissionStatus GetReadPermissionStatus() {
    return PhotoLibraryPermissionStatus::Denied;
}

PhotoLibraryPermissionStatus GetWritePermissionStatus() {
    return PhotoLibraryPermissionStatus::Denied;
}

void RequestReadPermission(const PermissionCallback& onResult) {
    if (onResult) onResult(GetReadPermissionStatus());
}

void RequestWritePermission(const PermissionCallback& onResult) {
    if (onResult) onResult(GetWritePermissionStatus());
}

bool CanPickMultipleMedia() {
    return false;
}

void Pick(PhotoLibraryMediaType, const PickCallback& onPicked) {
    // No path stands for nothing picked, which is also how the callback receiver passes on an
    // empty path.
    if (onPicked) onPicked(std::nullopt);
}

void PickSeveral(PhotoLibraryMediaType, const MultiPickCallback& onPicked) {
    if (onPicked) onPicked({});
}

void SaveBytes(PhotoLibraryMediaType type, std::string_view bytes, std::string_view filename,
               const SaveCallback& onCompleted) {
    if (bytes.empty()) return Refuse(EnumName(type) + " bytes are null or empty.", onCompleted);
    if (filename.empty()) return Refuse("Filename is null or empty.", onCompleted);
    fs::path name = filename;
    // An extension that is there is kept, whatever the bytes hold: "cat" as an image becomes
    // "cat.png", while "cat.1" counts as having the extension ".1" and stays.
    if (!name.has_extension()) name += type == PhotoLibraryMediaType::Image ? ".png" : ".mp4";
    // The lambda holds references to the arguments and the local name, so it must run before this
    // function returns.
    PrepareAndSave([&] { WriteFileAtomically(CreateTemporaryFilePath(name), bytes); }, onCompleted);
}

void SaveFile(PhotoLibraryMediaType, const fs::path& sourcePath, const SaveCallback& onCompleted) {
    if (sourcePath.empty()) return Refuse("Source path is null or empty.", onCompleted);
    std::error_code unreadable;
    // With the error code the check does not throw for a path that cannot be examined; such a path
    // is refused as not found.
    if (!fs::is_regular_file(sourcePath, unreadable))
        return Refuse("File not found: " + sourcePath.string(), onCompleted);
    // Without options copy_file fails on an existing target, so the free name matters here.
    PrepareAndSave([&] { fs::copy_file(sourcePath, CreateTemporaryFilePath(sourcePath)); }, onCompleted);
}

void SaveImage(const Texture* image, std::string_view filename, const SaveCallback& onCompleted) {
    if (!image) return Refuse("Image texture is null.", onCompleted);
    // Any other ending is encoded as PNG. For a name without an extension this agrees with the
    // ".png" that SaveBytes adds.
    const bool useJpeg = EndsWithIgnoreCase(filename, ".jpg") || EndsWithIgnoreCase(filename, ".jpeg");
    const Bitmap pixels = image->ReadPixels();
    const std::string bytes = useJpeg ? ImageCodec::EncodeJpeg(pixels, JpegQuality) : ImageCodec::EncodePng(pixels);
    if (bytes.empty()) return Refuse("Failed to encode texture.", onCompleted);
    SaveBytes(PhotoLibraryMediaType::Image, bytes, filename, onCompleted);
}

fs::path GetWorkingDirectoryPath() {
    const fs::path folder = Environment::Current().DataDir / WorkingDirectoryName;
    // Does nothing when the folder is already there, so it can run on every call.
    fs::create_directories(folder);
    return folder;
}

fs::path CreateTemporaryFilePath(const fs::path& filename) {
    // Keeps the last part alone: "a/b/c.png" gives "c.png". A path without one, such as "a/", gets
    // a new id as its name.
    const fs::path name = filename.has_filename() ? filename.filename() : fs::path(NewId());
    fs::path path = GetWorkingDirectoryPath() / name;
    for (int counter = 1; fs::exists(path); ++counter) {
        // Each try starts from the first name, not from the last try, so the names run "c.png",
        // "c_1.png", "c_2.png". The file itself is not created, so the same name asked for twice
        // before anything is written gives the same path.
        path.replace_filename(fmt::format("{}_{}{}", name.stem().string(), counter, name.extension().string()));
    }
    return path;
}

fs::path CreatePickOutputPrefix(PhotoLibraryMediaType type) {
    return GetWorkingDirectoryPath() /
           ((type == PhotoLibraryMediaType::Image ? "picked_image_" : "picked_video_") + NewId());
}

}  // namespace qm::iOSPhotoLibrary
