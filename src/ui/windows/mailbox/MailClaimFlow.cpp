#include "ui/windows/mailbox/MailClaimFlow.h"

#include <algorithm>

#include "backend/services/BackendProviders.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Preferences.h"
#include "logic/GameLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm::MailClaimFlow {
namespace {

bool IsInOutbox(std::string_view key) {
    const auto keys = RemoteSaveBookkeeping::GetPendingMailClaimIds();
    return std::ranges::find(keys, key) != keys.end();
}

Task<> BackUpAsync() {
    try {
        co_await RemoteSaveManager::Instance()->RequestBackupAsync(BackupTrigger::Critical);
    } catch (const std::exception& error) {
        Log::Warning("[MailClaimFlow] 수령 후 백업 트리거 실패(지급에는 영향 없음): {}", error.what());
    }
}

}  // namespace

std::string EncodeOutboxKey(std::string_view mailId, MailScope scope) {
    const std::string_view prefix = scope == MailScope::Global ? OutboxGlobalPrefix : OutboxPersonalPrefix;
    return std::string(prefix) + std::string(mailId);
}

void DecodeOutboxKey(std::string_view key, std::string& mailId, MailScope& scope) {
    scope = MailScope::Personal;
    if (key.starts_with(OutboxGlobalPrefix)) {
        scope = MailScope::Global;
        key.remove_prefix(OutboxGlobalPrefix.size());
    } else if (key.starts_with(OutboxPersonalPrefix)) {
        key.remove_prefix(OutboxPersonalPrefix.size());
    }
    mailId = key;
}

Task<MailClaimResult> ClaimAndApplyAsync(std::string mailId, MailScope scope) {
    if (mailId.empty()) co_return MailClaimResult{MailClaimResultCode::Error};
    const std::string key = EncodeOutboxKey(mailId, scope);
    // Sent without its entry on the disk, a claim that the server grants would be lost with the next start.
    const bool wasPending = IsInOutbox(key);
    if (!RemoteSaveBookkeeping::AddPendingMailClaimId(key)) {
        if (!wasPending) RemoteSaveBookkeeping::RemovePendingMailClaimId(key);
        Log::Warning("[MailClaimFlow] The claim of mail {} was not sent, as the game cannot save.", mailId);
        co_return MailClaimResult{MailClaimResultCode::CannotSave};
    }

    MailClaimResult result;
    try {
        result = co_await MailBackendProvider::Instance().ClaimMailAsync(mailId, scope);
    } catch (const std::exception& error) {
        Log::Warning("[MailClaimFlow] claimMail 호출 실패(mailId={}): {}", mailId, error.what());
        co_return MailClaimResult{MailClaimResultCode::Error};
    }

    switch (result.ResultCode) {
        case MailClaimResultCode::Claimed:
        case MailClaimResultCode::AlreadyClaimed:
            // Another claim of the same mail that answered first has applied it already.
            if (IsInOutbox(key)) {
                ApplyClaimedAttachments(mailId, scope, result.Attachments);
            } else {
                Log::Info("[MailClaimFlow] 이미 반영된 수령 응답을 건너뜁니다(mailId={}).", mailId);
            }
            break;
        case MailClaimResultCode::Expired:
        case MailClaimResultCode::NotFound: RemoteSaveBookkeeping::RemovePendingMailClaimId(key); break;
        default: break;
    }
    co_return result;
}

Task<> ReconcileOutboxAsync() {
    for (const std::string& key : RemoteSaveBookkeeping::GetPendingMailClaimIds()) {
        // Claimed meanwhile by another caller, perhaps by the tap that wrote it.
        if (!IsInOutbox(key)) continue;
        std::string mailId;
        MailScope scope;
        DecodeOutboxKey(key, mailId, scope);
        if (mailId.empty()) continue;
        co_await ClaimAndApplyAsync(std::move(mailId), scope);
    }
}

void ApplyClaimedAttachments(std::string_view mailId, MailScope scope,
                             const std::vector<MailAttachmentDto>& attachmentDtos) {
    const int grantedCount = MailLogic::EnqueueClaimedAttachments(ToAttachments(attachmentDtos));
    // The claim leaves the outbox in the write that saves its items: written apart, a kill between the two would leave
    // the items saved and the claim to be replayed at the next start, which would grant them again.
    RemoteSaveBookkeeping::RemovePendingMailClaimId(EncodeOutboxKey(mailId, scope));
    if (SaveDataController::HasInstance()) SaveDataController::Instance()->SaveNow();
    Preferences::Flush();
    GameLogic::Mail().ApplyLocalClaim(mailId, ServerTimeProvider::UtcNow());
    if (grantedCount > 0 && RemoteSaveManager::HasInstance()) BackUpAsync().Forget();
}

std::vector<MailAttachment> ToAttachments(const std::vector<MailAttachmentDto>& attachmentDtos) {
    std::vector<MailAttachment> attachments;
    attachments.reserve(attachmentDtos.size());
    for (const MailAttachmentDto& dto : attachmentDtos) attachments.push_back({dto.Type, dto.Amount, dto.Index});
    return attachments;
}

}  // namespace qm::MailClaimFlow
