/*
 * Fills a speech bubble with text, item cells and buttons, then places it above or below a spot on
 * the screen with its tail towards that spot. Each new content resets the background and destroys
 * the old cells before building its own. The width limit comes next, then the layout, since the
 * position depends on the measured size. Item cells and buttons share one list, so they are
 * cleared together.
 */
#include "ui/dialogs/TooltipBubbleWindow.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/render/view/Screen.h"
#include "engine/text/Label.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"

namespace qm {

QM_COMPONENT(TooltipBubbleWindow);

void TooltipBubbleWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_bubbleRect", _bubbleRect);
    fields.Required("_tailRect", _tailRect);
    fields.Required("_messageText", _messageText);
    fields.Required("_dismissButton", _dismissButton);
    fields.Required("_itemCellPrefab", _itemCellPrefab);
    fields.Required("_itemCellRoot", _itemCellRoot);
    fields.Required("_buttonPrefab", _buttonPrefab);
    fields.Required("_destructiveButtonPrefab", _destructiveButtonPrefab);
    fields.Required("_buttonRoot", _buttonRoot);
    fields.Value("_tailGap", _tailGap);
    fields.Value("_bubbleTailOffset", _bubbleTailOffset);
    fields.Value("_screenPadding", _screenPadding);
    fields.Value("_tailEdgePadding", _tailEdgePadding);
    fields.Value("_maxBubbleWidthRatio", _maxBubbleWidthRatio);
    fields.Value("_flipTailVerticalByQuadrant", _flipTailVerticalByQuadrant);
}

void TooltipBubbleWindow::OnInitialize() {
    _dismissButton->OnClick.Subscribe(this, &TooltipBubbleWindow::OnDismissClicked);
}

void TooltipBubbleWindow::SetContentInternal(std::string message, const std::vector<GameItem>& items,
                                             const Buttons& buttons, Vec2 anchor, Pivot pivot) {
    ResetBackground();
    DestroyCells();
    SetActive(_messageText, !message.empty());
    _messageText->SetText(std::move(message));
    _itemCellRoot->SetActive(!items.empty());
    _buttonRoot->SetActive(!buttons.empty());
    for (const GameItem& item : items) AddItemCell(item);
    for (const TooltipButtonEntry& entry : buttons) AddButton(entry);
    ApplyMessageWidthConstraint();
    // A given pivot decides the side; otherwise the spot's own half of the screen does. On a
    // screen 1000 high, a spot at 500 already counts as the top half, and its bubble goes below
    // it.
    ApplyLayoutAndPosition(anchor, pivot ? pivot->y > 0.5f : anchor.y * 2 >= Vec2(Screen::Size()).y);
}

void TooltipBubbleWindow::ResetBackground() {
    _dismissAsButton.reset();
    SetDismissPassThrough(false);
}

void TooltipBubbleWindow::SetDismissPassThrough(bool isPassThrough) {
    _dismissButton->SetInteractable(!isPassThrough);
    // The graphic must stop being a raycast target too, or it would still catch the press meant
    // for what lies beneath.
    _dismissButton->GetComponent<Graphic>()->SetRaycastTarget(!isPassThrough);
}

void TooltipBubbleWindow::DestroyCells() {
    for (const auto& cell : std::exchange(_cells, {})) {
        // Switched off first, so that the old cells are already inactive when the new layout is
        // measured.
        SetActive(cell, false);
        DestroyObject(cell);
    }
}

void TooltipBubbleWindow::AddItemCell(const GameItem& item) {
    const auto cell = UITemplateInstantiator::Instantiate(_itemCellPrefab, _itemCellRoot);
    cell->Setup(nullptr, std::to_string(item.Amount), item.Type, item.Index);
    cell->EnableJustPreviewOnClick(item);
    _cells.emplace_back(&cell->Object());
}

void TooltipBubbleWindow::AddButton(const TooltipButtonEntry& entry) {
    const auto button = UITemplateInstantiator::Instantiate(
        entry.IsDestructive ? _destructiveButtonPrefab : _buttonPrefab, _buttonRoot);
    button->Object().GetComponentInChildren<Label>(Inactive::Include)->SetText(entry.Label);
    // The entry is captured by copy, because the button outlives the list it came from.
    button->OnClick.Subscribe(this, [this, entry] { HandleButtonClicked(entry); });
    _cells.emplace_back(&button->Object());
}

// Taken by value: the action may set new content, which destroys the button or resets the
// background entry that this came from, and the entry is still read afterwards.
void TooltipBubbleWindow::HandleButtonClicked(TooltipButtonEntry entry) {
    if (entry.OnClick) entry.OnClick();
    if (entry.KeepsBubbleOpen || !UIManager::HasInstance()) return;
    UIManager::Instance()->RemoveWindow(WindowIds::TooltipBubble).Forget();
}

void TooltipBubbleWindow::OnDismissClicked() {
    // While an entry is set for the background, a tap there behaves exactly like that button,
    // including whether the bubble stays open.
    _dismissAsButton ? HandleButtonClicked(*_dismissAsButton) : PopIfTop().Forget();
}

void TooltipBubbleWindow::ApplyMessageWidthConstraint() {
    const float maxWidth = std::max(_maxBubbleWidthRatio, 0.f) * WindowRect().Width();
    _messageText->Object().GetOrAddComponent<LayoutElement>()->SetMaxSize({maxWidth, 0});
}

void TooltipBubbleWindow::ApplyLayoutAndPosition(Vec2 anchor, bool isTopHalf) {
    // Text and cells have just changed, so the size read below would be stale without this.
    _bubbleRect->RebuildLayout();
    const Vec2 screen(Screen::Size());
    const Vec2 size = _bubbleRect->ScreenBounds().Size();
    const float halfHeight = size.y / 2;

    // The tail lies as far along the bubble as the spot along the screen, which keeps the bubble in view.
    const float edge = size.x > 0 ? Clamp01(_tailEdgePadding / size.x) : 0;
    const float tailFractionX = std::max(edge, std::min(anchor.x / screen.x, 1 - edge));
    const float distance = halfHeight + _tailGap + _bubbleTailOffset;
    // On a screen 1000 wide, a spot at 900 gives a fraction of 0.9. A bubble 400 wide is then
    // centred at 900 - 160 = 740 and spans 540 to 940, with the tail at 900.
    Vec2 center = anchor + Vec2(size.x * (0.5f - tailFractionX), isTopHalf ? -distance : distance);
    const float margin = halfHeight + _screenPadding;
    // With a half height of 100 and a padding of 20, the centre stays at least 120 from the top
    // and bottom of the screen.
    center.y = center.y < margin ? margin : std::min(center.y, screen.y - margin);

    _bubbleRect->Object().SetPosition(WindowCanvas()->ScreenToWorld(center));
    PlaceTail(tailFractionX, isTopHalf);
}

void TooltipBubbleWindow::PlaceTail(float fractionX, bool isTopHalf) {
    const float side = isTopHalf ? -1 : 1;
    // The offset is in screen pixels and the rect in canvas units: 10 pixels at a scale factor of
    // 2 are 5 units.
    const float drop = _bubbleRect->Height() / 2 + _bubbleTailOffset / WindowCanvas()->ScaleFactor();
    _tailRect->SetAnchor({0.5f, 0.5f});
    _tailRect->SetAnchoredPosition({(fractionX - 0.5f) * _bubbleRect->Width(), -side * drop});
    if (!_flipTailVerticalByQuadrant) return;
    const Vec3 scale = _tailRect->Object().LocalScale();
    // The absolute value keeps repeated placements from flipping the tail back and forth.
    _tailRect->Object().SetLocalScale({scale.x, side * std::abs(scale.y), scale.z});
}

}  // namespace qm
