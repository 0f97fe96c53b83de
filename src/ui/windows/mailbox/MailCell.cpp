/*
 * Turns one mail into a row on screen: texts, marks, attachment icons, time left and claim state.
 * SetData does the filling and can run again on the same row, since it destroys the old icons
 * before it makes new ones. The icons and their items are kept in two lists matched by position,
 * which CollectAttachmentOrigins reads to pair an item with its place on screen. A press on the
 * claim button is passed on as OnClaimClicked; the row itself claims nothing.
 */
#include "ui/windows/mailbox/MailCell.h"

#include <algorithm>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {

QM_COMPONENT(MailCell);

void MailCell::Bind(Fields& fields) {
    fields.Optional("_titleText", _titleText);
    fields.Optional("_bodyText", _bodyText);
    fields.Optional("_attachmentCellRoot", _attachmentCellRoot);
    fields.Optional("_attachmentCellTemplate", _attachmentCellTemplate);
    fields.Optional("_remainTimeText", _remainTimeText);
    fields.Optional("_claimButton", _claimButton);
    fields.Optional("_claimedGroup", _claimedGroup);
    fields.Optional("_personalMark", _personalMark);
    fields.Optional("_globalMark", _globalMark);
}

void MailCell::OnInitialize() {
    if (_attachmentCellTemplate) _attachmentCellTemplate->Object().SetActive(false);
    if (_claimButton) _claimButton->OnClick.Subscribe(this, [this] { OnClaimClicked.Raise(*this); });
}

void MailCell::OnDestroy() {
    if (_claimButton) _claimButton->OnClick.Unsubscribe(this);
    OnClaimClicked.Clear();
}

void MailCell::SetData(const MailListItem& item, DateTime utcNow, std::string_view currentLangCode) {
    _mailId = item.Id;
    _scope = item.Scope;
    SetActive(_personalMark, _scope == MailScope::Personal);
    SetActive(_globalMark, _scope == MailScope::Global);
    if (_titleText) _titleText->SetText(MailLogic::ResolveLocalizedText(item.TitleMap, currentLangCode));
    // A mail may be a title alone, which is no fault of the sender; a body in no language the player can be shown is.
    const bool hasBody = std::ranges::any_of(item.BodyMap, [](const auto& text) { return !text.second.empty(); });
    // An empty result hides the label below, so a mail with only a title leaves no blank body.
    const std::string body = hasBody ? MailLogic::ResolveLocalizedText(item.BodyMap, currentLangCode) : std::string();
    SetActive(_bodyText, !body.empty());
    if (_bodyText) _bodyText->SetText(body);
    RebuildAttachments(item.Attachments);
    if (_remainTimeText) {
        const DateTime expiresAt = DateTime::FromUnixSeconds(item.ExpiresAtEpochSeconds);
        // The expiry comes from Unix seconds, so the current time is brought to UTC before the two
        // are subtracted.
        _remainTimeText->SetText(TimeFormatUtil::FormatRemainingTime(expiresAt - utcNow.ToUniversalTime()));
    }
    const bool canClaim = MailLogic::CanClaim(item.Status, item.ExpiresAtEpochSeconds, utcNow);
    SetActive(_claimButton, canClaim);
    // Refilling a row whose button was switched off during a claim makes it pressable again.
    if (canClaim) SetClaimInteractable(true);
    SetActive(_claimedGroup, item.Status == MailStatus::Claimed);
}

void MailCell::SetClaimInteractable(bool isInteractable) {
    if (_claimButton) _claimButton->SetInteractable(isInteractable);
}

void MailCell::CollectAttachmentOrigins(std::vector<AttachmentOrigin>& buffer) const {
    buffer.clear();
    for (size_t i = 0; i < _attachmentCells.size(); ++i) {
        const Handle<GameItemCell>& cell = _attachmentCells[i];
        // Skipping keeps the index in step with the items: if the second of three icons is gone,
        // the buffer gets the first and third items.
        if (!cell) continue;
        buffer.push_back({_attachmentItems[i], cell->GetComponent<UIRect>()->ScreenBounds().Center()});
    }
}

std::string MailCell::AmountText(const GameItem& item) {
    if (CollectEffectManager::IsDurationAmountType(item.Type) || item.Type == GameItemType::Buff) return {};
    return std::to_string(item.Amount);
}

void MailCell::RebuildAttachments(const std::vector<MailAttachment>& attachments) {
    DestroyAttachments();
    SetActive(_attachmentCellRoot, !attachments.empty());
    if (!_attachmentCellRoot || !_attachmentCellTemplate) return;
    for (const MailAttachment& attachment : attachments) {
        const auto item = MailLogic::ToGameItem(attachment.Type, attachment.Amount, attachment.Index);
        if (!item) continue;
        const auto cell = UITemplateInstantiator::Instantiate(_attachmentCellTemplate, _attachmentCellRoot);
        // Numbered by the icons made so far, not by the mail's list: if the first of three
        // attachments gives no item, the other two become Attachment1 and Attachment2.
        cell->Object().SetName("Attachment" + std::to_string(_attachmentCells.size() + 1));
        cell->Object().SetActive(true);
        cell->Setup(GameItemLogic::GetSprite(item->Type, item->Index), AmountText(*item), item->Type, item->Index);
        cell->EnableJustPreviewOnClick(*item);
        cell->SetInteractable(true);
        // Both lists grow together and after the skip above, so the same index means the same
        // attachment in each.
        _attachmentCells.push_back(cell);
        _attachmentItems.push_back(*item);
    }
}

void MailCell::DestroyAttachments() {
    DestroyObjects(_attachmentCells);
    // The items must go along with the icons, or the next rebuild would pair new icons with old
    // items.
    _attachmentItems.clear();
}

}  // namespace qm
