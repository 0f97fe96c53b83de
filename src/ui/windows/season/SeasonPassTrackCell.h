#pragma once

#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;
struct PassSaveRecord;
struct SeasonRewardData;

/// One level of the pass: its free and its paid reward, whether it is reached, and the button that buys it when it is
/// the next. The window makes it once and binds it again for each refresh.
class SeasonPassTrackCell final : public Component {
public:
    static constexpr Seconds SystemMessageDurationSeconds = 2.5;
    static constexpr float SystemMessageTextAnchoredPosY = 0;
    static constexpr int SeasonPassRewardPaletteId = 1;
    static constexpr Color SystemMessageColor = Color::FromBytes({17, 19, 26, 255});
    static constexpr Color AffordablePriceColor = Color::FromBytes({79, 90, 236, 255});
    static constexpr Color UnaffordablePriceColor = Color::FromBytes({191, 68, 28, 255});

    /// The colours of one season's level marks.
    struct SeasonLevelStateColorSet {
        int SeasonIndex = 0;
        Color ReachedColor = Colors::White;
        Color NotReachedColor = Colors::White;
        Color ReachedLevelTextColor = Colors::White;
        Color NotReachedLevelTextColor = Colors::White;

        void Bind(Fields& fields);
    };

    /// Once, right after the cell is made.
    void OnInitialize();
    void Setup(const SeasonRewardData* rewardData, std::shared_ptr<PassSaveRecord> seasonSaveData, int currentLevel,
               SpriteRef freeRewardSprite, SpriteRef paidRewardSprite);
    /// Keeps its level, and redraws what has been claimed and reached.
    void Refresh(std::shared_ptr<PassSaveRecord> seasonSaveData, int currentLevel);

    const SeasonRewardData* RewardData() const { return _rewardData; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void CacheLevelStateImages();
    void RefreshClaimState();
    void ApplyLevelStateColors();
    void RefreshBuyLevelButton();
    void OnFreeRewardClicked();
    void OnPaidRewardClicked();
    void OnBuyLevelClicked();
    /// Grants what the rules allow, and only then records the claim, so that a refused grant keeps the level open.
    void Claim(bool isPaid);

    Handle<GameItemCell> _freeItemCell;
    Handle<SceneObject> _freeClaimedObject;
    Handle<SceneObject> _freeClaimableObject;
    Handle<GameItemCell> _paidItemCell;
    Handle<SceneObject> _paidClaimedObject;
    Handle<SceneObject> _paidClaimableObject;
    Handle<SceneObject> _paidLockedObject;
    Handle<Label> _levelText;
    Handle<SceneObject> _levelReachedObject;
    Handle<SceneObject> _levelNotReachedObject;
    std::vector<SeasonLevelStateColorSet> _seasonLevelStateColors;
    Handle<Button> _buyLevelButton;
    Handle<Label> _buyLevelPriceText;

    const SeasonRewardData* _rewardData = nullptr;
    std::shared_ptr<PassSaveRecord> _seasonSaveData;
    int _currentLevel = 0;

    std::vector<Handle<Image>> _levelReachedImages;
    std::vector<Handle<Image>> _levelNotReachedImages;
    std::vector<Color> _defaultLevelReachedColors;
    std::vector<Color> _defaultLevelNotReachedColors;
    Color _defaultLevelTextColor = Colors::White;
    bool _hasCachedLevelStateImages = false;
};

/// What a reward of the pass looks like before it can be had: a theme laid out, anything else on its own.
void PreviewSeasonPassReward(const GameItem& item);

}  // namespace qm
