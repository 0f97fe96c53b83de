#include "ui/dialogs/SystemMessageWindow.h"

#include <algorithm>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "ui/stack/UIManager.h"
#include "ui/widgets/layout/BannerAdSpacerConfig.h"

namespace qm {
namespace {

/// Where the window on top wants its notices: a place that it keeps free of what they speak about.
constexpr std::string_view ToastPlaceName = "ToastPlace";

Handle<SystemMessageWindow> VisibleToast() {
    const auto toast = UIManager::HasInstance() ? UIManager::Instance()->GetWindow(WindowIds::SystemMessage) : nullptr;
    return toast && toast->IsVisible() ? toast.As<SystemMessageWindow>() : nullptr;
}

}  // namespace

QM_COMPONENT(SystemMessageWindow);

Task<> SystemMessageWindow::ShowMessageAsync(std::string message, Color textColor, Seconds displaySeconds, bool useFade,
                                             std::optional<float> messageTextAnchoredPosY, ObjectRef owner) {
    if (!UIManager::HasInstance()) co_return;
    auto toast = VisibleToast();
    if (!toast || toast->_isLeaving) {
        toast = co_await UIManager::Instance()->Push<SystemMessageWindow>(WindowIds::SystemMessage, false);
    }
    if (!toast || !toast->IsVisible()) co_return;
    toast->ShowMessage(std::move(message), textColor, displaySeconds, useFade, messageTextAnchoredPosY, owner);
}

Task<> SystemMessageWindow::DismissAsync() {
    const auto toast = VisibleToast();
    if (!toast || std::exchange(toast->_isLeaving, true)) return {};
    return UIManager::Instance()->RemoveWindow(WindowIds::SystemMessage, false);
}

void SystemMessageWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_messageText", _messageText);
    fields.Required("_banner", _banner);
    fields.Value("_darkFelt", _darkFelt);
    fields.Value("_paleFelt", _paleFelt);
    fields.Value("_fadeDurationSeconds", _fadeDurationSeconds);
}

void SystemMessageWindow::OnInitialize() {
    _basePosition = _banner->AnchoredPosition();
    if (const auto layout = _banner->GetComponent<LayoutElement>()) _baseMaxSize = layout->MaxSize();
}

void SystemMessageWindow::OnHide() {
    _display.Stop();
    _fade.Kill();
    _isLeaving = false;
    _messageText->SetText({});
    _hasOwner = false;
    _owner = nullptr;
    _ownerWindow.reset();
}

void SystemMessageWindow::Update() {
    if (!_hasOwner || _isLeaving) return;
    const auto isWindowOnTop = [](const Handle<UIWindow>& window) {
        return window && window->IsVisible() && UIManager::Instance()->GetTopVisibleStackWindow() == window;
    };
    const bool isOwnerInSight = _owner && _owner->IsActive() && (!_ownerWindow || isWindowOnTop(*_ownerWindow));
    if (isOwnerInSight) return;
    // Over whatever took the owner's place it would read as news of that, so it does not linger to fade.
    _hasOwner = false;
    _display.Stop();
    _fade.Kill();
    DismissAsync().Forget();
}

void SystemMessageWindow::ShowMessage(std::string message, Color textColor, Seconds displaySeconds, bool useFade,
                                      std::optional<float> messageTextAnchoredPosY, ObjectRef owner) {
    _owner = owner.Get();
    _hasOwner = static_cast<bool>(_owner);
    _ownerWindow.reset();
    if (const auto window = _owner ? _owner->GetComponentInParent<UIWindow>(Inactive::Include) : nullptr)
        _ownerWindow = window;
    const bool fades = useFade && _fadeDurationSeconds > 0;
    const bool replacesAnother = _display.IsRunning();
    _display.Stop();
    _fade.Kill();
    _messageText->SetText(std::move(message));
    _messageText->SetColor(textColor);
    const bool isTextDark = std::max({textColor.R, textColor.G, textColor.B}) < 0.5f;
    _banner->GetComponent<Image>()->SetSprite(isTextDark ? _paleFelt : _darkFelt);
    TakePlace(messageTextAnchoredPosY);
    _display = PlayDisplay(displaySeconds, fades && !replacesAnother, fades);
}

void SystemMessageWindow::TakePlace(std::optional<float> anchoredY) {
    const auto top = anchoredY ? nullptr : UIManager::Instance()->GetTopVisibleStackWindow();
    const auto place = top ? top->Object().Find(ToastPlaceName) : nullptr;
    const UIRect* parent = _banner->ParentRect();
    const auto layout = _banner->GetComponent<LayoutElement>();
    if (!parent) return _banner->SetAnchoredPosition(_basePosition);
    const Rect screen = parent->LocalRect();
    // Never past the top of the screen, nor down over its foot or the ad strip along it, however many lines it has.
    const auto heldOnScreen = [&](float centre) {
        _banner->RebuildLayout();
        const float height = _banner->LocalRect().Size().y;
        const float lowest = screen.Min.y + BannerAdSpacerConfig::BottomOffsetPixels() + height / 2;
        return std::min(std::max(centre, lowest), screen.Max.y - height / 2) - screen.Max.y;
    };
    if (!place || !place->IsActive() || !UIRect::Of(*place)) {
        if (layout) layout->SetMaxSize(_baseMaxSize);
        // A height that the caller gives counts from the middle of the screen, where a text centred on it stands at
        // 0: from the top, where the template hangs it, half of it would stand above the screen's edge.
        if (!anchoredY) return _banner->SetAnchoredPosition(_basePosition);
        return _banner->SetAnchoredPosition({_basePosition.x, heldOnScreen(screen.Center().y + *anchoredY)});
    }
    const UIRect& placeRect = *UIRect::Of(*place);
    const Rect bounds = placeRect.BoundsIn(parent->Object());
    // Within the place both ways: a message of more lines than its height holds shrinks its text.
    const auto within = [](float most, float room) { return most > 0 ? std::min(most, room) : room; };
    if (layout) layout->SetMaxSize({within(_baseMaxSize.x, bounds.Size().x), within(_baseMaxSize.y, bounds.Size().y)});
    // It keeps to the edge of the place that its pivot names, the one beside what the window shows, and grows away
    // from it with its lines: a place at the foot of the screen stands it on its lower edge, one under a dialog hangs
    // it from its upper edge. Where the ad strip takes the foot of that place, it rises clear of the strip.
    _banner->RebuildLayout();
    const float height = _banner->LocalRect().Size().y;
    const float centre = placeRect.Pivot().y > 0.5f ? bounds.Max.y - height / 2 : bounds.Min.y + height / 2;
    _banner->SetAnchoredPosition({_basePosition.x, heldOnScreen(centre)});
}

Routine SystemMessageWindow::PlayDisplay(Seconds displaySeconds, bool fadesIn, bool fadesOut) {
    WindowGroup()->SetAlpha(fadesIn ? 0 : 1);
    if (fadesIn) co_await FadeTo(1);
    if (displaySeconds > 0) co_await DelayUnscaled(displaySeconds);
    if (fadesOut) co_await FadeTo(0);
    DismissAsync().Forget();
}

Tween SystemMessageWindow::FadeTo(float alpha) {
    return _fade = Tween::Fade(WindowGroup(), alpha, _fadeDurationSeconds).SetEase(Easing::Linear).SetUnscaled();
}

}  // namespace qm
