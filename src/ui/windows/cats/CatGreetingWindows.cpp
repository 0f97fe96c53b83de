/*
 * Runs three dialogs that their opener fills through setters and hears from through
 * OnConfirmClicked. Confirming raises the event and does nothing else here, so closing the window
 * is left to the listener. Only the naming dialog sends a value along, the text in its field at
 * the moment of the tap. The setters write straight to bound fields, so they may be called only
 * after Bind has run.
 */
#include "ui/windows/cats/CatGreetingWindows.h"

#include "core/Log.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/CatNameInputRules.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/UserTextLabel.h"

namespace qm {

QM_COMPONENT(NamingCatWindow);
QM_COMPONENT(WelcomCatWindow);
QM_COMPONENT(FarewellCatWindow);

void NamingCatWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_catNameInputField", _catNameInputField);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_editNameButton", _editNameButton);
}

void NamingCatWindow::OnInitialize() {
    CatNameInputRules::Apply(_catNameInputField);
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(_catNameInputField->Text()); });
    // The name on offer is the cat's kind; a player who changes it wants a name of their own, not a longer one.
    _catNameInputField->SetSelectsAllOnFocus(true);
    _editNameButton->OnClick.Subscribe(this, [this] { _catNameInputField->SelectAll(); });
}

void NamingCatWindow::SetCatName(const std::string& catName) {
    _catNameInputField->SetText(catName);
}

void WelcomCatWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleText", _titleText);
    fields.Required("_catNameText", _catNameText);
    fields.Required("_catSpeciesNameText", _catSpeciesNameText);
    fields.Required("_isNewToggleObject", _isNewToggleObject);
    fields.Required("_confirmButton", _confirmButton);
}

void WelcomCatWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(); });
}

void WelcomCatWindow::SetCatName(std::string catName) {
    UserTextLabel::SetText(_catNameText, std::move(catName));
}

// An empty species clears the label, since the localized title would otherwise be shown with a gap
// where the name belongs.
void WelcomCatWindow::SetCatSpeciesName(const std::string& speciesName) {
    _catSpeciesNameText->SetText(speciesName.empty() ? ""
                                                     : Localize("UI/Cat/Species/Title", {{"SPECIES", speciesName}}));
}

// A rescued cat is not a new one, so its mark goes off too. False leaves the mark as it is, and a
// SetIsNew(true) that comes after a rescue would bring it back, so the order of the two calls
// matters.
void WelcomCatWindow::SetIsRescue(bool isRescue) {
    if (isRescue) SetIsNew(false);
    _titleText->SetTerm(isRescue ? "UI/WelcomCat/RescueTitle" : "UI/AdoptCat/NewFriend");
}

void FarewellCatWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleText", _titleText);
    fields.Required("_catNameText", _catNameText);
    fields.Required("_cat", _cat);
    fields.Required("_confirmButton", _confirmButton);
}

void FarewellCatWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] { OnConfirmClicked.Raise(); });
}

void FarewellCatWindow::ApplyAbandonLocalizedTexts(const std::string& catName) {
    SetTitleText(LocalizeRequired("FarewellCatWindow", "UI/AbandonCat/CatLeftMessage", {{"CAT", catName}}));
    SetCatNameText(LocalizeRequired("FarewellCatWindow", "UI/AbandonCat/SignedByCat", {{"CAT", catName}}));
}

void FarewellCatWindow::SetTitleText(std::string text) {
    UserTextLabel::SetText(_titleText, std::move(text));
}

void FarewellCatWindow::SetCatNameText(std::string text) {
    UserTextLabel::SetText(_catNameText, std::move(text));
}

void FarewellCatWindow::SetCat(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape,
                               CatTailLength tailLength) {
    // An id of 0 or less is turned away before the skin is tried. In either failure the cat is
    // hidden, so that the postcard shows no wrong or half-dressed one, and the texts stay.
    const bool isDressed = catId > 0 && _cat->ApplySkin(catId, equippedSkinIds, bodyShape, tailLength);
    SetActive(_cat, isDressed);
    if (!isDressed) return Log::Warning("[FarewellCatWindow] Cat skin not applied. catId={}", catId);
    // Body, face and tail each loop on a track of their own, so they play together; on one shared
    // track each would replace the one before.
    _cat->PlayAnimation(0, "behavior@walk_back_loop", true);
    _cat->PlayAnimation(1, "face@blink_loop", true);
    _cat->PlayAnimation(2, "tail@wag_back_loop", true);
}

}  // namespace qm
