#pragma once

#include <vector>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class GameItemCell;
class Label;
struct ShopProductData;

/// The opening gift: a cat, a frame and a nickname theme, shown as the player would wear them. Closing it changes
/// nothing, so that the player can come back for it.
class GlobalOpenGiftWindow final : public UIWindow {
public:
    // What the template shows; the gift's rewards in the shop's table are to be the same.
    static constexpr int PreplacedCatIndex = 1057;
    static constexpr int PreplacedFrameIndex = 1001;
    static constexpr int PreplacedNicknameThemeIndex = 1001;

    static Task<Handle<UIWindow>> OpenAsync();

    const std::vector<Handle<GameItemCell>>& RewardCells() const { return _spawnedRewardCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnDestroy() override;

    void CheckPreview(const ShopProductData& slot) const;
    void RebuildRewardList();
    void OnClaimClicked();
    void Close();

    Handle<Button> _closeButton;
    Handle<Button> _claimButton;
    Handle<Label> _nicknamePreviewText;
    Handle<SceneObject> _rewardListContainer;
    Handle<GameItemCell> _rewardCellTemplate;

    std::vector<Handle<GameItemCell>> _spawnedRewardCells;
    const ShopProductData* _currentSlot = nullptr;
};

}  // namespace qm
