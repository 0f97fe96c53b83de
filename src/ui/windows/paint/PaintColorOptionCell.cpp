/*
 * Draws one paint choice and raises its palette index when tapped. Bind fills the icon, the
 * colour, the price or the free sign and the random mark, and ends by setting the selected mark;
 * SetSelected can later move that mark alone. Awake and Bind both hook the button and may run in
 * either order, since the hook is made once.
 */
#include "ui/windows/paint/PaintColorOptionCell.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/types/GameItem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"

namespace qm {

QM_COMPONENT(PaintColorOptionCell);

void PaintColorOptionCell::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_representativeColorImage", _representativeColorImage);
    fields.Optional("_selectedMark", _selectedMark);
    fields.Optional("_freeRoot", _freeRoot);
    fields.Optional("_costText", _costText);
    fields.Optional("_randomMark", _randomMark);
    fields.Optional("_randomMarkText", _randomMarkText);
}

void PaintColorOptionCell::Awake() {
    EnsureListener();
    RandomMarkBaseColor();
}

// The mark's own ink is taken from the template the first time the cell needs it, before anything recolours it,
// so a cell bound while its panel is shut (and not yet awake) keeps the same look as one bound while it shows.
Color PaintColorOptionCell::RandomMarkBaseColor() {
    // Without a text the flag stays unset and the default opaque black is returned.
    if (_randomMarkText && !std::exchange(_hasRandomMarkBaseColor, true))
        _randomMarkBaseColor = _randomMarkText->Color();
    return _randomMarkBaseColor;
}

void PaintColorOptionCell::EnsureListener() {
    if (!_button || std::exchange(_isListenerRegistered, true)) return;
    _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_paletteIndex); });
}

bool PaintColorOptionCell::IsDarkChip(Color32 color) {
    // The weights add up to 1 and the division brings bytes into 0 to 1. Pure red gives 0.2126,
    // which is dark and gets a white mark; pure yellow gives about 0.93 and keeps the mark's own
    // ink.
    const float luminance = (0.2126f * color.R + 0.7152f * color.G + 0.0722f * color.B) / 255.f;
    return luminance < DarkChipLuminanceThreshold;
}

void PaintColorOptionCell::Bind(const PaintColorOption& option, bool isCurrent, int tileObjectId) {
    EnsureListener();
    _paletteIndex = option.PaletteIndex;
    if (_iconImage) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
        // A missing row or an empty path gives a null sprite, and no load is tried.
        const SpriteRef icon = row && !row->IconPath.empty() ? Sprite::Load(row->IconPath) : nullptr;
        ShowSprite(_iconImage, icon);
    }
    if (_representativeColorImage) _representativeColorImage->SetColor(Color::FromBytes(option.RepresentativeColor));
    if (_costText) {
        // Price and free sign exclude each other: a cost of 3 shows the text and hides the free
        // root, a cost of 0 does the reverse.
        SetActive(_costText->Object(), option.Cost > 0);
        if (option.Cost > 0) _costText->SetText(GameItem{GameItemType::Paint, option.Cost}.ToString());
    }
    SetActive(_freeRoot, option.Cost < 1);
    const bool isRandom = option.PaletteIndex == -1;
    if (_randomMark && _randomMark->IsActiveSelf() != isRandom) _randomMark->SetActive(isRandom);
    if (isRandom && _randomMarkText) {
        _randomMarkText->SetColor(IsDarkChip(option.RepresentativeColor) ? Color{1, 1, 1, 1} : RandomMarkBaseColor());
    }
    SetSelected(isCurrent);
}

void PaintColorOptionCell::SetSelected(bool isSelected) {
    SetActive(_selectedMark, isSelected);
}

}  // namespace qm
