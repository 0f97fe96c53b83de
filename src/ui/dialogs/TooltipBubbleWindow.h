#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/types/GameItem.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class GameItemCell;
class Label;

struct TooltipButtonEntry {
    std::string Label;
    std::function<void()> OnClick;
    bool KeepsBubbleOpen = false;
    /// Undoes something the player may regret, such as a friendship, and so does not wear the confirming colour.
    bool IsDestructive = false;
};

/// A speech bubble that points at a spot of the screen, with a message, items and buttons as needed.
class TooltipBubbleWindow final : public UIWindow {
public:
    using Buttons = std::vector<TooltipButtonEntry>;
    /// Decides the side in place of the spot's height: y above 0.5 puts the bubble below the spot.
    using Pivot = std::optional<Vec2>;

    /// Each replaces all that it held, and how its background behaves. `anchor` is the spot, in screen pixels.
    void SetContent(std::string message, Vec2 anchor, Pivot pivot = {}) {
        SetContentInternal(std::move(message), {}, {}, anchor, pivot);
    }
    void SetContent(std::string message, const std::vector<GameItem>& items, Vec2 anchor, Pivot pivot = {}) {
        SetContentInternal(std::move(message), items, {}, anchor, pivot);
    }
    void SetContent(const Buttons& buttons, Vec2 anchor, Pivot pivot = {}) {
        SetContentInternal({}, {}, buttons, anchor, pivot);
    }
    void SetContent(std::string message, const Buttons& buttons, Vec2 anchor, Pivot pivot = {}) {
        SetContentInternal(std::move(message), {}, buttons, anchor, pivot);
    }

    /// A tap on the background counts as a tap on that button.
    void SetDismissAsButton(TooltipButtonEntry entry) { _dismissAsButton = std::move(entry); }
    /// Taps pass the background by, and the bubble stays.
    void SetDismissPassThrough(bool isPassThrough);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnHide() override { ResetBackground(); }
    void OnDisable() override { DestroyCells(); }

    void SetContentInternal(std::string message, const std::vector<GameItem>& items, const Buttons& buttons,
                            Vec2 anchor, Pivot pivot);
    void ResetBackground();
    void DestroyCells();
    void AddItemCell(const GameItem& item);
    void AddButton(const TooltipButtonEntry& entry);
    void HandleButtonClicked(TooltipButtonEntry entry);
    void OnDismissClicked();
    void ApplyMessageWidthConstraint();
    void ApplyLayoutAndPosition(Vec2 anchor, bool isTopHalf);
    void PlaceTail(float fractionX, bool isTopHalf);

    Handle<UIRect> _bubbleRect;
    Handle<UIRect> _tailRect;
    Handle<Label> _messageText;
    Handle<Button> _dismissButton;
    Handle<GameItemCell> _itemCellPrefab;
    Handle<SceneObject> _itemCellRoot;
    Handle<Button> _buttonPrefab;
    Handle<Button> _destructiveButtonPrefab;
    Handle<SceneObject> _buttonRoot;

    // In screen pixels.
    /// From the spot to the tail's base.
    float _tailGap = 24;
    /// From the tail's base to the bubble.
    float _bubbleTailOffset = 0;
    float _screenPadding = 24;
    float _tailEdgePadding = 30;
    /// Of the screen's width; 0 is no limit.
    float _maxBubbleWidthRatio = 0.8f;
    bool _flipTailVerticalByQuadrant = true;

    std::vector<Handle<SceneObject>> _cells;
    std::optional<TooltipButtonEntry> _dismissAsButton;
};

}  // namespace qm
