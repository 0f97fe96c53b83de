/*
 * Draws the three kinds of cell in the costume window: a costume, a slot and a slot's tab. The
 * cells hold no rules: the window passes the finished state to Setup, and a tap only raises the id
 * or slot last set there. Setup must therefore run before a cell's taps mean anything.
 */
#include "ui/windows/catskin/CatSkinCells.h"

#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "ui/cats/CatSkinSprites.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"

namespace qm {

QM_COMPONENT(CatSkinCell);
QM_COMPONENT(CatSkinSlotCell);
QM_COMPONENT(CatSkinTabCell);

void CatSkinCell::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_iconImage", _iconImage);
    fields.Optional("_statusText", _statusText);
    fields.Optional("_equippedCheckObject", _equippedCheckObject);
    fields.Optional("_disabledOverlayObject", _disabledOverlayObject);
    fields.Optional("_selectionOutlineObject", _selectionOutlineObject);
    fields.Optional("_tutorialArrowIndicator", _tutorialArrowIndicator);
}

void CatSkinCell::Awake() {
    // Reads the id at the time of the tap, so this one subscription stays right however often
    // Setup runs.
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_skinId); });
}

void CatSkinCell::Setup(int skinId, std::string_view iconPath, int duplicateCount, bool isEquipped, bool isDisabled,
                        bool isSelected) {
    _skinId = skinId;
    const SpriteRef icon = LoadCatSkinSprite(iconPath);
    ShowSprite(_iconImage, icon);
    if (_statusText) {
        // Being worn comes before being used up, and that before the count. A worn costume with 2
        // free copies shows the equipped label, an unworn one with 3 shows "x3", and one with 0
        // that is not disabled hides the text.
        const bool hasStatus = isEquipped || isDisabled || duplicateCount >= 1;
        _statusText->SetText(isEquipped   ? Localize("UI/CatSkin/EquippedLabel")
                             : isDisabled ? Localize("UI/CatSkin/AllEquippedLabel")
                                          : "x" + std::to_string(duplicateCount));
        SetActive(_statusText, hasStatus);
    }
    SetActive(_equippedCheckObject, isEquipped);
    SetActive(_disabledOverlayObject, isDisabled);
    SetActive(_selectionOutlineObject, isSelected);
}

// Does nothing on a cell built without an arrow.
void CatSkinCell::SetTutorialArrowContext(int tutorialIndex, bool isVisible) {
    if (!_tutorialArrowIndicator) return;
    _tutorialArrowIndicator->SetTargetTutorialIndex(tutorialIndex);
    _tutorialArrowIndicator->SetContextVisible(isVisible);
}

void CatSkinSlotCell::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_silhouetteIcon", _silhouetteIcon);
    fields.Required("_equippedIcon", _equippedIcon);
    fields.Optional("_selectedIndicator", _selectedIndicator);
    fields.Optional("_lockedDimOverlay", _lockedDimOverlay);
}

void CatSkinSlotCell::Awake() {
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_slotType); });
}

void CatSkinSlotCell::Setup(CatSkinSlotType slotType, SpriteRef silhouette, SpriteRef equipped, bool isLocked,
                            bool isSelected) {
    _slotType = slotType;
    // Read before the sprite is moved away below, as the parameter no longer tells afterwards.
    const bool isWorn = equipped != nullptr;
    _silhouetteIcon->SetSprite(std::move(silhouette));
    // With nothing worn and no silhouette, as CatSkinWindow passes for a bare locked slot, neither
    // icon shows.
    SetActive(_silhouetteIcon, !isWorn && _silhouetteIcon->Sprite());
    _equippedIcon->SetSprite(std::move(equipped));
    SetActive(_equippedIcon, isWorn);
    SetActive(_selectedIndicator, isSelected);
    SetActive(_lockedDimOverlay, isLocked);
}

void CatSkinTabCell::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Optional("_selectedIndicator", _selectedIndicator);
    fields.Optional("_lockedIndicator", _lockedIndicator);
}

void CatSkinTabCell::Awake() {
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_slotType); });
}

// A lock only shows its indicator. The tab still raises its tap, and CatSkinWindow answers with a
// message.
void CatSkinTabCell::Setup(CatSkinSlotType slotType, bool isLocked, bool isSelected) {
    _slotType = slotType;
    SetActive(_selectedIndicator, isSelected);
    SetActive(_lockedIndicator, isLocked);
}

}  // namespace qm
