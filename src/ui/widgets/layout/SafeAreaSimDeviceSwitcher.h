#pragma once

#include "core/Enum.h"

namespace qm {

/// Notched screens that a layout can be tried against.
QM_ENUM(SimDevice, None, iPhoneX, iPhoneXsMax, Pixel3XL_LSL, Pixel3XL_LSR);

/// The order in which those screens are tried.
class SafeAreaSimDeviceSwitcher {
public:
    /// After the last, or an unknown one, comes `None`.
    static SimDevice GetNextSimDevice(SimDevice current) {
        const bool hasNext = IsDefined(current) && current != EnumValues<SimDevice>().back();
        return hasNext ? static_cast<SimDevice>(ToInt(current) + 1) : SimDevice::None;
    }
};

}  // namespace qm
