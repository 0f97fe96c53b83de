#pragma once

#include <functional>
#include <vector>

#include "backend/PublicRecords.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Graphic;
class Image;
class Label;
class ProfileCell;

/// One row of the town ranking: the rank or its medal, the player's picture, their score and the reward band's icon.
/// A tap on another player's row offers a visit; a tap on the icon shows what the band wins.
class TownRankCell final : public Component {
public:
    using ClickAction = std::function<void()>;

    /// Once, after it is made.
    void OnInitialize();
    void Setup(int rank, const LeaderboardEntryDto* entry, bool isMyEntry, ClickAction onClicked);
    /// Off, what it draws is switched off and remembered, the cat's pose with it; the row keeps its size, its place in
    /// the list and its layout, which switching its objects off and on would have solved again.
    void SetContentActive(bool isActive);
    bool IsContentActive() const { return _isContentActive; }
    int Rank() const { return _rank; }

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void ShowRewardTooltip();
    void ShowVisitBubble();

    Handle<Label> _rankText;
    Handle<Label> _scoreText;
    Handle<SceneObject> _firstRankObject;
    Handle<SceneObject> _secondRankObject;
    Handle<SceneObject> _thirdRankObject;
    Handle<ProfileCell> _profileCell;
    Handle<SceneObject> _myEntryHighlight;
    Handle<Button> _cellButton;
    Handle<Button> _rewardButton;
    Handle<Image> _rewardTierImage;

    ClickAction _onClicked;
    int _rank = 0;
    /// What was drawn when the content was switched off.
    std::vector<Handle<Graphic>> _hiddenGraphics;
    bool _isContentActive = true;
};

}  // namespace qm
