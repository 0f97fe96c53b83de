#pragma once

#include <string_view>

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;

/// One kind of feed in the store: its picture and how many the player has, dimmed when none.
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
};

/// One bowl of the station: filled, empty, or locked with the price of opening it when it is the next.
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
    void ShowContent(bool isLocked, bool isEmpty);

    Handle<Button> _button;
    Handle<Image> _iconImage;
    Handle<Label> _countText;
    Handle<SceneObject> _lockedObject;
    Handle<Label> _lockPriceText;
    Handle<SceneObject> _emptyObject;
    int _slotIndex = 0;
};

}  // namespace qm
