/*
 * DesktopCloudServices is tied to its port here and fetched back as its concrete type.
 */
#include "platform/desktop/DesktopCloudServices.h"

#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(ICloudServices, DesktopCloudServices);

DesktopCloudServices& DesktopCloudServices::Current() {
    return Ports::GetAs<ICloudServices, DesktopCloudServices>();
}

}  // namespace qm
