#pragma once

#include <span>
#include <string_view>

#include "data/types/CatTypes.h"
#include "engine/scene/Component.h"

namespace qm {

class Label;
class UICatSpine;
struct CatSaveRecord;

/// A player's picture: their cat in its frame, and their nickname in its theme. Its templates are "Kit/Profile" and
/// "Kit/ProfileRow". The nickname and the tag are shown literally, whatever markup they hold.
class ProfileCell final : public Component {
public:
    static constexpr float EquippedExpiryCheckIntervalSeconds = 1;

    void Setup(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape, CatTailLength tailLength,
               int frameId, std::string_view nickname, int nicknameThemeId, std::string_view nicknameTag = {});
    /// Only a cat; none clears the cell.
    void Setup(const CatSaveRecord* catSaveData);
    void Clear();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { _nextEquippedExpiryCheckTime = 0; }
    void Update() override;

    void ShowCat(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape, CatTailLength tailLength);
    void ShowFrame(int frameId);
    void ShowNickname(std::string_view nickname, int themeId);
    void ShowTag(std::string_view tag);

    Handle<UICatSpine> _catGraphicView;
    Handle<SceneObject> _frameRoot;
    Handle<SceneObject> _nicknameRoot;
    Handle<Label> _nicknameTagText;
    /// For the player's own live profile: takes off a frame or a theme whose time has run out.
    bool _manageEquippedExpiry = true;

    double _nextEquippedExpiryCheckTime = 0;
    Handle<SceneObject> _spawnedFrame;
    Handle<SceneObject> _spawnedNickname;
};

}  // namespace qm
