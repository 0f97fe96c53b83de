#pragma once

#include <string_view>

#include "core/Event.h"
#include "data/types/CatTypes.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
class Label;
class TutorialArrowIndicator;

/// One owned costume of the open slot: how many copies are free, whether this cat wears it or others wear every copy.
class CatSkinCell final : public Component {
public:
    /// With the costume's id.
    Event<int> OnClicked;

    void Setup(int skinId, std::string_view iconPath, int duplicateCount, bool isEquipped, bool isDisabled,
               bool isSelected);
    void SetTutorialArrowContext(int tutorialIndex, bool isVisible);
    int SkinId() const { return _skinId; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<Image> _iconImage;
    Handle<Label> _statusText;
    Handle<SceneObject> _equippedCheckObject;
    Handle<SceneObject> _disabledOverlayObject;
    Handle<SceneObject> _selectionOutlineObject;
    Handle<TutorialArrowIndicator> _tutorialArrowIndicator;
    int _skinId = 0;
};

/// One of the cat's four costume slots: the costume it wears there, or the slot's outline.
class CatSkinSlotCell final : public Component {
public:
    Event<CatSkinSlotType> OnClicked;

    void Setup(CatSkinSlotType slotType, SpriteRef silhouette, SpriteRef equipped, bool isLocked, bool isSelected);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<Image> _silhouetteIcon;
    Handle<Image> _equippedIcon;
    Handle<SceneObject> _selectedIndicator;
    Handle<SceneObject> _lockedDimOverlay;
    CatSkinSlotType _slotType = CatSkinSlotType::Head;
};

/// The tab of one slot over the owned costumes.
class CatSkinTabCell final : public Component {
public:
    Event<CatSkinSlotType> OnClicked;

    void Setup(CatSkinSlotType slotType, bool isLocked, bool isSelected);

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<SceneObject> _selectedIndicator;
    Handle<SceneObject> _lockedIndicator;
    CatSkinSlotType _slotType = CatSkinSlotType::Head;
};

}  // namespace qm
