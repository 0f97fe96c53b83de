#pragma once

#include <string>

#include "core/Enum.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;

/// The three books of the codex, each a window of its own.
QM_ENUM(CodexBookAxis, Cat, Theme, CatSkin);

/// The tabs on top of every codex book. A tab swaps the book it sits on for another: the other is pushed over it
/// and this one is removed, so the stack never holds two books.
class CodexBookTabBar final : public Component {
public:
    static std::string GetWindowId(CodexBookAxis axis);
    /// True while a switch runs on any bar; taps on every bar are dropped until it ends.
    static bool IsSwitching();

    CodexBookAxis CurrentAxis() const { return _currentAxis; }
    void SwitchTo(CodexBookAxis axis);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override { RefreshSelectedState(); }

    void RefreshSelectedState();
    static Task<> SwitchAsync(CodexBookAxis current, CodexBookAxis target);

    CodexBookAxis _currentAxis = CodexBookAxis::Cat;
    Handle<Button> _catTabButton;
    Handle<Button> _goodiesTabButton;
    Handle<Button> _catSkinTabButton;
    Handle<SceneObject> _catTabSelectedText;
    Handle<SceneObject> _catTabUnselectedText;
    Handle<SceneObject> _goodiesTabSelectedText;
    Handle<SceneObject> _goodiesTabUnselectedText;
    Handle<SceneObject> _catSkinTabSelectedText;
    Handle<SceneObject> _catSkinTabUnselectedText;
};

}  // namespace qm
