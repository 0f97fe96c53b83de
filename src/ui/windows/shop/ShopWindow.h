#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "data/types/CatTypes.h"
#include "engine/tween/Tween.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/shop/ShopShelves.h"

namespace qm {

class Button;
class Label;
class PeddlerShopSection;
class PredefinedShopCell;
class ScrollView;
class ShopTab;

/// The main shop: one long list of the peddler's wares, furniture, costumes and feed, under tabs that follow it.
class ShopWindow final : public UIWindow {
public:
    enum class ShopTabType { Peddler, Facility, Feed, CatSkin };

    // Where the next show scrolls to. A hide drops them all.
    static void PreparePeddlerCategoryOpen();
    static void PrepareFeedCategoryOpen();
    static void PrepareProductFocus(int shopProductIndex, bool animateScroll);
    /// Only the first in a run of the game is animated.
    static void PrepareCatSkinOverlayOpen(CatSkinSlotType slotType, int previewCatId);
    static void ClearPendingPeddlerCategoryOpen();
    static void ClearPendingFeedCategoryOpen();
    static void ClearPendingProductFocus();
    static void ClearPendingCatSkinOverlayOpen();

    /// The cat that tries costumes on; 0 for any.
    int CatSkinPreviewTargetCatId() const { return _catSkinPreviewTargetCatId; }
    void SetCatSkinPreviewTargetCatId(int catId) { _catSkinPreviewTargetCatId = std::max(catId, 0); }
    void FocusCatSkinSlot(CatSkinSlotType slotType, bool animateScroll) {
        TryFocusCatSkinSlot(slotType, animateScroll);
    }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnPostShow() override;
    void OnHide() override;

    void BuildShopSections();
    void BuildCatSkinSections();
    int SetUpPredefinedCells();
    void HandlePlayerDataChanged();
    void RefreshCatSkinTabLock();

    // ShopWindow.Scroll.cpp
    void ApplyPendingCatSkinOverlayFocusIfNeeded();
    void ApplyPendingFocus();
    void TakeFocusRequestsOnShow();
    void ScrollToTutorial();
    bool TryFocusCatSkinSlot(std::optional<CatSkinSlotType> slotType, bool animate);
    Task<> RetryCatSkinFocusAsync(CatSkinSlotType slotType, bool animate);
    Handle<UIRect> FirstCatSkinHeader() const;
    void TryScrollToProduct(int shopIndex, bool animate);
    Handle<UIRect> HeaderOfShelf(const SceneObject& shelf) const;
    bool ShowsWholeUnderHeader(const UIRect& cell, const UIRect& header) const;
    bool ScrollToHeader(const Handle<UIRect>& header, ShopTabType tab, bool animate);
    bool ScrollToTarget(ObjectRef target, float pivotOffsetY, bool animate, std::optional<ShopTabType> tab);
    void StopScrollAnimation();
    float MaxScroll() const;
    void RefreshSelectedTab();
    void Highlight(ShopTabType tab);
    ShopTabType ResolveSelectedTabByScrollPosition() const;

    Handle<UIRect> _peddlerCategoryTransform;
    Handle<UIRect> _peddlerHeaderTransform;
    Handle<PeddlerShopSection> _peddlerSection;
    Handle<UIRect> _tileObjectCategoryTransform;
    Handle<UIRect> _tileObjectHeaderTransform;
    /// In the order of `CatSkinSlotType`.
    std::vector<Handle<UIRect>> _catSkinSlotCategoryTransforms;
    std::vector<Handle<UIRect>> _catSkinSlotHeaderTransforms;
    Handle<UIRect> _feedCategoryTransform;
    Handle<UIRect> _feedHeaderTransform;
    Handle<ScrollView> _scrollRect;
    Handle<ShopTab> _peddlerTabButton;
    Handle<ShopTab> _facilityTabButton;
    Handle<ShopTab> _catSkinTabButton;
    Handle<ShopTab> _feedTabButton;
    Handle<SceneObject> _catSkinTabLockedObject;
    Handle<Label> _catSkinUnlockAvailableText;
    Handle<Button> _closeButton;
    /// From the viewport's pivot to where a header comes to rest, which is also the line that picks the tab.
    Vec2 _scrollHeaderPivotOffset{0};
    Vec2 _scrollProductPivotOffset{0};

    ShopShelves _shopCells{"ShopWindow"};
    std::vector<Handle<PredefinedShopCell>> _predefinedShopCells;
    int _catSkinPreviewTargetCatId = 0;
    bool _isApplyingDeferredCatSkinOverlayFocus = false;
    bool _hasExternalFocusRequestOnShow = false;
    Tween _scrollTween;
    /// Where the animation is heading; it stays lit while other sections pass.
    std::optional<ShopTabType> _programmaticSelectedTab;
};

}  // namespace qm
