#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;

/// One kind of feed in the store: its picture and how many the player has, dimmed when none. A tap puts one in a bowl,
/// or, with none left, asks whether to go and get some; when that changes, or the cell comes to show another feed, it
/// stands anew, so that the rest of a quick burst does not ask what the player never saw.
class FeedCell final : public Component {
public:
    Event<int> OnClicked;

    int FeedIndex() const { return _feedIndex; }
    void Setup(int feedIndex, std::string_view iconPath, int ownedCount);
    void SetOwnedCount(int ownedCount);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<Image> _iconImage;
    Handle<Label> _countText;
    Handle<SceneObject> _disabledOverlayObject;
    int _feedIndex = 0;
    /// The feed it shows, and whether the player has any.
    std::optional<std::pair<int, bool>> _meaning;
};

/// One bowl of the station: filled, empty, or locked with the price of opening it when it is the next. Each asks
/// another question when tapped, and the bowl stands anew when it turns from one to another.
class FeedingStationSlotCell final : public Component {
public:
    Event<int> OnClicked;

    int SlotIndex() const { return _slotIndex; }
    void SetupLocked(int slotIndex, std::string_view priceText, bool isUnlockable);
    void SetupEmpty(int slotIndex);
    void SetupFilled(int slotIndex, std::string_view iconPath, int remainingCount);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    /// What a tap does: opens the next bowl, says the bowls open in turn, does nothing, or takes the food back.
    enum class Kind { Next, Locked, Empty, Filled };
    void ShowContent(int slotIndex, Kind kind);

    Handle<Button> _button;
    Handle<Image> _iconImage;
    Handle<Label> _countText;
    Handle<SceneObject> _lockedObject;
    Handle<Label> _lockPriceText;
    Handle<SceneObject> _emptyObject;
    int _slotIndex = 0;
    /// Which bowl it shows, and what a tap on it does.
    std::optional<std::pair<int, Kind>> _meaning;
};

}  // namespace qm
