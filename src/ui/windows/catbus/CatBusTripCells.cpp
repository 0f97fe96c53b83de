/*
 * Fills the small cells that the cat bus windows repeat (a seat, a cat to choose, a line of the
 * log) and builds flower cells and whole logs from prefabs. A cell copies the cat's instance id
 * out of the record and draws the rest at once, so it keeps no pointer to the record. Clicks go
 * the other way: a button listener, added once on the first bind, raises the stored id to the
 * subscribers, so the id raised is that of the latest cat bound.
 */
#include "ui/windows/catbus/CatBusTripCells.h"

#include <utility>

#include <fmt/format.h>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/text/TextUtils.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(CatBusSeatCell);
QM_COMPONENT(CatBusCandidateCell);
QM_COMPONENT(CatBusTripLogCell);

namespace {

/// The icon of the flower colour that the cat likes; no picture when its row is missing.
void ShowPreferredFlower(const Handle<Image>& icon, const CatSaveRecord* cat) {
    FlowerColor color = FlowerColor::Red;
    const bool known = cat && CatBusUiUtil::TryGetPreferredFlowerColor(cat->CatId, color);
    ShowSprite(icon, known ? CatBusUiUtil::LoadFlowerIcon(color) : nullptr);
}

Insets WithBottom(Insets padding, float bottom) {
    padding.Bottom = bottom;
    return padding;
}

}  // namespace

// Seats

void CatBusSeatCell::Bind(Fields& fields) {
    fields.Required("_catGraphicView", _catGraphicView);
    fields.Required("_nameText", _nameText);
    fields.Required("_preferredFlowerIcon", _preferredFlowerIcon);
    fields.Required("_emptyRoot", _emptyRoot);
    fields.Required("_tangledRoot", _tangledRoot);
    fields.Optional("_tangledTintImage", _tangledTintImage);
    fields.Value("_normalTintColor", _normalTintColor);
    fields.Value("_tangledTintColor", _tangledTintColor);
    fields.Required("_unseatButton", _unseatButton);
}

// std::exchange sets the flag and returns its former value, so only the first call subscribes. The
// listener reads the id at the time of the click, which lets the cell be bound to another cat
// without subscribing again. An empty id raises nothing.
void CatBusSeatCell::EnsureListener() {
    if (std::exchange(_isListenerRegistered, true)) return;
    _unseatButton->OnClick.Subscribe(this, [this] {
        if (!_catInstanceId.empty()) OnUnseatClicked.Raise(_catInstanceId);
    });
}

void CatBusSeatCell::Bind(const CatSaveRecord* cat) {
    if (!cat) return BindEmpty();
    EnsureListener();
    SetCat(cat, false);
    SetActive(_preferredFlowerIcon, true);
    ShowPreferredFlower(_preferredFlowerIcon, cat);
    SetUnseatInteractable(true);
}

void CatBusSeatCell::BindEmpty() {
    EnsureListener();
    SetCat(nullptr, false);
    // The icon's place stays, with no picture in it.
    SetActive(_preferredFlowerIcon, true);
    ShowSprite(_preferredFlowerIcon, nullptr);
    SetUnseatInteractable(false);
}

void CatBusSeatCell::BindDisplayOnly(const CatSaveRecord* cat, bool isTangled) {
    EnsureListener();
    // An empty seat can't be tangled, whatever the caller passes.
    SetCat(cat, cat && isTangled);
    SetActive(_preferredFlowerIcon, false);
    SetUnseatInteractable(false);
}

// Shared by the three ways to bind a seat. Null clears the id and shows the empty root, and the id
// later decides whether the unseat button may be enabled.
void CatBusSeatCell::SetCat(const CatSaveRecord* cat, bool isTangled) {
    _catInstanceId = cat ? cat->CatInstanceId : std::string();
    SetActive(_emptyRoot, !cat);
    SetTangled(isTangled);
    CatBusUiUtil::ApplyCatGraphic(
        _catGraphicView, cat, CatBusCatAppearance::BusUniform,
        isTangled ? CatBusUiUtil::BehaviorStruggleAnimation : CatBusUiUtil::BehaviorSitAnimation);
    UserTextLabel::SetText(_nameText, CatBusUiUtil::ResolveCatName(cat));
}

void CatBusSeatCell::SetInteractable(bool interactable) {
    // An empty seat stays disabled even when the window enables all its seats.
    SetUnseatInteractable(interactable && !_catInstanceId.empty());
}

void CatBusSeatCell::SetUnseatInteractable(bool interactable) {
    _unseatButton->SetInteractable(interactable);
}

bool CatBusSeatCell::IsTangled() const {
    return _tangledRoot->IsActiveSelf();
}

// May be called again with the same value: a pulse already running is left to go on, since a new
// one would jump back to white. Without the optional tint image only the root is switched.
void CatBusSeatCell::SetTangled(bool isTangled) {
    SetActive(_tangledRoot, isTangled);
    if (!_tangledTintImage) return;
    if (!isTangled) {
        // The tween writes the image's colour, so it has to stop before the normal tint is set, or
        // its next step would paint over it.
        KillTangledPulse();
        _tangledTintImage->SetColor(_normalTintColor);
        return;
    }
    if (_tangledPulseTween.IsActive()) return;
    _tangledTintImage->SetColor(Colors::White);
    // One half cycle lasts a second, so white to tint and back takes two. Unscaled time keeps the
    // pulse going while game time is slowed or stopped.
    _tangledPulseTween = Tween::Tint(_tangledTintImage, _tangledTintColor, TangledPulseHalfCycleSeconds)
                             .SetEase(Easing::InOutSine)
                             .SetLoops(Tween::Forever, LoopType::Yoyo)
                             .SetUnscaled();
}

void CatBusSeatCell::KillTangledPulse() {
    _tangledPulseTween.Kill();
}

void CatBusSeatCell::OnDestroy() {
    if (_isListenerRegistered && _unseatButton) _unseatButton->OnClick.Unsubscribe(this);
    KillTangledPulse();
}

// Candidates

void CatBusCandidateCell::Bind(Fields& fields) {
    fields.Required("_catGraphicView", _catGraphicView);
    fields.Required("_nameText", _nameText);
    fields.Required("_preferredFlowerIcon", _preferredFlowerIcon);
    fields.Required("_seatedMarkRoot", _seatedMarkRoot);
    fields.Required("_favoriteMarkRoot", _favoriteMarkRoot);
    fields.Required("_selectButton", _selectButton);
}

void CatBusCandidateCell::Bind(const CatSaveRecord* cat, bool isSeated) {
    if (!std::exchange(_isListenerRegistered, true)) {
        _selectButton->OnClick.Subscribe(this, [this] {
            if (!_catInstanceId.empty()) OnSelected.Raise(_catInstanceId);
        });
    }
    _catInstanceId = cat ? cat->CatInstanceId : std::string();
    CatBusUiUtil::ApplyCatGraphic(_catGraphicView, cat, CatBusCatAppearance::OwnCostumes);
    SetActive(_favoriteMarkRoot, cat && cat->IsFavorite);
    if (!cat) return;
    UserTextLabel::SetText(_nameText, CatBusUiUtil::ResolveCatName(cat));
    ShowPreferredFlower(_preferredFlowerIcon, cat);
    SetSeated(isSeated);
}

// A seated cat can't be chosen again from the list; it leaves through its seat. The window calls
// this alone when only the seating has changed, without drawing the cat anew.
void CatBusCandidateCell::SetSeated(bool isSeated) {
    _isSeated = isSeated;
    SetActive(_seatedMarkRoot, isSeated);
    _selectButton->SetInteractable(!isSeated);
}

void CatBusCandidateCell::OnDestroy() {
    if (_isListenerRegistered && _selectButton) _selectButton->OnClick.Unsubscribe(this);
}

// Log lines

void CatBusTripLogCell::Bind(Fields& fields) {
    fields.Required("_text", _text);
}

void CatBusTripLogCell::Bind(std::string phrase) {
    _text->SetText(std::move(phrase));
}

const std::string& CatBusTripLogCell::Phrase() const {
    return _text->Text();
}

// Shared pieces

std::string CatBusTripCells::StatusLabel(CatBusSlotState state) {
    switch (state) {
        case CatBusSlotState::Arrived: return Localize("UI/CatBus/Arrived");
        case CatBusSlotState::Running: return Localize("UI/CatBus/Running");
        // Idle leaves the switch for the return below, which also answers for a value without a
        // case.
        case CatBusSlotState::Idle: break;
    }
    return Localize("UI/CatBus/Waiting");
}

Handle<GameItemCell> CatBusTripCells::MakeFlowerCell(const Handle<GameItemCell>& prefab, ObjectRef parent,
                                                     FlowerColor color, int amount) {
    const auto cell = UITemplateInstantiator::Instantiate(prefab, parent);
    cell->Object().SetName(fmt::format("Flower{}", EnumName(color)));
    const GameItemType type = ToGameItemType(color);
    cell->Setup(CatBusUiUtil::LoadFlowerIcon(color), TextUtils::FormatNumber(amount, 1), type);
    cell->EnableJustPreviewOnClick(GameItem{type, amount, GameItem::NoIndex});
    return cell;
}

// New lines are added to those already in cells, so a caller that fills again must destroy the old
// ones first.
void CatBusTripCells::FillTripLog(const Handle<CatBusTripLogCell>& prefab, const Handle<SceneObject>& content,
                                  const Handle<ScrollView>& scroll, const std::vector<CatBusTripLogEntry>& entries,
                                  std::vector<Handle<CatBusTripLogCell>>& cells) {
    if (!prefab || !content) return;
    for (std::string& line : CatBusUiUtil::FormatTripLog(entries)) {
        const auto cell = UITemplateInstantiator::Instantiate(prefab, content);
        cell->Object().SetName(fmt::format("Line{}", cells.size() + 1));
        cell->Bind(std::move(line));
        cells.push_back(cell);
    }
    const auto layout = content->GetComponent<LayoutGroup>();
    // An earlier fill may have left extra room at the bottom. Setting the bottom to the top's
    // value removes it before this fill is measured, for an empty log as well.
    if (layout) layout->SetPadding(WithBottom(layout->Padding(), layout->Padding().Top));
    if (cells.empty()) return;
    // The bounds read further down are right only once the layout has placed the new lines.
    content->GetComponent<UIRect>()->RebuildLayout();
    // The newest line is the last, at the bottom, which is position 0.
    if (!scroll) return;
    scroll->SetVerticalNormalizedPosition(0);
    // An older line standing partly above the top edge would show as a cut strip of letters: room below the newest
    // line lifts it out of sight, and a drag still brings it back whole. A line all but whole in view keeps its
    // letters, only the leading above them is under the edge.
    const float viewTop = scroll->Viewport().LocalRect().Max.y;
    // Walks from the oldest line, at the top, to the one that crosses the view's top edge; lines
    // wholly above or below the edge are passed over.
    for (const auto& cell : cells) {
        const Rect bounds = cell->GetComponent<UIRect>()->BoundsIn(scroll->Viewport().Object());
        if (bounds.Min.y >= viewTop || bounds.Max.y <= viewTop || !layout) continue;
        if (bounds.Max.y - viewTop < bounds.Height() / 4) break;
        // With the view's top at 100 and a line from 80 to 120, the bottom grows by 100 - 80 = 20,
        // which lifts the content until the line's lower edge meets the view's top.
        layout->SetPadding(WithBottom(layout->Padding(), layout->Padding().Top + viewTop - bounds.Min.y));
        scroll->SetVerticalNormalizedPosition(0);
        break;
    }
}

}  // namespace qm
