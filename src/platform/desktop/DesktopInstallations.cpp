/*
 * The installation's id is loaded from a device file, or made and stored the first time, and
 * GetIdAsync answers with it at once.
 */
#include "core/Random.h"
#include "platform/Installations.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"

namespace qm {
namespace {

/// Each data folder is an installation of its own.
class DesktopInstallations final : public IInstallations {
public:
    DesktopInstallations() {
        // The initializer of _id has already tried the file, so empty here means that no id was
        // found.
        if (!_id.empty()) return;
        _id = NewId();
        DeviceFile::Store(FileName, Json::Object({{"id", _id}}));
    }

    Task<std::string> GetIdAsync() override { return TaskFromResult(_id); }

private:
    static constexpr std::string_view FileName = "installation";

    std::string _id = DeviceFile::Load(FileName)["id"].StringOr();
};

}  // namespace

QM_DESKTOP_PORT(IInstallations, DesktopInstallations);

}  // namespace qm
