/*
 * Hands the text to the device's shell and turns empty text or a thrown standard exception into a
 * logged warning and false.
 */
#include "app/social/NativeShareBridge.h"

#include "core/Log.h"
#include "platform/Ports.h"
#include "platform/Shell.h"

namespace qm {

bool NativeShareBridge::Share(std::string_view text) {
    if (text.empty()) {
        Log::Warning("[NativeShareBridge] 공유할 텍스트가 비어 있습니다.");
        return false;
    }
    try {
        Ports::Get<IShell>().ShareText(std::string(text));
        return true;
    } catch (const std::exception& error) {
        Log::Warning("[NativeShareBridge] Android 공유 시트 표시 실패: {}", error.what());
        return false;
    }
}

}  // namespace qm
