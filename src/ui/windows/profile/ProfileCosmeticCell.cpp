/*
 * Fills one cell of a cosmetic list: name, spawned preview, lock, countdown, selection mark and
 * red dot. Setup stores the kind and index first, because the preview and the red dot path are
 * both derived from them. A click is passed on through OnClicked without a look at the lock, so
 * the subscriber decides what a locked cell does. The spawned preview belongs to the cell, which
 * destroys it on the next Setup or together with itself.
 */
#include "ui/windows/profile/ProfileCosmeticCell.h"

#include "core/Log.h"
#include "core/time/Clock.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(ProfileCosmeticCell);

void ProfileCosmeticCell::Setup(CosmeticKind kind, int index, std::string_view displayName,
                                std::string_view previewNickname, bool isSelected, bool isLocked, bool isTimeLimited,
                                std::int64_t expiryEpochSeconds) {
    _kind = kind;
    // A negative index is stored as 0, so -2 and 0 both end up as the entry without a red dot.
    _index = std::max(index, 0);
    // Setup may run again on a live cell; without this the old preview would stay under the root
    // beside the new one.
    DestroyObject(_spawnedPreview);
    if (_nameText) _nameText->SetText(std::string(displayName));
    SpawnPreview(previewNickname);
    SetLocked(isLocked);
    SetRemainingTime(isTimeLimited, expiryEpochSeconds);
    SetSelected(isSelected);
    ApplyRedDotPath();
}

void ProfileCosmeticCell::SetLocked(bool isLocked) {
    _isLocked = isLocked;
    SetActive(_lockedObject, isLocked);
}

void ProfileCosmeticCell::SetSelected(bool isSelected) {
    SetActive(_selectedObject, isSelected);
}

void ProfileCosmeticCell::Bind(Fields& fields) {
    fields.Optional("_selectButton", _selectButton);
    fields.Optional("_previewRoot", _previewRoot);
    fields.Optional("_nameText", _nameText);
    fields.Optional("_selectedObject", _selectedObject);
    fields.Optional("_lockedObject", _lockedObject);
    fields.Optional("_redDotContainer", _redDotContainer);
    fields.Optional("_timedObject", _timedObject);
    fields.Optional("_remainingTimeText", _remainingTimeText);
}

void ProfileCosmeticCell::Awake() {
    if (_selectButton) _selectButton->OnClick.Subscribe(this, [this] { OnClicked.Raise(*this); });
}

void ProfileCosmeticCell::OnDestroy() {
    DestroyObject(_spawnedPreview);
}

void ProfileCosmeticCell::SpawnPreview(std::string_view previewNickname) {
    if (!_previewRoot) return;
    const std::string path = GameItemLogic::GetPrefabPath(ItemTypeOf(_kind), _index);
    if (path.empty()) {
        return Log::Warning("[ProfileCosmeticCell] 코스메틱 정의/PrefabPath 없음: {} {}", _kind, _index);
    }
    const TemplateRef prefab = Template::Load(path);
    if (!prefab) {
        return Log::Warning("[ProfileCosmeticCell] 코스메틱 프리팹 로드 실패: {} ({} {})", path, _kind, _index);
    }
    _spawnedPreview = UITemplateInstantiator::Instantiate(prefab, _previewRoot);
    // A frame has no text to fill. A name tag gets the nickname on the first label found, even one
    // on an inactive object.
    if (!_spawnedPreview || _kind != CosmeticKind::NicknameTheme) return;
    if (const auto label = _spawnedPreview->GetComponentInChildren<Label>(Inactive::Include)) {
        label->SetAlign(TextAlign::Center);
        UserTextLabel::SetText(label, std::string(previewNickname));
    }
}

void ProfileCosmeticCell::SetRemainingTime(bool isTimeLimited, std::int64_t expiryEpochSeconds) {
    const std::int64_t now = Clock::UtcNow().ToUnixSeconds();
    // With an expiry of 1000 the countdown shows at 999 with one second left and is hidden at
    // 1000, so the span formatted below is at least one second.
    const bool isShown = isTimeLimited && now < expiryEpochSeconds;
    SetActive(_timedObject, isShown);
    if (!isShown || !_remainingTimeText) return;
    const auto remaining = TimeSpan::FromSeconds(static_cast<double>(expiryEpochSeconds - now));
    _remainingTimeText->SetText(
        fmt::format("{}{}", RemainingTimePrefix, TimeFormatUtil::FormatRemainingTimeLargestUnit(remaining)));
}

void ProfileCosmeticCell::ApplyRedDotPath() {
    // Index 0 is the entry for wearing nothing, which is no item and so gets no node.
    if (_index <= 0 || !_redDotContainer) return;
    const GameItemType type = ItemTypeOf(_kind);
    // The item's node is ensured before the container is pointed at its path.
    ProfileCosmeticRedDotService::EnsureItemNode(type, _index);
    _redDotContainer->ChangePath(ProfileCosmeticRedDotPath::MakeItemPath(type, _index));
}

}  // namespace qm
