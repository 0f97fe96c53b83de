/*
 * Polls the back press in each `Update` and forwards it as a `HardwareBack` request, ignoring
 * whether a handler consumed it.
 */
#include "framework/core/BackActionInputDriver.h"

#include "engine/input/Input.h"
#include "framework/core/BackActionManager.h"

namespace qm {

QM_COMPONENT(BackActionInputDriver);

bool BackActionInputDriver::IsHardwareBackPressedThisFrame() {
    return Input::BackPressed();
}

void BackActionInputDriver::Update() {
    if (IsHardwareBackPressedThisFrame()) BackActionManager::RequestBackAction(BackActionSource::HardwareBack);
}

}  // namespace qm
