#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Event.h"
#include "data/types/CatTypes.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "logic/items/CatAppearanceOwnership.h"
#include "logic/items/CodexLogic.h"

// The entries of the three codex books. They show what the book hands them and report taps; they read no table and
// no save.
namespace qm {

class Button;
class GameItemCell;
class GridLayout;
class Image;
class Label;
class PaletteSelectorView;
class Slider;
struct PaletteOption;

/// Collected against all, as a gauge and a whole percentage. Integers, so that 29 of 100 is 29 %.
struct CodexProgress {
    static CodexProgress Of(int owned, int total);

    float Ratio = 0;
    int Percent = 0;
};

/// One kind of cat: its number, portrait (a silhouette until it is met), how many live in the town, and which body
/// shapes and tails the player has seen on it.
class CodexBookCatCell final : public Component {
public:
    static constexpr std::string_view ValueToken = "VALUE";

    /// With the cat's id, never below 1.
    Event<int> OnClicked;

    void Setup(int catId, int catalogNumber, SpriteRef catSprite, std::string_view speciesName,
               std::string_view descriptionText, int ownedCatCount, bool isDiscovered, bool isNewDiscovered,
               std::string_view ownedCatCountFormat, CatAppearanceOwnership ownedAppearance);
    void SetIsNewDiscovered(bool isNewDiscovered);

    int CatId() const { return _catId; }
    bool IsDiscovered() const { return _isDiscovered; }
    bool IsNewDiscovered() const { return _isNewDiscovered; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;

    void SetOwnedCatCount(int ownedCatCount, std::string_view format);
    void SetOwnedAppearance(const CatAppearanceOwnership& appearance);

    Handle<SceneObject> _newDiscoveredRedDotObject;
    Handle<Label> _catalogNumberText;
    Handle<Label> _catSpeciesNameText;
    Handle<Label> _catSpeciesDescriptionText;
    Handle<Label> _ownedCatCountText;
    Handle<Image> _catImage;
    Handle<Image> _bodyShapeNormalIcon;
    Handle<Image> _bodyShapeFatIcon;
    Handle<Image> _bodyShapeSlimIcon;
    Handle<Image> _tailLengthNormalIcon;
    Handle<Image> _tailLengthLongIcon;
    Handle<Image> _tailLengthShortIcon;
    Handle<Button> _button;

    Color _ownedCatCountPositiveColor{1, 1, 1, 1};
    Color _ownedCatCountZeroColor{0.5f, 0.5f, 0.5f, 1};
    Color _ownedTypeIconColor{1, 1, 1, 1};
    Color _notOwnedTypeIconColor{128 / 255.f, 128 / 255.f, 128 / 255.f, 1};

    int _catId = 0;
    bool _isDiscovered = false;
    bool _isNewDiscovered = false;
    Color _defaultCatImageColor{1, 1, 1, 1};
};

/// One theme: its layout picture in the chosen palette, how much of it is collected, and a stamp once it is whole.
class CodexBookThemeCell final : public Component {
public:
    /// With the theme's index.
    Event<int> OnClicked;
    /// With the theme's index and the palette.
    Event<int, int> OnPaletteSelected;

    void Setup(int themeIndex, SpriteRef themeIcon, SpriteRef themePreview, Color themeBackgroundColor,
               std::string_view themeName, int ownedMemberCount, int totalMemberCount, CodexThemeOwnState ownState,
               bool isNewDiscovered);
    void SetupPaletteOptions(std::span<const PaletteOption> options, int selectedPaletteIndex);
    void ApplyPreviewSprite(SpriteRef preview);
    void SetIsNewDiscovered(bool isNewDiscovered);

    int ThemeIndex() const { return _themeIndex; }
    bool IsNewDiscovered() const { return _isNewDiscovered; }
    /// 1 without a selector.
    int SelectedPaletteIndex() const;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void SetIsComplete(bool isComplete);

    Handle<SceneObject> _newDiscoveredRedDotObject;
    Handle<SceneObject> _completeStampObject;
    Handle<SceneObject> _completeLineObject;
    Handle<Label> _themeNameText;
    Handle<Label> _progressPercentText;
    Handle<Image> _themeIconImage;
    Handle<Slider> _progressGaugeSlider;
    Handle<Image> _cellBackgroundImage;
    Handle<Image> _themePreviewImage;
    Handle<PaletteSelectorView> _paletteSelector;
    Handle<Button> _button;

    int _themeIndex = 0;
    bool _isNewDiscovered = false;
};

/// The head of one slot's card in the costume book.
class CodexBookCatSkinSectionHeader final : public Component {
public:
    void Setup(SpriteRef slotIcon, std::string_view slotName, int ownedCount, int totalCount);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _slotIconImage;
    Handle<Label> _slotNameText;
    Handle<Label> _ownedCountText;
    Handle<Label> _progressPercentText;
    Handle<Slider> _progressGaugeSlider;
};

/// One slot of the costume book: a header over a grid of its costumes.
class CodexBookCatSkinSlotCard final : public Component {
public:
    const Handle<CodexBookCatSkinSectionHeader>& Header() const { return _header; }
    const Handle<GridLayout>& CellGrid() const { return _cellGrid; }

private:
    void Bind(Fields& fields) override;

    Handle<CodexBookCatSkinSectionHeader> _header;
    Handle<GridLayout> _cellGrid;
};

/// One costume. The book fills its item cell; this adds the new mark and says which costume was tapped.
class CodexBookCatSkinItemCell final : public Component {
public:
    Event<CatSkinSlotType, int> OnClicked;

    void Setup(CatSkinSlotType slotType, int skinId, bool isNewDiscovered);
    void SetIsNewDiscovered(bool isNewDiscovered);

    const Handle<GameItemCell>& ItemCell() const { return _itemCell; }
    CatSkinSlotType SlotType() const { return _slotType; }
    int SkinId() const { return _skinId; }
    bool IsNewDiscovered() const { return _isNewDiscovered; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    Handle<GameItemCell> _itemCell;
    Handle<SceneObject> _newDiscoveredRedDotObject;
    CatSkinSlotType _slotType = CatSkinSlotType::Head;
    int _skinId = 0;
    bool _isNewDiscovered = false;
};

}  // namespace qm
