/*
 * Reads the invitation link settings from their resource; when that fails to load, callers get
 * default settings with an empty host.
 */
#include "ui/windows/invite/InviteSettings.h"

#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"

namespace qm {

InviteSettings InviteSettings::Read() {
    const auto settings = LoadSettings<InviteSettings>("Settings/Invite");
    return settings ? *settings : InviteSettings{};
}

void InviteSettings::Bind(Fields& fields) {
    fields.Value("_inviteLinkDomain", InviteLinkDomain);
}

}  // namespace qm
