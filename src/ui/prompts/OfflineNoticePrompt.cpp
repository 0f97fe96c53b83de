/*
 * Shows connection notices through Prompt, with an empty text meaning that there is nothing to
 * show.
 */
#include "ui/prompts/OfflineNoticePrompt.h"

#include "core/Log.h"
#include "ui/prompts/Prompt.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

Task<> OfflineNoticePrompt::OpenAsync(std::string message) {
    return message.empty() ? Task<>() : Prompt::NotifyAsync(std::move(message));
}

std::string OfflineNoticePrompt::ResolveMessage(std::string localizedText, std::string_view term,
                                                std::string_view logTag) {
    // The empty text is still returned; passed on to OpenAsync, it shows no dialog, so a missing
    // translation leaves a log entry and not a blank window.
    if (localizedText.empty()) Log::Error("[{}] Missing localization: {}", logTag, term);
    return localizedText;
}

void AdOfflineNoticePrompt::OpenAsync() {
    OfflineNoticePrompt::OpenAsync(LocalizeRequired("AdOfflineNoticePrompt", "UI/Common/AdOfflineMessage")).Forget();
}

}  // namespace qm
