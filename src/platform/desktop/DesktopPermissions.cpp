/*
 * Answers are kept by permission name, in memory and in a device file. Reads go through
 * LastAnswer, and SetAnswer writes the whole set back after each change.
 */
#include "platform/desktop/DesktopPermissions.h"

#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"

namespace qm {

QM_DESKTOP_PORT(IPermissions, DesktopPermissions);

DesktopPermissions::DesktopPermissions() : _answers(DeviceFile::Load("permissions").Members()) {}

DesktopPermissions& DesktopPermissions::Current() {
    return Ports::GetAs<IPermissions, DesktopPermissions>();
}

bool DesktopPermissions::IsHeld(std::string_view permission) const {
    return LastAnswer(permission) == PermissionAnswer::Granted;
}

Task<PermissionAnswer> DesktopPermissions::RequestAsync(std::string permission) {
    // A permission never asked about counts as Denied, so it prompts. A denied one prompts again
    // on each request, and a granted one does not.
    if (Prompt && LastAnswer(permission) == PermissionAnswer::Denied) {
        SetAnswer(permission, co_await Prompt(permission));
    }
    co_return LastAnswer(permission);
}

void DesktopPermissions::SetAnswer(std::string_view permission, PermissionAnswer answer) {
    _answers.Set(permission, EnumName(answer));
    DeviceFile::Store("permissions", _answers);
}

PermissionAnswer DesktopPermissions::LastAnswer(std::string_view permission) const {
    const std::string name = _answers.GetOr(permission, nullptr).StringOr();
    // A missing or unknown name falls back to Denied, so a damaged entry cannot grant anything.
    return ParseEnum<PermissionAnswer>(name).value_or(PermissionAnswer::Denied);
}

}  // namespace qm
