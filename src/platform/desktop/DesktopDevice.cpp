/*
 * The device's facts are filled in once, at construction. The unique id comes from a device file,
 * so it lasts between runs, while memory and processor count are measured only when the game is
 * not headless.
 */
#include "platform/desktop/DesktopDevice.h"

#include <SDL_cpuinfo.h>

#include "core/Random.h"
#include "platform/Environment.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"

namespace qm {
namespace {

constexpr int HeadlessMemoryMb = 8192;
constexpr int HeadlessProcessorCount = 8;

std::string LoadOrCreateUniqueId() {
    std::string id = DeviceFile::Load("id").StringOr();
    // A new id is stored at once, so the next run with the same data folder loads it instead of
    // making another.
    if (id.empty()) {
        id = NewId();
        DeviceFile::Store("id", id);
    }
    return id;
}

}  // namespace

QM_DESKTOP_PORT(IDevice, DesktopDevice);

DesktopDevice::DesktopDevice() {
    const bool isHeadless = Environment::Current().IsHeadless;
    Facts = {
        .UniqueId = LoadOrCreateUniqueId(),
        .Model = "Linux desktop",
        .Platform = "Android",
        .OperatingSystem = "Android OS 15 / API-35 (desktop)",
        .SystemMemoryMb = isHeadless ? HeadlessMemoryMb : SDL_GetSystemRAM(),
        .ProcessorCount = isHeadless ? HeadlessProcessorCount : SDL_GetCPUCount(),
    };
}

DesktopDevice& DesktopDevice::Current() {
    return Ports::GetAs<IDevice, DesktopDevice>();
}

}  // namespace qm
