#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/Handle.h"
#include "core/async/Task.h"
#include "engine/tween/Tween.h"
#include "events/spooky/SpookyCatTownTypes.h"

namespace qm {

class Button;
class SceneObject;
class SeasonalEventShell;
class SpookyCatTownEventLogic;
class SpookyCatTownGameView;
class TooltipBubbleWindow;
struct TooltipButtonEntry;
class UIRect;
class UIWindow;

/// The first walk down the spooky street, in six steps: a bubble says what to do, the screen dims around the one
/// thing to press, and that thing pulses. A step shows once its stage is ready and a moment has passed, so that the
/// bubble never covers rewards still in flight; the last step is a toast.
class SpookyCatTownTutorial : public Tracked {
public:
    static constexpr float TutorialHighlightScaleMultiplier = 1.08f;
    static constexpr float TutorialHighlightDurationSeconds = 0.45f;

    struct Widgets {
        Handle<UIRect> DimRoot;
        /// Top, bottom, left and right of the hole.
        std::array<Handle<UIRect>, 4> DimStrips;
        Handle<Button> KnockButton;
        Handle<Button> PassButton;
        Handle<SceneObject> FirstBoxButton;
    };

    float SpotlightPadding = 16;
    float ResumeDelaySeconds = 0.8f;
    /// The knock urge stops while a highlight runs, and is looked at again when it ends.
    std::function<void()> StopKnockUrge;
    std::function<void()> RefreshKnockUrge;

    SpookyCatTownTutorial(SpookyCatTownEventLogic& rules, SpookyCatTownGameView& gameView);
    SpookyCatTownTutorial(const SpookyCatTownTutorial&) = delete;
    SpookyCatTownTutorial& operator=(const SpookyCatTownTutorial&) = delete;
    ~SpookyCatTownTutorial();

    void Bind(SeasonalEventShell& shell, Widgets widgets);
    /// Once a frame while the window shows, after the game view's tick.
    void Tick();
    void HandleTutorialStepChanged(int step);
    void HideTutorialPresentation();

    int ShownStep() const { return _shownTutorialStep; }
    bool IsHighlighting() const { return _tutorialHighlightTween.IsActive(); }
    bool IsDimVisible() const;
    bool IsTutorialStageReady(int step) const;

    static std::string ResolveTutorialMessage(int step);
    /// The middle of the target's top edge on the screen; its position when it is no rectangle.
    static Vec2 ResolveTopCenterScreenPoint(const SceneObject& target);

private:
    bool IsTutorialForeground() const;
    void EnsureTutorialInputRouting() const;
    void ShowTutorialStep(int step);
    void CompleteTutorial();
    Handle<SceneObject> ResolveTutorialTarget(int step) const;
    void ShowPassStreakToast() const;
    // A band spotlight lights the target's whole row, so that the street's props beside a house are never cut.
    void ApplyTutorialSpotlight(const Handle<SceneObject>& target, bool isBand = false);
    void SetTutorialDimVisible(bool isVisible);
    void StartTutorialHighlight(const Handle<SceneObject>& target);
    void StopTutorialHighlight();
    void ApplyTutorialBubbleDismiss(TooltipBubbleWindow& bubble, bool hasTapButton);
    /// Opens the bubble; it may arrive after its step was hidden, and then goes again at once.
    void ShowTutorialBubbleAsync(std::string message, bool hasTapButton, Vec2 anchor, std::optional<Vec2> pivot);
    void OpenedTutorialBubble(std::string message, bool hasTapButton, Vec2 anchor, std::optional<Vec2> pivot);
    void FillTutorialBubble(TooltipBubbleWindow& bubble, std::string message, bool hasTapButton, Vec2 anchor,
                            std::optional<Vec2> pivot);
    /// Moves the tap steps on, from the bubble's button or its background.
    TooltipButtonEntry NextButton();
    static Vec2 ResolveBottomCenterScreenPoint(const SceneObject& target);
    static void SetStrip(const Handle<UIRect>& strip, float xMin, float yMin, float xMax, float yMax);

    SpookyCatTownEventLogic& _rules;
    SpookyCatTownGameView& _gameView;
    SeasonalEventShell* _shell = nullptr;
    Widgets _w;
    int _shownTutorialStep = 0;
    float _tutorialStageReadySince = -1;
    bool _isTutorialBubblePending = false;
    Handle<TooltipBubbleWindow> _tutorialBubble;
    Task<Handle<UIWindow>> _bubbleRequest;
    Tween _tutorialHighlightTween;
    Handle<SceneObject> _tutorialHighlightTarget;
    Vec3 _tutorialHighlightBaseScale{1};
};

}  // namespace qm
