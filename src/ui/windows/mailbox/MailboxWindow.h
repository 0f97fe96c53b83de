#pragma once

#include <vector>

#include "backend/services/IMailBackend.h"
#include "core/Event.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/mailbox/MailCell.h"

namespace qm {

class Button;
class ResourcePanel;

/// The signed-in player's mail, their own and what was sent to everyone: the 50 newest, what can be claimed first by
/// the time it has left. Each showing reads both lists from the server, once the claims left over from an earlier run
/// are finished. A claim grants the mail's items, saves at once and backs up. Signed out, it invites a sign-in.
class MailboxWindow final : public UIWindow {
public:
    static constexpr int MaxVisibleMailCount = 50;

    /// The unexpired mails with a known status, the 50 newest when there are more.
    static std::vector<MailListItem> ToVisibleItems(const std::vector<MailDto>& mailDtos, DateTime utcNow);

    Task<> FetchServerStateAsync();
    Task<> ClaimAsync(Handle<MailCell> cell);
    void Refresh();
    /// The number of mails listed.
    int RebuildList();

    const std::vector<Handle<MailCell>>& SpawnedCells() const { return _spawnedCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;

    void Subscribe();
    void Unsubscribe();
    void DestroyRows();
    void MarkNetworkError();
    void PlayClaimEffect(const MailCell& cell, const MailClaimResult& result);
    void RefreshResourcePanel();
    static void Toast(std::string_view term);

    Handle<Button> _closeButton;
    Handle<SceneObject> _listGroup;
    Handle<SceneObject> _rowsRoot;
    Handle<MailCell> _mailCellTemplate;
    Handle<SceneObject> _emptyText;
    Handle<SceneObject> _offlineText;
    Handle<SceneObject> _loadingIndicator;
    Handle<SceneObject> _signInGroup;
    Handle<Button> _signInButton;
    Handle<ResourcePanel> _resourcePanel;

    std::vector<Handle<MailCell>> _spawnedCells;
    std::vector<MailCell::AttachmentOrigin> _attachmentOriginBuffer;
    bool _isFetchingServerState = false;
    bool _isProcessingClaim = false;
    bool _hasNetworkError = false;
    Subscription _mailChanges;
    Subscription _authChanges;
};

}  // namespace qm
