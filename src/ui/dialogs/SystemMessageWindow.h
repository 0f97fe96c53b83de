#pragma once

#include <optional>
#include <string>

#include "core/Color.h"
#include "engine/render/image/Sprite.h"
#include "engine/tasks/Routine.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Label;

/// One short line that floats over the screen and goes by itself. A new one replaces it; fingers pass through.
///
/// A message that speaks of one card (a reward, a button's window) has that card as its owner, and goes at once with
/// it: when the owner is gone or hidden, or its window is covered by another, so that it is never read as news of the
/// card that came up next.
class SystemMessageWindow final : public UIWindow {
public:
    /// Ends once the message is on screen: `SystemMessageWindow::ShowMessageAsync(text).Forget();`
    static Task<> ShowMessageAsync(std::string message, Color textColor = Colors::White, Seconds displaySeconds = 2,
                                   bool useFade = true, std::optional<float> messageTextAnchoredPosY = {},
                                   ObjectRef owner = {});
    static Task<> DismissAsync();

    void ShowMessage(std::string message, Color textColor, Seconds displaySeconds, bool useFade,
                     std::optional<float> messageTextAnchoredPosY = {}, ObjectRef owner = {});

private:
    void Bind(Fields& fields) override;
    void Update() override;
    void OnInitialize() override;
    void OnShow() override { SetInteractable(false); }
    void OnHide() override;

    /// At that height if given; else where the window on top keeps a place free for notices, within its width; else
    /// where the template has it.
    void TakePlace(std::optional<float> anchoredY);
    Routine PlayDisplay(Seconds displaySeconds, bool fadesIn, bool fadesOut);
    Tween FadeTo(float alpha);

    Handle<Label> _messageText;
    /// What holds the text, and moves with it.
    Handle<UIRect> _banner;
    /// The banner is butter behind a dark text, so that it stands out from the cream cards, and dark behind any other.
    SpriteRef _darkFelt;
    SpriteRef _paleFelt;
    float _fadeDurationSeconds = 0.3f;

    Vec2 _basePosition{0};
    Vec2 _baseMaxSize{0};
    Routine _display;
    Tween _fade;
    /// The message has run out, and its removal waits in the stack's queue.
    bool _isLeaving = false;
    /// What the message speaks of; none for a message about the game as a whole.
    Handle<SceneObject> _owner;
    /// The window that showed the owner, unless it stood in none.
    std::optional<Handle<UIWindow>> _ownerWindow;
    bool _hasOwner = false;
};

}  // namespace qm
