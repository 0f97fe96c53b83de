/*
 * Passes the text to a handler kept in per-process state and returns its answer; with no handler
 * set, it warns and returns false.
 */
#include "ui/prompts/NativeShareGateway.h"

#include "core/Log.h"
#include "core/ProcessState.h"

namespace qm::NativeShareGateway {

std::function<bool(const std::string&)>& ShareHandler() {
    static ProcessState<std::function<bool(const std::string&)>> handler;
    return *handler;
}

bool TryShare(const std::string& text) {
    if (ShareHandler()) return ShareHandler()(text);
    Log::Warning("[NativeShareGateway] ShareHandler가 배선되지 않았습니다 (App 부트 미수행?).");
    return false;
}

}  // namespace qm::NativeShareGateway
