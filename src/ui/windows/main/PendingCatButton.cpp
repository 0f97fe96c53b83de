/*
 * Mirrors PendingCatAdoptSession on the town screen: the button is visible while the session holds
 * a candidate, and wears that cat's looks. The session's change event drives Refresh, which passes
 * the candidate to Dress, and a tap pushes the adoption window.
 */
#include "ui/windows/main/PendingCatButton.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(PendingCatButton);

void PendingCatButton::Refresh() {
    const auto rescued =
        PendingCatAdoptSession::IsRescue() ? PendingCatAdoptSession::TryResolveRescueTarget(CurrentSave()) : nullptr;
    SetActive(_button, PendingCatAdoptSession::HasCandidate());
    if (PendingCatAdoptSession::HasCandidate()) Dress(PendingCatAdoptSession::CatId(), rescued.get());
}

void PendingCatButton::Bind(Fields& fields) {
    fields.Required("_button", _button);
    fields.Required("_catSpine", _catSpine);
}

void PendingCatButton::Awake() {
    _button->OnClick.Subscribe(this, &PendingCatButton::HandleClicked);
    PendingCatAdoptSession::OnChanged().Subscribe(this, &PendingCatButton::Refresh);
}

void PendingCatButton::HandleClicked() {
    // If the candidate went away before the tap was handled, the refresh hides the button and no
    // window opens.
    if (!PendingCatAdoptSession::HasCandidate()) return Refresh();
    UIManager::Instance()->Push(WindowIds::PendingCatAdopt).Forget();
}

void PendingCatButton::Dress(int catId, const CatSaveRecord* rescued) {
    const std::string instanceId = rescued ? rescued->CatInstanceId : "";
    // The instance id is compared too, as two rescued cats may share a cat id and differ in body
    // or tail.
    if (catId == _appliedCatId && instanceId == _appliedRescueInstanceId) return;
    const bool isDressed =
        rescued ? _catSpine->ApplySkin(catId, CatBusUiUtil::BusUniformSkinIds, rescued->BodyShape, rescued->TailLength)
                : _catSpine->ApplySkin(catId);
    // The applied ids stay as they were on failure, so a later refresh tries again.
    if (!isDressed) return Log::Warning("[MainWindow] Failed to dress the waiting cat. CatId={}", catId);
    _appliedCatId = catId;
    _appliedRescueInstanceId = instanceId;
}

}  // namespace qm
