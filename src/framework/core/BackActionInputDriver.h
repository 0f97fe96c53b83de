#pragma once

#include "framework/core/MonoSingleton.h"

namespace qm {

/// While one exists, turns the device's back press into a request to the `BackActionManager`.
class BackActionInputDriver final : public MonoSingleton<BackActionInputDriver> {
public:
    static bool IsHardwareBackPressedThisFrame();

private:
    void Update() override;
};

}  // namespace qm
