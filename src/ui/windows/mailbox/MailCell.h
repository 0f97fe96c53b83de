#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"
#include "logic/social/MailLogic.h"

namespace qm {

class Button;
class GameItemCell;
class Label;

/// One mail of the mailbox: its title and text in the player's language, what it carries, the time left to claim it,
/// and the claim button, or the received mark once it is claimed.
class MailCell final : public Component {
public:
    /// Where one attachment's icon is on the screen, for the flight of what it grants.
    struct AttachmentOrigin {
        GameItem Item;
        Vec2 ScreenPosition;
    };

    Event<MailCell&> OnClaimClicked;

    /// Once, after it is made.
    void OnInitialize();
    void SetData(const MailListItem& item, DateTime utcNow, std::string_view currentLangCode);
    void SetClaimInteractable(bool isInteractable);
    void CollectAttachmentOrigins(std::vector<AttachmentOrigin>& buffer) const;

    const std::string& MailId() const { return _mailId; }
    MailScope Scope() const { return _scope; }

    /// What the icon's amount reads: nothing for a time or a boost, which the icon shows by itself.
    static std::string AmountText(const GameItem& item);

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void RebuildAttachments(const std::vector<MailAttachment>& attachments);
    void DestroyAttachments();

    Handle<Label> _titleText;
    Handle<Label> _bodyText;
    Handle<SceneObject> _attachmentCellRoot;
    Handle<GameItemCell> _attachmentCellTemplate;
    Handle<Label> _remainTimeText;
    Handle<Button> _claimButton;
    Handle<SceneObject> _claimedGroup;
    Handle<SceneObject> _personalMark;
    Handle<SceneObject> _globalMark;

    std::vector<Handle<GameItemCell>> _attachmentCells;
    std::vector<GameItem> _attachmentItems;
    std::string _mailId;
    MailScope _scope = MailScope::Personal;
};

}  // namespace qm
