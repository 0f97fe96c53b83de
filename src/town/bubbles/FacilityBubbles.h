#pragma once

#include "events/winstreak/WinStreakLogic.h"
#include "town/bubbles/WorldBubble.h"

// The facilities' bubbles, whose templates are "Town/Bubbles/<class>". Each only shows a state and reports clicks.
namespace qm {

class Label;
class RedDotContainer;

/// Over the pond: a streak can be started, or is running and has so much time left. Otherwise it is switched off.
class WinStreakBubble final : public WorldBubble {
public:
    void Refresh(WinStreakState state);

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RefreshRemainingTime();

    Handle<Button> _readyButton;
    Handle<Button> _activeButton;
    Handle<SceneObject> _readyIconObject;
    Handle<SceneObject> _activeIconObject;
    Handle<Label> _remainingTimeText;

    WinStreakState _currentState = WinStreakState::Idle;
    double _nextTimeRefreshTime = 0;
};

class CodexBubble final : public WorldBubble {
public:
    /// Shows the book's badge.
    void Bind();

private:
    void Bind(Fields& fields) override;

    Handle<RedDotContainer> _redDotContainer;
};

class FeedingStationBubble final : public WorldBubble {};

class PeddlerBubble final : public WorldBubble {
public:
    /// Points at itself while the player has still to learn to resell.
    void ApplyTutorialIndicator();

private:
    void Bind(Fields& fields) override;

    Handle<SceneObject> _tutorialIndicatorObject;
};

/// Over the mole workshop while a builder rests.
class MoleWorkshopBubble final : public WorldBubble {};

/// Over the dye works while one flower of each colour waits to be made into paint.
class PaintWorkshopBubble final : public WorldBubble {};

/// Over the bus stop while a bus is back and waits to be claimed.
class CatBusBubble final : public WorldBubble {};

/// Asks for food, or shows that a stray has come for it.
class StrayFeedBubble final : public WorldBubble {
public:
    enum class BubbleMode { Feed, Cat };

    void SetMode(BubbleMode mode);

private:
    void Bind(Fields& fields) override;

    Handle<SceneObject> _feedIcon;
    Handle<SceneObject> _catIcon;
};

}  // namespace qm
