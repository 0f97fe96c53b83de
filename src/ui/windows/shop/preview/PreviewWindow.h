#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Color.h"
#include "data/types/GameItem.h"
#include "ui/palette/TileObjectPaletteSelection.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class AcquisitionPathView;
class Button;
class GameItemVisual;
class Label;
class PaletteSelectorView;
class PreviewSceneLoader;
class PreviewStage;
class RawImage;
class Scene;

/// Something for sale, as its seller hands it to the preview. The callbacks may outlive the seller: capture handles.
struct PurchaseOffer {
    GameItem Item;
    /// Asked again whenever the preview is back on top. An amount of 0 is free.
    std::function<GameItem()> Price;
    /// Does all of the buying, messages included, and tells whether the item was bought.
    std::function<bool()> Purchase;
    /// The cat that tries a costume on; 0 for any.
    int PreviewCatId = 0;
    /// Shown after the name of a feed.
    int RewardAmount = 0;
    bool HandlerPlaysOwnCollectEffect = false;
    int PaletteId = 0;
};

/// Shows one item at full size, to look at or to buy. Objects, cats and costumes are drawn live.
class PreviewWindow final : public UIWindow {
public:
    static constexpr Color PurchaseButtonInsufficientTextColor = Color::FromBytes({255, 74, 94, 255});

    /// A cat whose identity is hidden is a nameless silhouette. A palette picked here is written to the selection.
    static Task<Handle<PreviewWindow>> OpenJustPreviewAsync(GameItem previewGameItem, bool showsCatIdentity = true,
                                                            PaletteSelectionRef paletteSelection = {},
                                                            int paletteId = 0);
    static Task<Handle<PreviewWindow>> OpenPurchasePreviewAsync(PurchaseOffer offer);
    static bool IsDrawnLive(GameItemType type);

    void SetupJustPreview(const GameItem& previewGameItem, bool showsCatIdentity, PaletteSelectionRef paletteSelection,
                          int paletteId);
    void SetupPurchasePreview(PurchaseOffer offer);
    /// The stage that draws the item; none for an icon, and until its scene has loaded.
    Handle<PreviewStage> Stage() const { return _stage; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnFocus() override { RefreshTexts(); }
    void OnHide() override;

    void Setup(const GameItem& item, PaletteSelectionRef paletteSelection, int paletteId);
    void RefreshTexts();
    std::string Name() const;
    std::string Description() const;
    void RefreshVisuals();
    void DispatchToController(Scene& scene);
    template <class Controller>
    Handle<Controller> TakeStage(Scene& scene);
    void LeaveStage();
    void RefreshPaletteSelector();
    void HandlePaletteSelected(int paletteIndex);
    Task<> PurchaseAsync();

    Handle<SceneObject> _titleObject;
    Handle<Label> _titleText;
    Handle<Label> _targetNameText;
    Handle<Label> _descriptionText;
    Handle<Label> _counterText;
    Handle<Button> _previewContentButton;
    Handle<Button> _closeButton;
    Handle<Button> _closeButton2;
    Handle<Label> _closeButtonText;
    Handle<Button> _purchaseButton;
    Handle<Label> _purchaseButtonText;
    Handle<GameItemVisual> _itemVisual;
    Handle<RawImage> _previewRawImage;
    Handle<AcquisitionPathView> _acquisitionPathView;
    Handle<PaletteSelectorView> _paletteSelector;
    Handle<PreviewSceneLoader> _sceneLoader;

    GameItem _previewGameItem;
    /// None while the player only looks.
    std::optional<PurchaseOffer> _offer;
    bool _showsCatIdentity = true;
    bool _isPurchaseProcessing = false;
    Color _defaultPurchaseButtonTextColor = Colors::White;
    PaletteSelectionRef _paletteSelection;
    /// Nobody asked for a palette, so the object comes as it is.
    bool _offersOnlySelectedPalette = false;
    Handle<PreviewStage> _stage;
};

}  // namespace qm
