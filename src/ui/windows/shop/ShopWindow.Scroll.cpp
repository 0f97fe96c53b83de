/*
 * Decides where the shop's list stands and which tab is lit. Callers leave requests in Pending
 * before the window opens; TakeFocusRequestsOnShow notes them, and ApplyPendingFocus consumes them
 * or falls back to the guided tutorial. Header and product scrolls end in ScrollToTarget, which
 * moves or tweens the content and lights a tab. During a tween _programmaticSelectedTab holds the
 * tab fixed; otherwise the scroll position chooses it.
 */
#include "ui/windows/shop/ShopWindow.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/tasks/Waits.h"
#include "logic/GameConstants.h"
#include "ui/windows/shop/PeddlerShopSection.h"
#include "ui/windows/shop/ShopCell.h"
#include "ui/windows/shop/ShopTab.h"
#include "ui/windows/shop/Wares.h"

namespace qm {
namespace {

using enum ShopWindow::ShopTabType;

constexpr Seconds ScrollTweenDuration = 0.35f;
constexpr float TabSelectionScrollThresholdEpsilon = 0.01f;
constexpr float ScrollBottomThresholdPixels = 2;
constexpr int DeferredFocusAttempts = 4;

struct CatSkinFocus {
    CatSkinSlotType SlotType;
    int PreviewCatId;
    bool Animate;
};

struct ProductFocus {
    int ShopIndex = 0;
    bool Animate = false;
};

/// Left before the push, when the window may not exist yet.
struct FocusRequests {
    std::optional<CatSkinFocus> CatSkinSlot;
    bool FeedCategory = false;
    bool PeddlerCategory = false;
    ProductFocus Product;
    bool HasOpenedFromCatSkinWindow = false;
};

ProcessState<FocusRequests> Pending;

/// By its own switch, since the window is still off while it is being filled.
bool IsShown(const Handle<UIRect>& part) {
    return part && part->Object().IsActiveSelf();
}

// A category without a tab of its own gives nothing, and ScrollToTarget then goes by the scroll
// position.
std::optional<ShopWindow::ShopTabType> TabOf(ShopCategory category) {
    if (category == ShopCategory::TileObject) return Facility;
    if (category == ShopCategory::CatSkin) return CatSkin;
    if (category == ShopCategory::Feed) return Feed;
    return std::nullopt;
}

}  // namespace

void ShopWindow::PreparePeddlerCategoryOpen() {
    Pending->PeddlerCategory = true;
}

void ShopWindow::PrepareFeedCategoryOpen() {
    Pending->FeedCategory = true;
}

void ShopWindow::PrepareProductFocus(int shopProductIndex, bool animateScroll) {
    Pending->Product = {shopProductIndex, animateScroll};
}

void ShopWindow::PrepareCatSkinOverlayOpen(CatSkinSlotType slotType, int previewCatId) {
    // Animates until a first request of this kind has been applied; after that the list jumps
    // straight to its place.
    Pending->CatSkinSlot = CatSkinFocus{slotType, previewCatId, !Pending->HasOpenedFromCatSkinWindow};
}

void ShopWindow::ClearPendingPeddlerCategoryOpen() {
    Pending->PeddlerCategory = false;
}

void ShopWindow::ClearPendingFeedCategoryOpen() {
    Pending->FeedCategory = false;
}

void ShopWindow::ClearPendingProductFocus() {
    Pending->Product = {};
}

void ShopWindow::ClearPendingCatSkinOverlayOpen() {
    Pending->CatSkinSlot.reset();
}

void ShopWindow::TakeFocusRequestsOnShow() {
    // Noted before anything is consumed, because ApplyPendingFocus reads it later to keep the
    // tutorial from scrolling away from what was asked for. A product request is left out, as it
    // is checked there directly.
    _hasExternalFocusRequestOnShow = Pending->CatSkinSlot || Pending->FeedCategory || Pending->PeddlerCategory;
    if (Pending->CatSkinSlot && !Pending->CatSkinSlot->Animate) ApplyPendingCatSkinOverlayFocusIfNeeded();
}

// Each request is taken out as it is read, so it works once. If several are pending, each
// successful scroll here replaces the one before: a product wins over the peddler, and the peddler
// over feed.
void ShopWindow::ApplyPendingFocus() {
    ApplyPendingCatSkinOverlayFocusIfNeeded();
    if (std::exchange(Pending->FeedCategory, false)) ScrollToHeader(_feedHeaderTransform, Feed, false);
    if (std::exchange(Pending->PeddlerCategory, false)) ScrollToHeader(_peddlerHeaderTransform, Peddler, false);
    if (const ProductFocus product = std::exchange(Pending->Product, {}); product.ShopIndex > 0) {
        TryScrollToProduct(product.ShopIndex, product.Animate);
    } else if (!_hasExternalFocusRequestOnShow) {
        ScrollToTutorial();
    }
}

void ShopWindow::ScrollToTutorial() {
    using namespace GameConstants;
    switch (Wares::GuidedTutorialIndex()) {
        case TutorialPeddlerBuyIndex:
            // The peddler's wares change from round to round, so the list moves there only if this
            // round has the free entry.
            if (_peddlerSection->HasTutorialFreeEntry()) ScrollToHeader(_peddlerHeaderTransform, Peddler, true);
            break;
        case TutorialInstallFacilityIndex: TryScrollToProduct(TutorialFreeCushionShopProductIndex, true); break;
        case TutorialBuyCostumeIndex: TryScrollToProduct(TutorialFreeCostumeShopProductIndex, true); break;
        default: break;
    }
}

// Taking the request makes a second call do nothing, which lets both the show step and
// ApplyPendingFocus call this.
void ShopWindow::ApplyPendingCatSkinOverlayFocusIfNeeded() {
    const auto focus = std::exchange(Pending->CatSkinSlot, std::nullopt);
    if (!focus) return;
    SetCatSkinPreviewTargetCatId(focus->PreviewCatId);
    Pending->HasOpenedFromCatSkinWindow = true;
    // The slot may not be ready to scroll to yet, in which case the attempt is repeated over the
    // next frames.
    if (!TryFocusCatSkinSlot(focus->SlotType, focus->Animate))
        RetryCatSkinFocusAsync(focus->SlotType, focus->Animate).Forget();
}

Task<> ShopWindow::RetryCatSkinFocusAsync(CatSkinSlotType slotType, bool animate) {
    // Only one retry runs at a time, and a second request is dropped. The guard is created after
    // this test, so the dropped call does not clear the flag of the one still running.
    if (std::exchange(_isApplyingDeferredCatSkinOverlayFocus, true)) co_return;
    const ScopeGuard ended([this] { _isApplyingDeferredCatSkinOverlayFocus = false; });
    for (int attempt = 0; attempt < DeferredFocusAttempts; ++attempt) {
        co_await EndOfFrame(DestroyToken());
        // Stops at the first success or when the window is no longer visible, and otherwise gives
        // up after the last attempt.
        if (!IsVisible() || TryFocusCatSkinSlot(slotType, animate)) co_return;
    }
}

// The first header that is switched on, or null when no cat skin section is shown; the tab choice
// uses it to tell whether there is one.
Handle<UIRect> ShopWindow::FirstCatSkinHeader() const {
    const auto header = std::ranges::find_if(_catSkinSlotHeaderTransforms, IsShown);
    return header == _catSkinSlotHeaderTransforms.end() ? nullptr : *header;
}

void ShopWindow::TryScrollToProduct(int shopIndex, bool animate) {
    const auto cell = _shopCells.Find(shopIndex);
    if (!cell) return;
    const ShopCategory category = GameDataContainer::ShopProductsByIndex().At(shopIndex).Category;
    // A product that shows whole under its section's title comes to rest as the title does, so that no sliver of the
    // section above is left peeking out under the tabs.
    const UIRect* cellRect = UIRect::Of(cell->Object());
    const Handle<SceneObject> shelf = cell->Object().Parent();
    // The scroll itself is the last part of the condition. If the header is missing, hidden, too
    // far above the product or cannot be scrolled to, the product itself becomes the target.
    if (const auto header = shelf ? HeaderOfShelf(*shelf) : nullptr;
        cellRect && header && IsShown(header) && ShowsWholeUnderHeader(*cellRect, *header) &&
        ScrollToTarget(header, _scrollHeaderPivotOffset.y, animate, TabOf(category)))
        return;
    ScrollToTarget(cell, _scrollProductPivotOffset.y, animate, TabOf(category));
}

// Finds the section by object identity. The two cat skin lists run in parallel, so a shelf at slot
// 2 belongs to the header at slot 2. An unknown shelf gives null.
Handle<UIRect> ShopWindow::HeaderOfShelf(const SceneObject& shelf) const {
    const auto is = [&](const Handle<UIRect>& section) { return section && &section->Object() == &shelf; };
    if (is(_tileObjectCategoryTransform)) return _tileObjectHeaderTransform;
    if (is(_feedCategoryTransform)) return _feedHeaderTransform;
    for (size_t slot = 0; slot < _catSkinSlotCategoryTransforms.size(); ++slot) {
        if (is(_catSkinSlotCategoryTransforms[slot])) return _catSkinSlotHeaderTransforms.at(slot);
    }
    return nullptr;
}

bool ShopWindow::ShowsWholeUnderHeader(const UIRect& cell, const UIRect& header) const {
    // Positions are read right after this, and cells that were just added are not in their final
    // places until the layout is rebuilt.
    WindowRect().RebuildLayout();
    _scrollRect->Content()->RebuildLayout();
    const UIRect& viewport = _scrollRect->Viewport();
    const float headerY = viewport.Object().InverseTransformPoint(header.Object().Position()).y;
    // Works out where the cell's bottom will be once the header rests at its offset. With the
    // bottom at -900, the header at -300 and an offset of -100 it comes to -700, which fits a
    // viewport whose lower edge is at -1000.
    const float cellBottomAtRest = cell.BoundsIn(viewport.Object()).Min.y - headerY + _scrollHeaderPivotOffset.y;
    return cellBottomAtRest >= viewport.LocalRect().Min.y;
}

bool ShopWindow::ScrollToHeader(const Handle<UIRect>& header, ShopTabType tab, bool animate) {
    return ScrollToTarget(header, _scrollHeaderPivotOffset.y, animate, tab);
}

// Returns false when the target is missing or switched off, or when there is nothing to scroll
// yet, so that callers can retry or choose another target.
bool ShopWindow::ScrollToTarget(ObjectRef target, float pivotOffsetY, bool animate, std::optional<ShopTabType> tab) {
    if (!target.Get() || !target.Get()->IsActiveSelf()) return false;
    WindowRect().RebuildLayout();
    const auto content = _scrollRect->Content();
    content->RebuildLayout();
    const float targetY = _scrollRect->Viewport().Object().InverseTransformPoint(target.Get()->Position()).y;
    // Moves the content by the distance between target and offset. With the content at 300, the
    // target at -500 and an offset of -100, the result is 700; if the list can only scroll to 600,
    // the clamp below makes it 600.
    const float wanted = content->AnchoredPosition().y - targetY + pivotOffsetY;
    // The target lies further down but the content has no scroll range, so this counts as a
    // failure and not as an arrival at 0.
    if (wanted > 0 && MaxScroll() == 0) return false;
    const Vec2 destination(content->AnchoredPosition().x, std::clamp(wanted, 0.f, MaxScroll()));

    // Leftover inertia or an older tween would otherwise pull the content away from the new
    // destination.
    _scrollRect->StopMovement();
    StopScrollAnimation();
    if (animate) {
        // Set after StopScrollAnimation, which clears it. It keeps the tabs that are passed on the
        // way from lighting up.
        _programmaticSelectedTab = tab;
        _scrollTween = Tween::AnchoredMove(content, destination, ScrollTweenDuration).SetEase(Easing::OutCubic);
        _scrollTween.OnComplete([this] {
            _programmaticSelectedTab.reset();
            RefreshSelectedTab();
        });
    } else {
        content->SetAnchoredPosition(destination);
    }
    Highlight(tab ? *tab : ResolveSelectedTabByScrollPosition());
    return true;
}

// The pinned tab is cleared by hand, since the completion callback that normally does so belongs
// to a tween that will not finish.
void ShopWindow::StopScrollAnimation() {
    _scrollTween.Kill();
    _programmaticSelectedTab.reset();
}

// 0 when the content fits into the viewport.
float ShopWindow::MaxScroll() const {
    return std::max(_scrollRect->Content()->Height() - _scrollRect->Viewport().Height(), 0.f);
}

void ShopWindow::RefreshSelectedTab() {
    Highlight(_programmaticSelectedTab ? *_programmaticSelectedTab : ResolveSelectedTabByScrollPosition());
}

void ShopWindow::Highlight(ShopTabType tab) {
    _peddlerTabButton->SetSelected(tab == Peddler);
    _facilityTabButton->SetSelected(tab == Facility);
    _catSkinTabButton->SetSelected(tab == CatSkin);
    _feedTabButton->SetSelected(tab == Feed);
}

// Checks the sections from top to bottom against a line near the top of the viewport, where
// headers come to rest. The first one whose lower edge is still below that line is the one being
// looked at.
ShopWindow::ShopTabType ShopWindow::ResolveSelectedTabByScrollPosition() const {
    WindowRect().RebuildLayout();
    _scrollRect->Content()->RebuildLayout();
    const SceneObject& viewport = _scrollRect->Viewport().Object();
    // Lowered a hair so that a section ending exactly at the resting place counts as passed, and
    // the header that was scrolled to there decides the tab.
    const float line = _scrollHeaderPivotOffset.y - TabSelectionScrollThresholdEpsilon;
    const auto coversLine = [&](const Handle<UIRect>& section) { return section->BoundsIn(viewport).Min.y < line; };

    if (IsShown(_peddlerCategoryTransform) && coversLine(_peddlerCategoryTransform)) return Peddler;
    const bool hasFeed = IsShown(_feedCategoryTransform);
    const bool hasCatSkins = static_cast<bool>(FirstCatSkinHeader());
    if (!hasFeed && !hasCatSkins) return Facility;

    // The last sections are too short ever to reach the line.
    const float scrolled = _scrollRect->Content()->AnchoredPosition().y;
    // Within 2 pixels of the end counts as the end: with a range of 600, a position of 598 already
    // selects the last section.
    if (MaxScroll() > 0 && scrolled >= MaxScroll() - ScrollBottomThresholdPixels) return hasFeed ? Feed : CatSkin;
    if (coversLine(_tileObjectCategoryTransform)) return Facility;
    // Feed comes last, so it is selected once its header's top has reached the line; until then
    // the cat skins above it hold the tab.
    if (hasFeed && _feedHeaderTransform->BoundsIn(viewport).Max.y >= line) return Feed;
    return hasCatSkins ? CatSkin : Feed;
}

}  // namespace qm
