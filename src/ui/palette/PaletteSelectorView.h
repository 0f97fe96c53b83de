#pragma once

#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "data/types/PaintColorRef.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class Image;
struct PaletteOption;

/// One chip of a row of palettes.
class PaletteSelectButton final : public Component {
public:
    Event<int> OnClicked;

    void Bind(int paletteIndex, Color32 chipColor, bool isSelected);
    void SetSelected(bool isSelected) { SetActive(_selectedMark, isSelected); }
    int PaletteIndex() const { return _paletteIndex; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    Handle<Button> _button;
    Handle<Image> _chipImage;
    Handle<SceneObject> _selectedMark;
    int _paletteIndex = -1;
};

/// A row of chips from which the player picks a palette. Its template is "Kit/PaletteChips".
class PaletteSelectorView final : public Component {
public:
    /// Only for the player's own picks.
    Event<int> OnPaletteSelected;

    /// It hides itself when there is nothing to offer.
    void Bind(std::span<const PaletteOption> options, int selectedPaletteIndex, bool hidesWhenSingleOption = false);
    void Clear();
    int SelectedPaletteIndex() const { return _selectedPaletteIndex; }
    void SetSelected(int paletteIndex);

private:
    void Bind(Fields& fields) override;

    void RemoveChips();
    void HandleChipClicked(int paletteIndex);

    Handle<PaletteSelectButton> _chipTemplate;
    std::vector<Handle<PaletteSelectButton>> _chips;
    int _selectedPaletteIndex = PaintPaletteIds::Original;
};

}  // namespace qm
