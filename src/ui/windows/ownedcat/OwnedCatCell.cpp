/*
 * Draws one owned cat as a list cell and reports taps on it by instance id. Setup stores the cat's
 * identity and shape, and Draw uses them to dress the figure and start its idle loops, so a later
 * change of costume needs only the new skin ids. The remaining setters each touch one part, and
 * every bound part is optional.
 */
#include "ui/windows/ownedcat/OwnedCatCell.h"

#include <string_view>
#include <utility>

#include "core/Random.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/cats/UICatSpine.h"
#include "ui/cells/HappinessViews.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(OwnedCatCell);

namespace {

bool AllowsClosedEyes(std::string_view behavior) {
    return behavior == "behavior@sit_loop" || behavior == "behavior@knead_loop" || behavior == "behavior@loaf_loop";
}

}  // namespace

void OwnedCatCell::Bind(Fields& fields) {
    fields.Optional("_newRedDotObject", _newRedDotObject);
    fields.Optional("_selectedObject", _selectedObject);
    fields.Optional("_catGraphicView", _catGraphicView);
    fields.Optional("_catNameText", _catNameText);
    fields.Optional("_happinessIcon", _happinessIcon);
    fields.Optional("_favoriteObject", _favoriteObject);
    fields.Optional("_button", _button);
}

void OwnedCatCell::Awake() {
    // The id is read at the moment of the tap, so a cell that was set up again reports its present
    // cat.
    if (_button) _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_catInstanceId); });
}

OwnedCatCell::IdleLoops OwnedCatCell::DrawIdleLoops(Random& random) {
    IdleLoops loops{.Behavior = random.Pick(BehaviorLoops), .Face = BlinkLoop, .Tail = nullptr};
    // The chance is rolled only for poses that allow closed eyes. A standing cat keeps the blink
    // loop, while a sitting one closes its eyes about half the time.
    if (AllowsClosedEyes(loops.Behavior) && random.Chance(EyesClosedChance)) loops.Face = EyesClosedLoop;
    loops.Tail = random.Pick(TailLoops);
    return loops;
}

void OwnedCatCell::Setup(std::string catInstanceId, int catId, std::span<const int> equippedSkinIds,
                         std::string catName, bool isNew, bool isFavorite, CatBodyShape bodyShape,
                         CatTailLength tailLength) {
    // The identity and shape must be stored before Draw, which reads them from the members.
    _catInstanceId = std::move(catInstanceId);
    _catId = catId;
    _bodyShape = bodyShape;
    _tailLength = tailLength;
    Draw(equippedSkinIds);
    SetCatName(std::move(catName));
    SetIsNew(isNew);
    SetFavorite(isFavorite);
}

void OwnedCatCell::Draw(std::span<const int> equippedSkinIds) {
    // Before Setup the id is 0, so a costume refresh that comes too early does nothing.
    if (_catId <= 0 || !_catGraphicView) return;
    // If the skin cannot be applied, the animations are left as they were.
    if (!_catGraphicView->ApplySkin(_catId, equippedSkinIds, _bodyShape, _tailLength)) return;
    const IdleLoops loops = DrawIdleLoops(Random::Shared());
    // Pose, face and tail run on separate tracks, so all three loop at once without replacing one
    // another.
    _catGraphicView->PlayAnimation(BehaviorTrack, loops.Behavior, true);
    _catGraphicView->PlayAnimation(FaceTrack, loops.Face, true);
    _catGraphicView->PlayAnimation(TailTrack, loops.Tail, true);
}

void OwnedCatCell::SetCatName(std::string catName) {
    UserTextLabel::SetText(_catNameText, std::move(catName));
}

void OwnedCatCell::SetIsNew(bool isNew) {
    SetActive(_newRedDotObject, isNew);
}

void OwnedCatCell::SetFavorite(bool isFavorite) {
    SetActive(_favoriteObject, isFavorite);
}

void OwnedCatCell::SetSelected(bool selected) {
    SetActive(_selectedObject, selected);
}

void OwnedCatCell::SetHappiness(int happinessValue) {
    if (_happinessIcon) _happinessIcon->Refresh(happinessValue);
}

void OwnedCatCell::SetOnScreen(bool onScreen) {
    if (!_catGraphicView) return;
    // The graphic is touched only when its state really changes, so repeated calls with the same
    // value, as while scrolling, cost little.
    if (const auto graphic = _catGraphicView->Graphic(); graphic && graphic->IsEnabled() != onScreen)
        graphic->SetEnabled(onScreen);
}

void OwnedCatCell::RefreshEquippedSkins(std::span<const int> equippedSkinIds) {
    Draw(equippedSkinIds);
}

}  // namespace qm
