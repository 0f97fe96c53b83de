/*
 * Declares the cell that shows one cosmetic and reports clicks on itself. The owner subscribes to
 * OnClicked, calls Setup once the cell is instantiated, and later moves the selection mark with
 * SetSelected alone, which leaves the preview untouched. Index and IsLocked give the click handler
 * what it needs to tell a choice from a locked entry.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Enum.h"
#include "core/Event.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;
class RedDotContainer;

// ProfileEditWindow uses these values as positions in its array of lists, so their order must
// match the order of that array.
QM_ENUM(ProfileCosmeticKind, Frame, NicknameTheme);

/// One frame or name tag of the profile window's lists: its picture (a name tag shows the player's own nickname),
/// and whether it is worn, locked, new, or only lent for a while.
class ProfileCosmeticCell final : public Component {
public:
    using CosmeticKind = ProfileCosmeticKind;
    static constexpr std::string_view RemainingTimePrefix = "<sprite=\"spr_ui_icon_clock\" index=0> ";

    static GameItemType ItemTypeOf(CosmeticKind kind) {
        return kind == CosmeticKind::Frame ? GameItemType::ProfileFrame : GameItemType::ProfileNicknameTheme;
    }

    // Raised for locked cells too; the handler has to check IsLocked itself.
    Event<ProfileCosmeticCell&> OnClicked;

    void Setup(CosmeticKind kind, int index, std::string_view displayName, std::string_view previewNickname,
               bool isSelected, bool isLocked, bool isTimeLimited, std::int64_t expiryEpochSeconds);
    void SetLocked(bool isLocked);
    void SetSelected(bool isSelected);

    int Index() const { return _index; }
    bool IsLocked() const { return _isLocked; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void SpawnPreview(std::string_view previewNickname);
    void SetRemainingTime(bool isTimeLimited, std::int64_t expiryEpochSeconds);
    void ApplyRedDotPath();

    Handle<Button> _selectButton;
    Handle<SceneObject> _previewRoot;
    Handle<Label> _nameText;
    Handle<SceneObject> _selectedObject;
    Handle<SceneObject> _lockedObject;
    Handle<RedDotContainer> _redDotContainer;
    Handle<SceneObject> _timedObject;
    Handle<Label> _remainingTimeText;

    CosmeticKind _kind = CosmeticKind::Frame;
    // 0 means no cosmetic; Setup keeps the value from going below that.
    int _index = 0;
    bool _isLocked = false;
    // Owned by the cell, and empty when the prefab path or the prefab could not be found.
    Handle<SceneObject> _spawnedPreview;
};

}  // namespace qm
