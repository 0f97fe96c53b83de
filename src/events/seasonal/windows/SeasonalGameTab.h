#pragma once

#include "core/Enum.h"
#include "engine/scene/Component.h"

namespace qm {

class SeasonalEventShell;

QM_ENUM(SeasonalEventTab, Game, Mission, Shop);

/// The game page of a seasonal event window: the pinball board of window 5, the spooky street of window 7.
///
/// How a game tab plugs in: derive from this and put the component on the root of the tab's own template, named
/// "GameTab", which the window template places in its empty game page:
///     <Override target="GamePanel"><Include template="UI/LiveOps/SummerPinball/GameTab" name="GameTab"/></Override>
/// (or name another object with `gameTab="..."` on the window's tag). The shell finds it when the window is made,
/// calls `Attach` once, then the hooks below at fixed points of the window's life; the tab reaches the shell's HUD,
/// track, toasts and confetti through `Shell()`, and the window itself by casting it (`LiveOpsEventWindow_5`). The tab
/// subscribes to its own event's rules (shots, knocks, tutorial) itself, in `OnWindowShow` and `OnWindowHide`; the
/// shell keeps those that the two events share (season token, missions, milestones, shop). Every hook has a harmless
/// default.
class SeasonalGameTab : public Component {
public:
    SeasonalEventShell& Shell() const { return *_shell; }
    bool IsAttached() const { return _shell != nullptr; }

    /// Once, when the window initialises, before anything shows.
    void Attach(SeasonalEventShell& shell);

    /// At show, once the rules' events are subscribed and before the HUD, the track and the lists are refreshed:
    /// settle here whatever the last showing left pending.
    virtual void OnWindowShow() {}
    /// At show, once the entry tab is selected: start loading a scene, the music.
    virtual void OnWindowShown() {}
    /// At hide, first: stop animations, settle what is pending.
    virtual void OnWindowHide() {}
    /// At hide, last, once the shell has let go of the rules: unload, restore the music.
    virtual void OnWindowHidden() {}
    virtual void OnWindowDestroy() {}

    /// The game tab is selected (again, too).
    virtual void Enter() {}
    /// The game tab is left, for another tab (before that page shows) or as the window hides; once for each `Enter`.
    virtual void Exit() {}
    /// Any tab was selected, after its page shows.
    virtual void OnTabSelected(SeasonalEventTab /*tab*/) {}
    /// Each frame while the window shows, whichever tab is selected.
    virtual void Tick(float /*unscaledDelta*/) {}

    /// The window opens on the game while this holds, whatever the tokens and missions say (a tutorial).
    virtual bool HoldsEntryOnGame() const { return false; }
    /// The HUD was refreshed: the tab's own counters follow.
    virtual void OnHudRefreshed() {}
    /// The period ended while the window showed; once a showing. A window shown after the end says so at once
    /// (`IsPeriodExpired`) and calls nothing.
    virtual void OnPeriodExpired() {}
    /// A milestone was granted. True when the tab presents it later itself, and then calls
    /// `SeasonalEventShell::MarkMilestonePresented`; false lets the shell play its sound and effect at once.
    virtual bool TryStageMilestonePresentation(int /*threshold*/) { return false; }
    /// A new cycle began. True when the tab animates it and calls `RefreshMilestones` at the end; false lets the shell
    /// refresh (or pop) the track at once.
    virtual bool TryPresentCycleReset() { return false; }

private:
    SeasonalEventShell* _shell = nullptr;
};

}  // namespace qm
