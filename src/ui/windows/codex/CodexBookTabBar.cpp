/*
 * Switches between the codex books from the tabs on top of each. A tap goes through SwitchTo,
 * which drops it or raises the shared Switching flag and starts SwitchAsync; that pushes the
 * target window, removes the current one and lowers the flag. The bar's own axis is bound from its
 * fields and doesn't change on a switch, since each book is a separate window.
 */
#include "ui/windows/codex/CodexBookTabBar.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(CodexBookTabBar);

namespace {

/// One flag for every bar: a switch pops and pushes, and a second tap during it would pop the window below.
ProcessState<bool> Switching;

}  // namespace

std::string CodexBookTabBar::GetWindowId(CodexBookAxis axis) {
    switch (axis) {
        case CodexBookAxis::Cat: return WindowIds::CodexBook;
        case CodexBookAxis::Theme: return WindowIds::CodexBookTheme;
        case CodexBookAxis::CatSkin: return WindowIds::CodexBookCatSkin;
    }
    // Reached for a value outside the enum, such as a bad cast; it is logged, and the cat book
    // stands in.
    Log::Error("[CodexBookTabBar] Unhandled {0}: {1}", "CodexBookAxis", static_cast<int>(axis));
    return WindowIds::CodexBook;
}

bool CodexBookTabBar::IsSwitching() {
    return *Switching;
}

void CodexBookTabBar::Bind(Fields& fields) {
    fields.Value("_currentAxis", _currentAxis);
    fields.Required("_catTabButton", _catTabButton);
    fields.Required("_goodiesTabButton", _goodiesTabButton);
    fields.Required("_catSkinTabButton", _catSkinTabButton);
    fields.Required("_catTabSelectedText", _catTabSelectedText);
    fields.Required("_catTabUnselectedText", _catTabUnselectedText);
    fields.Required("_goodiesTabSelectedText", _goodiesTabSelectedText);
    fields.Required("_goodiesTabUnselectedText", _goodiesTabUnselectedText);
    fields.Required("_catSkinTabSelectedText", _catSkinTabSelectedText);
    fields.Required("_catSkinTabUnselectedText", _catSkinTabUnselectedText);
}

void CodexBookTabBar::Awake() {
    _catTabButton->OnClick.Subscribe(this, [this] { SwitchTo(CodexBookAxis::Cat); });
    _goodiesTabButton->OnClick.Subscribe(this, [this] { SwitchTo(CodexBookAxis::Theme); });
    _catSkinTabButton->OnClick.Subscribe(this, [this] { SwitchTo(CodexBookAxis::CatSkin); });
    RefreshSelectedState();
}

void CodexBookTabBar::RefreshSelectedState() {
    // Exactly one text of each pair is active: the selected one on the bar's own axis, the other
    // elsewhere.
    const auto refresh = [this](CodexBookAxis axis, const Handle<SceneObject>& selected,
                                const Handle<SceneObject>& unselected) {
        SetActive(selected, axis == _currentAxis);
        SetActive(unselected, axis != _currentAxis);
    };
    refresh(CodexBookAxis::Cat, _catTabSelectedText, _catTabUnselectedText);
    refresh(CodexBookAxis::Theme, _goodiesTabSelectedText, _goodiesTabUnselectedText);
    refresh(CodexBookAxis::CatSkin, _catSkinTabSelectedText, _catSkinTabUnselectedText);
}

void CodexBookTabBar::SwitchTo(CodexBookAxis axis) {
    // Drops a tap on the tab already open, a tap during a running switch, and one without a UI
    // manager, which SwitchAsync uses unchecked.
    if (axis == _currentAxis || *Switching || !UIManager::HasInstance()) return;
    *Switching = true;
    SwitchAsync(_currentAxis, axis).Forget();
}

// Static, with both axes taken by value, so it needs nothing from the bar, which may vanish along
// with its window while this is still running.
Task<> CodexBookTabBar::SwitchAsync(CodexBookAxis current, CodexBookAxis target) {
    // Lowers the flag on every way out, including a failed push or an exception; left raised, it
    // would block the tabs of every bar.
    const ScopeGuard done([] { *Switching = false; });
    const std::string currentId = GetWindowId(current);
    const std::string targetId = GetWindowId(target);
    // The target is pushed before the current book is removed, so a failed push leaves the player
    // on the book they had.
    const auto pushed = co_await UIManager::Instance()->Push(targetId, false, false);
    if (!pushed || !pushed->IsVisible()) {
        Log::Warning("[CodexBookTabBar] '{}' 표시에 실패해 탭 전환을 취소했습니다 (pushed={}). '{}'를 유지합니다.",
                     targetId, pushed ? "notVisible" : "null", currentId);
        co_return;
    }
    // Removes by id, because the current book now lies beneath the new one and is no longer the
    // top window.
    co_await UIManager::Instance()->RemoveWindow(currentId, false);
}

}  // namespace qm
