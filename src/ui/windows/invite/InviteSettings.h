#pragma once

#include <string>

namespace qm {

class Fields;

/// Where invitation links point, from the resource "Settings/Invite".
struct InviteSettings {
    /// The host of the attribution service's link domain.
    std::string InviteLinkDomain;

    static InviteSettings Read();
    void Bind(Fields& fields);
};

}  // namespace qm
