#pragma once

#include <string>

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Label;

/// The button of one feature: hidden from a new player, then locked with a word on when it opens, then open.
class MainBottomBarButton : public Component {
public:
    static constexpr int MainExpandedButtonsVisibleLevel = 4;
    static constexpr float UnlockRequiredMessageDurationSeconds = 3;
    static constexpr Color UnlockRequiredMessageColor = Color::FromHex(0x11131A);

    static bool ShouldShowExpandedButtons();

    virtual FeatureType Feature() const = 0;
    bool IsFeatureUnlocked() const;
    /// An override calls this first.
    virtual void Refresh();

protected:
    virtual void OnUnlockedClicked() = 0;
    virtual std::string GetUnlockedStatusText() const { return {}; }
    virtual std::string GetUnlockGuideText() const;

    /// An override calls this first.
    void Bind(Fields& fields) override;
    static void PushWindow(std::string windowId, bool hideCurrent = false);

private:
    void Awake() final;

    void HandleClick();
    Task<> ShowUnlockRequiredMessageAsync();
    void SetAvailableText(std::string text);

    Handle<Button> _button;
    Handle<SceneObject> _lockedObject;
    Handle<Label> _unlockAvailableText;
    /// The tag behind the text, shown only while it has something to say.
    Handle<SceneObject> _unlockAvailableBadge;
    Handle<SceneObject> _lockedHint;
    Handle<Label> _lockedHintText;
};

}  // namespace qm
